#pragma once
// The mission-wide state: the variables that the mission's modules share, alive for the whole
// run, zero or empty at program start. The records and tables of the mission have headers of
// their own (map, assets, player, enemies, shots, message log), included here, so that this
// header gives the whole state; all of it is defined in uMissionState.cpp beside the one reset
// routine, ResetMissionState.
#include <cstdint>

#include "uEnemyRecords.h"
#include "uHudMessages.h"
#include "uMapData.h"
#include "uMissionAssets.h"
#include "uPlayerState.h"
#include "uShotRecords.h"

// ---- The boss fight ----
extern std::uint8_t BossMode;       // 1: the wave time is over and the boss fight runs
extern std::uint8_t BossSpawned;    // 1: the boss's enemy record was created
extern std::uint8_t BossKilled;     // 1: the boss died; the mission ends
extern std::int32_t BossHP;         // boss hit points for the boss bar
extern std::int32_t BossMaxHP;      // boss hit points at spawn (scale of the boss bar)
extern std::uint8_t AnyEnemyAlive;  // scratch flag of the boss trigger
extern std::int32_t BossEnemySlot;  // slot of Enemies that holds the boss

// ---- The mission's end ----
// 1 once LeaveMission has left the running mission, until the next StartMission: the mission
// frame that left it (pause menu, developer key, end of mission) returns at once.
extern std::uint8_t MissionLeft;

// ---- Ship specials ----
extern std::uint8_t TimeStop;         // 1: clock, scrolling, enemy movement and waves stop
extern std::uint8_t EnemyFireFrozen;  // 1: enemies do not fire
extern std::uint8_t Invulnerable;     // 1: enemy shots and rams do not hurt

// ---- Camera and lights ----
extern double CameraZoom;      // mouse-wheel camera offset, -200..0
extern double CameraShake;     // camera shake amplitude
extern double ExplosionLight;  // range of the light "boomlight"

// ---- Score and counts of the running mission ----
extern std::int32_t MissionScore;       // added to the pilot's score by the summary
extern std::int32_t EnemiesSpawned;
extern std::int32_t EnemiesKilled;
extern std::int32_t PowerupsCollected;
extern std::int32_t DamageTaken;        // hits taken times 10; drives the ship's damage texture
extern std::int32_t LastKillPoints;     // points of the last kill

// ---- Clock, banner and flight ----
extern double LevelTitleAlpha;      // alpha of the mission title banner
extern double WaveTimer;            // time to the next wave, 0..10
extern std::int32_t MissionSeconds; // the mission clock in seconds, advanced by Tmf.MissionTimeTimer
extern std::int32_t MoveInputX;     // this frame's movement input: lateral
extern std::int32_t MoveInputY;     // and fore-aft
extern double ShipVelX;             // ship velocity per frame: along z
extern double ShipVelY;             // and along x

// What resets the mission-wide state, each as its routine does it.
enum class TMissionReset {
  // Every variable, record and table as at program start: zero, empty, no engine objects.
  ProgramStart,
  // StartMission's resets, together with what LoadMission sets of PlayerState (weapon level 1,
  // every bullet slot free with its speed 0 and its mesh released), so that StartMission makes
  // this one call before it loads anything. Life and armour follow the current pilot's
  // upgrades 2 and 3 (100 when owned, else 90), and the pilot's damage skin goes back to 0
  // (the profiles are not saved). Needs a valid PilotSlot.
  Start,
  // LeaveMission's resets. Engine objects are left alone: LeaveMission destroys BossActor
  // itself, and the briefing's reveal (BriefRevealLine, BriefRevealFade) is the briefing's.
  Leave,
};

// Sets, resets or keeps each mission-wide variable and record field as `event` does; what is
// not named for an event keeps its value from the mission before.
void ResetMissionState(TMissionReset event);
