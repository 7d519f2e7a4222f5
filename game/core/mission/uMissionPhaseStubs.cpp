// Empty stand-ins of the mission routines that are not built yet, so that the mission frame
// links while its modules come into being. A routine that is built leaves this file.
#include <cstdint>
#include <string>

#include "uEndMission.h"
#include "uHud.h"
#include "uMissionAssets.h"
#include "uMissionBegin.h"
#include "uMissionPhases.h"
#include "uPause.h"
#include "uPlayerWeapon.h"
#include "uShipControl.h"
#include "uShots.h"
#include "uWaves.h"

void SceneryAndTurrets() {}
void GroundScroll() {}
void BeamDamage() {}
void EnemyShotsPhase() {}
void PlayerBulletsPhase() {}
void ExplosionLightAndParticles() {}
void PlaceMissionCamera() {}
void CooldownsAndWaves() {}
void ClockAndBossTrigger() {}
void MissionKeysAndEndTest() {}
void FireSecondary() {}
void EndTimedEffects() {}
void SelectSecondaryKeys() {}

void MissionSummaryScreen() {}
void BossDestroyedSequence() {}


void SpawnShot(std::uint8_t, double, double, double, double, double, double) {}
void EnemyFire(std::int32_t, double, double, double, double) {}
std::uint8_t NearestEnemy() { return 255; }
void DestroyEnemy(std::int32_t) {}
void AddCameraShake() {}
