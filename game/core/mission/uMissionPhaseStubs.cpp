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

void ExplosionLightAndParticles() {}
void PlaceMissionCamera() {}
void CooldownsAndWaves() {}
void ClockAndBossTrigger() {}
void MissionKeysAndEndTest() {}

void MissionSummaryScreen() {}
void BossDestroyedSequence() {}


