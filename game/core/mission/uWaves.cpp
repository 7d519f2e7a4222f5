// Enemy creation and waves: the spawner that fills one slot of Enemies (an enemy of a map's type,
// or the level boss), the wave decision of every wave tick with its formations, the lane test
// and the slot search.
#include "uWaves.h"

#include <array>
#include <string>

#include "Errors.h"
#include "ITVActor.h"
#include "ITVMesh.h"
#include "Paths.h"
#include "Random.h"
#include "TVTypes.h"
#include "TextFile.h"
#include "uColourKeys.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMissionState.h"
#include "uProfiles.h"

namespace {

constexpr std::uint8_t kBossType = 19;
constexpr int kFirstSlot = 1;
constexpr int kLastSlot = kEnemySlots;
constexpr std::uint8_t kNoFreeSlot = 0;

// Bodies of ordinary enemies enter at this height, the boss's lower; the enemy phase then
// keeps them at their flight height.
constexpr float kEnemyEntryY = 190;
constexpr float kBossEntryY = 130;

// The boss enters from beyond the wave zone, slower than a wave.
constexpr double kBossEntryX = 1000;
constexpr double kBossVX = 0.1;

// The boss's hit points: a base, per mission and per completed campaign of the pilot.
constexpr std::int32_t kBossBaseHP = 1500;
constexpr std::int32_t kBossHPPerMission = 500;
constexpr std::int32_t kBossHPPerCompletion = 1500;

// A wave's base position: x in 850..1049, z from two draws in -298..300; up to this many tries
// for a lane that is free.
constexpr int kLaneTries = 20;
constexpr int kWaveXRange = 200;
constexpr double kWaveX = 850;
constexpr int kWaveZRange = 300;
constexpr int kWaveVZRange = 24;
constexpr double kWaveVX = 0.2;

// The lane test: three segments at the body height, through the wave's base z and 150 to each
// side, from far behind the ship's zone to beyond the entry zone.
constexpr float kLaneY = 190;
constexpr double kLaneBehind = 1400;
constexpr double kLaneAhead = 500;
constexpr std::array<double, 3> kLaneOffsets{0, -150, 150};
constexpr int kLaneObjectKinds = 1;

// The formations a wave is drawn from: each member's offset from the wave's base position,
// in the order the members are made.
struct TFormationMember {
  double dx, dz;
};
struct TFormation {
  int count;
  std::array<TFormationMember, 3> members;
};
constexpr std::array<TFormation, 8> kWaveFormations{{
    {0, {}},
    {3, {{{0, 0}, {-150, 0}, {-300, 0}}}},
    {3, {{{-150, -150}, {150, -150}, {0, 0}}}},
    {3, {{{0, 0}, {150, 150}, {150, -150}}}},
    {3, {{{0, 0}, {-150, -150}, {-150, 150}}}},
    {1, {{{0, 0}}}},
    {3, {{{-150, -150}, {0, 0}, {150, 150}}}},
    {3, {{{150, -150}, {0, 0}, {-150, 150}}}},
}};

// The values of an enemy type file that the spawner reads (lines 8 to 18).
struct TEnemyTypeValues {
  std::int32_t spins = 0;
  std::int32_t spinRange = 0;
  std::int32_t hp = 0;
  std::int32_t engineGlow = 0;
  std::int32_t shotModel = 0;
};

constexpr std::int32_t kFirstShotModel = 1;
constexpr std::int32_t kLastShotModel = 14;

// Lines 8, 10, 12, 14, 16 and 18 of data\<name>.dat: a label line precedes each value. A shot
// model that names no enemy shot template is refused here, naming the file, rather than when
// the enemy first fires; a negative spin range counts as no spread.
TEnemyTypeValues ReadEnemyTypeValues(const std::string& name) {
  const std::string file = "data\\" + name + ".dat";
  rt::TextReader in(rt::ProgramPath(file));
  for (int line = 1; line <= 7; ++line) in.SkipLine();
  TEnemyTypeValues v;
  v.spins = in.ReadInt();
  in.SkipLine();
  v.spinRange = in.ReadInt();
  in.SkipLine();
  (void)in.ReadInt();  // line 12 is not used
  in.SkipLine();
  v.hp = in.ReadInt();
  in.SkipLine();
  v.engineGlow = in.ReadInt();
  in.SkipLine();
  v.shotModel = in.ReadInt();
  if (v.shotModel < kFirstShotModel || v.shotModel > kLastShotModel) rt::RaiseInvalidData(file);
  if (v.spinRange < 0) v.spinRange = 0;
  return v;
}

// One enemy emitter as the spawner sets it up. The life of emitters 1 to 4 is drawn:
// (Random(1) + 2) / LifeDivisor + LifeAdd, which always comes to the same value; the others
// have a fixed Life.
struct TEnemyEmitterSetUp {
  int particles;
  TVColourRecord colour;
  float rate;
  float life;
  float lifeDivisor;  // 0: the life is fixed
  float lifeAdd;
  float power;
  TVVector extent;
  TVVector direction, spread;
  const char* texture;
  float size;
  TVFlag driftFlag;
  TVVector drift;
  TVFlag flag;
  bool placed;  // placed ahead of the body by `ahead` on x
  float ahead;
};

constexpr int kEmitterMode = 2;
constexpr int kEngineGlowEmitter = 6;
constexpr int kRingEmitter = 7;

// 1 smoke trail, 2 fire, 3 explosion smoke, 4 explosion fire, 5 explosion particles, 6 engine
// glow, 7..9 the pickup flash.
constexpr std::array<TEnemyEmitterSetUp, 9> kEnemyEmitters{{
    {20, {0, 0, 0, 1}, 80, 0, 2, 0, 50, {0, 0, 20}, {1, 0, 0}, {0.1f, 0.1f, 0.1f}, "smokeparticle", 60, -1,
     {1, 0, 0}, -1, false, 0},
    {10, {0.6f, 0.3f, 0.2f, 1}, 20, 0, 15, 0, 14, {0, 0, 20}, {1, 0, 0}, {0.1f, 0.1f, 0.1f}, "fireparticle", 50,
     -1, {1, 0, 0}, -1, false, 0},
    {10, {1, 0.3f, 0.3f, 1}, 30, 0, 2, 0.2f, 10, {20, 10, 20}, {1, 1, 1}, {-1, -1, -1}, "smokeparticle", 260, -1,
     {-1, -1, -1}, 0, false, 0},
    {10, {1, 1, 0.3f, 1}, 20, 0, 2, 0.5f, 5, {20, 15, 20}, {1, 1, 1}, {1, 1, 1}, "fireparticle", 60, -1,
     {-1, -1, -1}, 0, false, 0},
    {5, {0, 0, 0, 1}, 30, 0.5f, 0, 0, 25, {20, 20, 20}, {1, 1, 1}, {0, 0, 0}, "tribalparticle", 50, -1,
     {-10, 0, 0}, 0, false, 0},
    {40, {0.4f, 0.5f, 1, 0.1f}, 148, 0.2f, 0, 0, 5, {0, 0, 2}, {-1, 0, 0}, {-1, 0, 0}, "engparticle", 30, -1,
     {-1, 0, 0}, -1, true, 55},
    {30, {1, 1, 1, 0.1f}, 50, 3, 0, 0, 20, {4, 4, 4}, {-1, -1, -1}, {1, 1, 1}, "ringparticle", 2, 0, {0, 0, 0}, 0,
     true, 35},
    {10, {1, 0.8f, 0.8f, 0.1f}, 40, 2, 0, 0, 20, {4, 4, 4}, {-1, -1, -1}, {1, 1, 1}, "engparticle", 1, 0,
     {0, 0, 0}, 0, true, 35},
    {10, {0.8f, 0.8f, 1, 0.1f}, 30, 3, 0, 0, 20, {4, 4, 4}, {-1, -1, -1}, {1, 1, 1}, "engparticle", 1, 0,
     {0, 0, 0}, 0, true, 35},
}};

// The pickup flash's ring texture, loaded anew at every spawn.
constexpr const char* kRingTextureFile = "graphics\\ring.dds";
constexpr const char* kRingTextureKey = "ringparticle";

void MakeEnemyEmitters(TEnemyRecord& e, bool engineGlow) {
  ITVParticleSystem& ps = *mf->Particles;
  ITVGlobals& g = *mf->Globals;
  const TVVector body = e.Body->GetPosition();
  for (int k = 1; k <= 9; ++k) {
    const TEnemyEmitterSetUp& s = kEnemyEmitters[static_cast<std::size_t>(k - 1)];
    if (k == kRingEmitter)
      mf->TextureFactory->LoadTexture(rt::ProgramPath(kRingTextureFile), kRingTextureKey, -1, -1, ColourKeyDefault,
                                      -1);
    TEnemyEmitter& em = e.Emitters[k];
    em.Handle = ps.CreateEmitter(0, s.particles);
    em.Colour = g.MakeColourRecord(s.colour.r, s.colour.g, s.colour.b, s.colour.a);
    const int h = em.Handle;
    float life = s.life;
    if (s.lifeDivisor != 0) life = static_cast<float>(rt::Random(1) + 2) / s.lifeDivisor + s.lifeAdd;
    ps.SetEmitterRates(h, s.rate, life);
    ps.SetEmitterPower(h, s.power);
    ps.SetEmitterMode(h, kEmitterMode);
    ps.SetEmitterVector(h, g.MakeEmitterVector(s.extent.x, s.extent.y, s.extent.z));
    ps.SetEmitterDirection(h, -1, g.MakeVector(s.direction.x, s.direction.y, s.direction.z),
                           g.MakeVector(s.spread.x, s.spread.y, s.spread.z));
    ps.SetEmitterColour(h, em.Colour);
    ps.SetEmitterTexture(h, g.GetTexture(s.texture), s.size, 0, s.size, s.size, s.size);
    ps.SetEmitterDrift(h, s.driftFlag, g.MakeVector(s.drift.x, s.drift.y, s.drift.z));
    ps.SetEmitterFlag(h, s.flag);
    if (s.placed) ps.SetEmitterPosition(h, g.MakeVector(body.x + s.ahead, body.y, body.z));
    ps.EnableEmitter(h, k == kEngineGlowEmitter && engineGlow ? -1 : 0);
  }
}

}  // namespace

