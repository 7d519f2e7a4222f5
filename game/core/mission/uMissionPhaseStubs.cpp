// Empty stand-ins of the mission routines that are not built yet, so that the mission frame
// links while its modules come into being. A routine that is built leaves this file.
#include <cstdint>
#include <string>

#include "uEndMission.h"
#include "uEnemyTypes.h"
#include "uHud.h"
#include "uMapCreate.h"
#include "uMissionAssets.h"
#include "uMissionBegin.h"
#include "uMissionPhases.h"
#include "uPause.h"
#include "uPlayerShip.h"
#include "uPlayerWeapon.h"
#include "uShipControl.h"
#include "uShots.h"
#include "uWaves.h"

void StartOfMissionFrame() {}
void HoldUnownedSecondaries() {}
void GlowPass() {}
void MainPass() {}
void HudPictures() {}
void HudTexts() {}
void ReadMoveInput() {}
void WheelZoom() {}
void ExhaustRates() {}
void FlyShip() {}
void KeepShipInFlightBox() {}
void PlaceAttachments() {}
void CoolingAndTrigger() {}
void SceneryAndTurrets() {}
void GroundScroll() {}
void BeamDamage() {}
void EnemyShotsPhase() {}
void PlayerBulletsPhase() {}
void EnemiesPhase() {}
void ExplosionLightAndParticles() {}
void PlaceMissionCamera() {}
void CooldownsAndWaves() {}
void ClockAndBossTrigger() {}
void MissionKeysAndEndTest() {}
void FireSecondary() {}
void EndTimedEffects() {}
void SelectSecondaryKeys() {}

void StartMission() {}
void LoadMission() {}
void LeaveMission() {}
void PauseMenuLoop() {}
void MissionSummaryScreen() {}
void BossDestroyedSequence() {}

void LoadMap() {}
void LoadSceneryTemplates() {}
void BuildLandscape() {}
void CreatePlayerShip() {}
void ApplyShipDamageSkin() {}
void LoadEnemyType(std::int32_t, const std::string&) {}
void CreateBoss() {}

void LoadParticleTextures() {}
void LoadPowerupTemplate(std::int32_t) {}
void CreateShield() {}
void LoadGunTemplate(std::int32_t, const std::string&) {}
void LoadEnemyShotTemplate(std::int32_t, std::int32_t, const std::string&) {}
void CreateAmbient() {}

void AddHudMessage(const std::string&, double, double, double) {}
bool JoystickButton(std::uint8_t) { return false; }
void SpawnPlayerBullet(std::uint8_t, std::uint8_t, double, double, double, double, double) {}
void PlayerFire() {}
void SpawnShot(std::uint8_t, double, double, double, double, double, double) {}
void EnemyFire(std::int32_t, double, double, double, double) {}
std::uint8_t NearestEnemy() { return 255; }
void DestroyEnemy(std::int32_t) {}
void AddCameraShake() {}
void SpawnEnemy(std::uint8_t, std::uint8_t, double, double, double, double) {}
void SpawnWave() {}
bool LaneBlocked(double, double) { return false; }
std::uint8_t FreeEnemySlot() { return 1; }
