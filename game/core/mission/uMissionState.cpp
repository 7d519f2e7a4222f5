#include "uMissionState.h"

#include "ITVActor.h"
#include "ITVLandscape.h"
#include "ITVMesh.h"
#include "uProfiles.h"

// ---- uMapData.h ----
TMapData MapData;
rt::RangeArray<std::shared_ptr<ITVMesh>, 1, 50> SceneryTemplates;
rt::RangeArray<std::shared_ptr<ITVMesh>, 1, 1000> SceneryMeshes;
std::int32_t EnemyTypeCount = 0;
std::shared_ptr<ITVLandscape> Landscape;
std::string GroundTextureKey;

// ---- uMissionAssets.h ----
rt::RangeArray<std::shared_ptr<ITVActor>, 1, 20> PowerupTemplates;
rt::RangeArray<std::shared_ptr<ITVMesh>, 1, 30> ShotTemplates;
rt::RangeArray<std::shared_ptr<ITVMesh>, 1, 20> EnemyTemplates;
std::shared_ptr<ITVActor> BossActor;
std::shared_ptr<ITVMesh> BossWeaponMesh;
TParticleEmitter BossEmitter;
TParticleEmitter StarEmitter;

// ---- uPlayerState.h ----
TPlayerState PlayerState;
rt::RangeArray<double, 0, 14> WeaponCooldowns;
std::uint8_t SelectedSecondary = 0;

// ---- uEnemyRecords.h, uShotRecords.h, uHudMessages.h ----
rt::RangeArray<TEnemyRecord, 1, kEnemySlots> Enemies;
rt::RangeArray<TShotRecord, 1, 200> Shots;
rt::RangeArray<double, 1, 1000> TurretReload;
rt::RangeArray<THudMessage, 1, 10> HudMessages;

// ---- uMissionState.h ----
std::uint8_t BossMode = 0;
std::uint8_t BossSpawned = 0;
std::uint8_t BossKilled = 0;
std::int32_t BossHP = 0;
std::int32_t BossMaxHP = 0;
std::uint8_t AnyEnemyAlive = 0;
std::int32_t BossEnemySlot = 0;
std::uint8_t MissionLeft = 0;
std::uint8_t TimeStop = 0;
std::uint8_t EnemyFireFrozen = 0;
std::uint8_t Invulnerable = 0;
double CameraZoom = 0;
double CameraShake = 0;
double ExplosionLight = 0;
std::int32_t MissionScore = 0;
std::int32_t EnemiesSpawned = 0;
std::int32_t EnemiesKilled = 0;
std::int32_t PowerupsCollected = 0;
std::int32_t DamageTaken = 0;
std::int32_t LastKillPoints = 0;
double LevelTitleAlpha = 0;
double WaveTimer = 0;
std::int32_t MissionSeconds = 0;
std::int32_t MoveInputX = 0;
std::int32_t MoveInputY = 0;
double ShipVelX = 0;
double ShipVelY = 0;

