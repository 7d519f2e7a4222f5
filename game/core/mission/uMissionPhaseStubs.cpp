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

void HudPictures() {}
void HudTexts() {}
void SceneryAndTurrets() {}
void GroundScroll() {}
void BeamDamage() {}
void EnemyShotsPhase() {}
void PlayerBulletsPhase() {}
void EnemiesPhase() {}
void FireSecondary() {}
void EndTimedEffects() {}
void SelectSecondaryKeys() {}

void PauseMenuLoop() {}


void AddHudMessage(const std::string&, double, double, double) {}
void SpawnShot(std::uint8_t, double, double, double, double, double, double) {}
void EnemyFire(std::int32_t, double, double, double, double) {}
std::uint8_t NearestEnemy() { return 255; }
void DestroyEnemy(std::int32_t) {}
void AddCameraShake() {}
void SpawnEnemy(std::uint8_t, std::uint8_t, double, double, double, double) {}
void SpawnWave() {}
bool LaneBlocked(double, double) { return false; }
std::uint8_t FreeEnemySlot() { return 1; }