void SpawnEnemy(std::uint8_t slot, std::uint8_t type, double x, double z, double vx, double vz) {
  TEnemyRecord& e = Enemies[slot];

  TEnemyTypeValues v;
  if (BossMode == 0) {
    const std::shared_ptr<ITVMesh>& templ = EnemyTemplates[type];
    if (!templ) throw ETVError("SpawnEnemy: enemy type " + std::to_string(type) + " has no template");
    v = ReadEnemyTypeValues(templ->GetName());
  } else {
    BossEnemySlot = slot;
    v.shotModel = MissionIndex + 1;
    v.hp = kBossHPPerCompletion * PilotProfiles.Completions(PilotSlot) + kBossHPPerMission * (MissionIndex + 1) +
           kBossBaseHP;
    BossMaxHP = v.hp;
    BossHP = v.hp;
  }

  EnemiesSpawned += 1;

  e.Active = 1;
  e.Type = type;
  e.ShotModel = v.shotModel;
  e.X = x;
  e.Z = z;
  e.VX = vx;
  e.VZ = vz;
  e.Spins = v.spins != 0 ? 1 : 0;
  const std::int32_t subtracted = rt::Random(v.spinRange);
  e.SpinRate = rt::Random(v.spinRange) - subtracted + 1;

  const std::shared_ptr<ITVMesh>& templ = EnemyTemplates[type];
  if (!templ) throw ETVError("SpawnEnemy: enemy type " + std::to_string(type) + " has no template");
  e.Body = templ->Duplicate("Przeciwnik_" + std::to_string(slot) + "_Sr" + std::to_string(rt::Random(10000)), -1);
  ITVMesh& body = *e.Body;
  body.SetMaterial(mf->Globals->GetMaterial("std"), -1);
  body.Refresh();
  body.SetFlagsA(-1, -1, 1);
  body.SetPosition(static_cast<float>(x), BossMode == 0 ? kEnemyEntryY : kBossEntryY, static_cast<float>(z));
  body.Enable(-1);

  e.PowerupKind = static_cast<std::uint8_t>(rt::Random(3) + 1);
  const std::shared_ptr<ITVActor>& powerup = PowerupTemplates[e.PowerupKind];
  if (!powerup) throw ETVError("SpawnEnemy: powerup " + std::to_string(e.PowerupKind) + " has no template");
  e.Powerup = powerup->Duplicate("przec" + std::to_string(e.PowerupKind) + "powerup", -1);
  ITVActor& p = *e.Powerup;
  p.SetMaterial(mf->Globals->GetMaterial("std2"), -1);
  p.SetAnimationSpeed(0.08f);
  p.SetFlagB(1);
  p.Enable(0);
  p.SetScale(1.2f, 1.2f, 1.2f);
  e.PowerupDropped = 0;

  e.HP = v.hp;
  e.BurnRate = 0;
  MakeEnemyEmitters(e, v.engineGlow != 0);
  e.BurnRate = 0;
}