namespace {

// The ship's movement input at rest: the centre of the mouse's mission range.
constexpr std::int32_t kMoveInputRestX = 512;
constexpr std::int32_t kMoveInputRestY = 368;
constexpr std::int32_t kFullLife = 100;
constexpr std::int32_t kBaseLife = 90;
constexpr int kUpgradeLifeCap = 2;
constexpr int kUpgradeArmourCap = 3;
// Leaving a mission frees the shot slots up to this one; the rest are never used.
constexpr int kLastShotSlotFreedAtLeave = 100;

// An upgrade counts as owned only when its flag is exactly 1.
bool PilotOwns(int item) { return PilotProfiles.Upgrades(PilotSlot, item) == 1; }

void ResetToProgramStart() {
  MapData = TMapData{};
  SceneryTemplates = {};
  SceneryMeshes = {};
  EnemyTypeCount = 0;
  Landscape.reset();
  GroundTextureKey.clear();

  PowerupTemplates = {};
  ShotTemplates = {};
  EnemyTemplates = {};
  BossActor.reset();
  BossWeaponMesh.reset();
  BossEmitter = {};
  StarEmitter = {};

  PlayerState = TPlayerState{};
  WeaponCooldowns = {};
  SelectedSecondary = 0;

  Enemies = {};
  Shots = {};
  TurretReload = {};
  HudMessages = {};

  BossMode = BossSpawned = BossKilled = 0;
  BossHP = BossMaxHP = 0;
  AnyEnemyAlive = 0;
  BossEnemySlot = 0;
  MissionLeft = 0;
  TimeStop = EnemyFireFrozen = Invulnerable = 0;
  CameraZoom = CameraShake = ExplosionLight = 0;
  MissionScore = EnemiesSpawned = EnemiesKilled = PowerupsCollected = DamageTaken = LastKillPoints = 0;
  LevelTitleAlpha = WaveTimer = 0;
  MissionSeconds = 0;
  MoveInputX = MoveInputY = 0;
  ShipVelX = ShipVelY = 0;
}

// Kept at a start: BossEnemySlot, Invulnerable, CameraShake, ExplosionLight, LastKillPoints,
// WaveTimer, ShipVelX, ShipVelY, SelectedSecondary, WeaponCooldowns, TurretReload,
// HudMessages; the rest of PlayerState, the tables and the engine objects, which the loaders
// make anew (EnemyTypeCount and Landscape included).
void ResetForStart() {
  MissionLeft = 0;
  BossMode = BossSpawned = BossKilled = 0;
  BossHP = BossMaxHP = 0;
  AnyEnemyAlive = 0;
  TimeStop = EnemyFireFrozen = 0;
  CameraZoom = 0;
  MissionScore = EnemiesSpawned = EnemiesKilled = PowerupsCollected = DamageTaken = 0;
  LevelTitleAlpha = 1.0;
  MoveInputX = kMoveInputRestX;
  MoveInputY = kMoveInputRestY;
  MissionSeconds = 0;

  PlayerState.Life = PilotOwns(kUpgradeLifeCap) ? kFullLife : kBaseLife;
  PlayerState.Armour = PilotOwns(kUpgradeArmourCap) ? kFullLife : kBaseLife;
  PlayerState.Heat = 0;
  PlayerState.WeaponLevel = 1;
  for (TPlayerBullet& b : PlayerState.Bullets) {
    b.Active = 0;
    b.VX = 0;
    b.Mesh.reset();
  }
  // The ship starts undamaged.
  PilotProfiles.Skin(PilotSlot) = 0;
}

// Kept at a leave: BossEnemySlot, TimeStop, CameraZoom, CameraShake, ExplosionLight, the
// score and counts, LevelTitleAlpha, WaveTimer, MoveInputX, MoveInputY, MissionSeconds,
// LastKillPoints, ShipVelX, ShipVelY, SelectedSecondary, HudMessages, shot slots 101..200,
// the engine references of every record and table, EnemyTypeCount and Landscape.
void ResetForLeave() {
  BossMode = BossSpawned = BossKilled = 0;
  BossHP = BossMaxHP = 0;
  AnyEnemyAlive = 0;
  Invulnerable = EnemyFireFrozen = 0;
  WeaponCooldowns.fill(0);
  TurretReload.fill(0);
  for (TMapObject& o : MapData.Objects) o.Used = 0;
  for (TEnemyRecord& e : Enemies) e.Active = 0;
  for (int i = 1; i <= kLastShotSlotFreedAtLeave; ++i) Shots[i].Active = 0;
  for (TPlayerBullet& b : PlayerState.Bullets) b.Active = 0;
}

}  // namespace

void ResetMissionState(TMissionReset event) {
  switch (event) {
    case TMissionReset::ProgramStart:
      ResetToProgramStart();
      break;
    case TMissionReset::Start:
      ResetForStart();
      break;
    case TMissionReset::Leave:
      ResetForLeave();
      break;
  }
}