std::uint8_t FreeEnemySlot() {
  for (int i = kFirstSlot; i <= kLastSlot; ++i)
    if (Enemies[i].Active == 0) return static_cast<std::uint8_t>(i);
  return kNoFreeSlot;
}

bool LaneBlocked(double x, double z) {
  ITVGlobals& g = *mf->Globals;
  for (double dz : kLaneOffsets) {
    const auto lane = static_cast<float>(z + dz);
    const auto hit = mf->Scene->RayCollision(g.MakeVector(static_cast<float>(x - kLaneBehind), kLaneY, lane),
                                             g.MakeVector(static_cast<float>(x + kLaneAhead), kLaneY, lane),
                                             kLaneObjectKinds, ITVScene::kSolidTest);
    if (hit->HasHit()) return true;
  }
  return false;
}

void SpawnWave() {
  if (BossMode == 1) {
    if (BossSpawned == 1) return;
    // With every slot taken the boss waits for the next wave tick.
    const std::uint8_t slot = FreeEnemySlot();
    if (slot == kNoFreeSlot) return;
    SpawnEnemy(slot, kBossType, kBossEntryX, 0, kBossVX, 0);
    BossSpawned = 1;
    return;
  }
  // The mission file's wave time is taken as read: any integer may arrive.
  if (MissionSeconds > std::int64_t{MissionRecord.WaveMinutes} * 60) return;
  // A map without enemy types has nothing to send.
  if (EnemyTypeCount <= 0) return;

  double x = 0, z = 0;
  bool found = false;
  for (int t = 0; t < kLaneTries && !found; ++t) {
    x = rt::Random(kWaveXRange) + kWaveX;
    const std::int32_t subtracted = rt::Random(kWaveZRange);
    z = rt::Random(kWaveZRange) - subtracted + 1;
    found = !LaneBlocked(x, z);
  }
  if (!found) return;

  const std::int32_t first = rt::Random(kWaveVZRange);
  const double vz = (first - rt::Random(kWaveVZRange)) / 100.0;
  const auto type = static_cast<std::uint8_t>(rt::Random(EnemyTypeCount) + 1);
  const TFormation& f = kWaveFormations[static_cast<std::size_t>(rt::Random(8))];
  for (int m = 0; m < f.count; ++m) {
    const TFormationMember& member = f.members[static_cast<std::size_t>(m)];
    // A member for whom no slot is free is left out; the enemies in the slots stay untouched.
    const std::uint8_t slot = FreeEnemySlot();
    if (slot == kNoFreeSlot) continue;
    SpawnEnemy(slot, type, x + member.dx, z + member.dz, kWaveVX, vz);
  }
}
