// The enemy phase of the mission frame: every active enemy slot, in slot order, spins, fires
// (the boss by its mission's gun pattern), burns, dies for points, drops and gives up its
// powerup, moves (the boss approaches and follows the ship), carries its emitters, leaves the
// playfield and rams the ship.
#include <array>
#include <cstdint>
#include <string>

#include "ITVActor.h"
#include "ITVMesh.h"
#include "Random.h"
#include "Saturate.h"
#include "uEngineInit.h"
#include "uHud.h"
#include "uMain.h"
#include "uMissionPhases.h"
#include "uMissionState.h"
#include "uProfiles.h"
#include "uShots.h"
#include "uSoundItems.h"

namespace {

// ---- Emitters of an enemy ----
constexpr int kSmokeEmitter = 1;
constexpr int kFireEmitter = 2;
constexpr int kExplosionSmoke = 3;
constexpr int kExplosionFire = 4;
constexpr int kExplosionParticles = 5;
constexpr int kEngineGlow = 6;
constexpr int kFlashRings = 7;
constexpr int kFlashRed = 8;
constexpr int kFlashBlue = 9;

// ---- Firing ----
// The fire timer counts in units of 100 ms.
constexpr double kFireTimerRate = 0.01;
// An ordinary enemy's gun sits below and beside the body.
constexpr float kGunDrop = 10;
constexpr float kGunSide = 30;
// The boss fires every 0.4..0.8 s from this mission index on, every 0.2..0.4 s before.
constexpr std::int32_t kSlowBossFrom = 4;

// ---- Death and drops ----
constexpr std::size_t kLanguageKillText = 52;
constexpr int kPowerupDropRange = 250;
constexpr int kPowerupDropBase = 200;
constexpr int kPowerupDropPerMission = 4;

// ---- Ship damage smoke: S1, S2, S3 on below these lives ----
constexpr std::int32_t kSmoke1Life = 65;
constexpr std::int32_t kSmoke2Life = 50;
constexpr std::int32_t kSmoke3Life = 30;

// ---- Pickup ----
constexpr double kPickupReach = 50;
constexpr std::int32_t kMaxWeaponLevel = 10;
constexpr std::array<int, 4> kPowerupTexts{0, 59, 60, 61};

// ---- Movement ----
// The boss stops at this x (further ahead in mission index 6) and follows the ship's z with
// a dead zone; its model flies lower in mission index 7.
constexpr double kBossStopX = 120;
constexpr double kBossStopXFar = 300;
constexpr std::int32_t kBossFarMission = 6;
constexpr double kBossFollowSpeed = 0.05;
constexpr double kBossDeadZone = 2;
constexpr float kBossY = 100;
constexpr float kBossYLow = 50;
constexpr std::int32_t kBossLowMission = 7;
// Ordinary enemies turn back toward the middle beyond |z| = 400.
constexpr double kFieldEdge = 400;
constexpr float kFlightY = 150;
constexpr double kLeaveX = -850;

// ---- Ramming ----
constexpr float kShieldReach = 100;
constexpr float kRamReach = 50;
constexpr std::int32_t kRamArmour = 20;
constexpr std::int32_t kRamArmourBonus = 3;  // less armour lost with upgrade item 5
constexpr std::int32_t kRamLife = 15;
constexpr std::int32_t kArmourUpgrade = 5;

double Dt() { return mf->Engine->GetFrameTime(); }

ITVParticleSystem& Particles() { return *mf->Particles; }

void SwitchEmitter(TEnemyRecord& e, int k, bool on) { Particles().EnableEmitter(e.Emitters[k].Handle, on ? -1 : 0); }

void ShowKillPoints(std::int32_t points, const std::string& label) {
  LastKillPoints = points;
  MissionScore += points;
  AddHudMessage(label + std::to_string(points), 0.4, 1, 0.4);
}

void ExplosionSound() { PlaySoundEffect(static_cast<std::uint8_t>(SoundItem::Explosion0 + rt::Random(4))); }

// ---- Boss gun patterns ----

// Where a gun point is measured from: the last bone of the boss model, the bone before it,
// or the model itself.
enum class TGunBase { LastBone, PrevBone, Actor };

// One shot of a volley: from base + offset, made when Random(chanceOf) < chance (always and
// without a draw when chanceOf is 0), with lateral factor sign * (v + r) where r = Random(10)
// / 100 is drawn for the shot when `spread` is set.
struct TGunShot {
  TGunBase base;
  TVVector offset;
  int chance, chanceOf;
  double v;
  int sign;
  bool spread;
};

struct TGunPattern {
  std::int32_t mission;  // -1: every mission without a pattern of its own
  std::array<TGunShot, 7> shots;
  int count;
};

constexpr TGunBase kLast = TGunBase::LastBone;
constexpr TGunBase kPrev = TGunBase::PrevBone;
constexpr TGunBase kActor = TGunBase::Actor;

constexpr std::array<TGunPattern, 5> kBossPatterns{{
    {3,
     {{{kLast, {-80, -10, 50}, 3, 6, 0.1, 1, true},
       {kLast, {-80, -10, 50}, 3, 6, 0.1, -1, true},
       {kLast, {0, -10, 170}, 0, 0, 0.01, 1, false},
       {kPrev, {-80, -10, 50}, 3, 6, 0.1, -1, true},
       {kPrev, {-80, -10, 50}, 3, 6, 0.1, 1, true}}},
     5},
    {4,
     {{{kLast, {-90, -10, 50}, 0, 0, 0, 1, false},
       {kLast, {-90, -10, 50}, 3, 4, 0.05, -1, true},
       {kLast, {-90, -10, 50}, 3, 4, 0.05, 1, true},
       {kLast, {-90, -10, 40}, 3, 4, 0.1, -1, true},
       {kLast, {-90, -10, 60}, 3, 4, 0.1, 1, true},
       {kLast, {-80, -10, 90}, 2, 5, 0.2, 1, true},
       {kLast, {-80, -10, 10}, 2, 5, 0.2, -1, true}}},
     7},
    {7,
     {{{kActor, {70, -10, 50}, 3, 5, 0.05, -1, true},
       {kActor, {70, -10, 50}, 4, 5, 0, 1, false},
       {kActor, {70, -10, 50}, 3, 5, 0.05, 1, true},
       {kActor, {70, -10, 50}, 3, 5, 0.1, -1, true},
       {kActor, {70, -10, 50}, 3, 5, 0.1, 1, true}}},
     5},
    {8,
     {{{kLast, {-80, -10, -50}, 4, 5, 0.05, -1, true},
       {kLast, {-80, -10, 50}, 4, 5, 0, 1, false},
       {kLast, {-80, -10, 150}, 4, 5, 0.05, 1, true},
       {kLast, {-80, -10, 50}, 3, 5, 0.1, -1, true},
       {kLast, {-80, -10, 50}, 3, 5, 0.1, 1, true}}},
     5},
    {-1,
     {{{kLast, {-80, -10, 50}, 3, 4, 0.05, -1, true},
       {kLast, {-80, -10, 50}, 4, 4, 0, 1, false},
       {kLast, {-80, -10, 50}, 3, 4, 0.05, 1, true},
       {kLast, {-80, -10, 50}, 3, 4, 0.1, -1, true},
       {kLast, {-80, -10, 50}, 3, 4, 0.1, 1, true}}},
     5},
}};

const TGunPattern& BossPatternOf(std::int32_t mission) {
  for (const TGunPattern& p : kBossPatterns)
    if (p.mission == mission) return p;
  return kBossPatterns.back();
}

// The position of bone `bone` of the boss model; a model with fewer bones than a pattern
// counts back from gives its own position instead.
TVVector BossBone(int bone) {
  ITVActor& boss = *BossActor;
  if (bone < 0) return boss.GetPosition();
  return boss.GetBonePosition(bone, 0);
}

void FireBossPattern(std::int32_t n) {
  const TGunPattern& pattern = BossPatternOf(MissionIndex);
  const int bones = BossActor->GetBoneCount();
  for (int i = 0; i < pattern.count; ++i) {
    const TGunShot& shot = pattern.shots[static_cast<std::size_t>(i)];
    if (shot.chanceOf != 0 && rt::Random(shot.chanceOf) >= shot.chance) continue;
    TVVector at;
    switch (shot.base) {
      case TGunBase::LastBone: at = BossBone(bones - 1); break;
      case TGunBase::PrevBone: at = BossBone(bones - 2); break;
      case TGunBase::Actor: at = BossActor->GetPosition(); break;
    }
    const double r = shot.spread ? rt::Random(10) / 100.0 : 0;
    EnemyFire(n, at.x + shot.offset.x, at.y + shot.offset.y, at.z + shot.offset.z, shot.sign * (shot.v + r));
  }
}

// ---- Steps of one enemy ----

void Fire(std::int32_t n, TEnemyRecord& e) {
  if (e.FireTimer != 0 || !(e.HP > 0) || EnemyFireFrozen != 0) return;
  if (BossMode != 0) {
    FireBossPattern(n);
    e.FireTimer = MissionIndex >= kSlowBossFrom ? rt::Random(5) + 4 : rt::Random(3) + 2;
    return;
  }
  if (MissionIndex <= 0) return;  // in the first mission ordinary enemies never fire
  const TVVector body = e.Body->GetPosition();
  EnemyFire(n, body.x, body.y - kGunDrop, body.z + kGunSide, 0);
  e.FireTimer = rt::Random(35) + 15;
}

void Die(std::int32_t n, TEnemyRecord& e) {
  if (!(e.HP > kWreckHP && e.HP < 0)) return;
  ExplosionSound();
  const std::int32_t points = (rt::Random(2) + 2) * e.Type;
  ShowKillPoints(points, LanguageTexts[kLanguageKillText].Str() + " ");
  DestroyEnemy(n);
  if (rt::Random(kPowerupDropRange) > kPowerupDropBase + kPowerupDropPerMission * MissionIndex) {
    e.Powerup->Enable(-1);
    e.PowerupDropped = 1;
    e.VZ = 0;
  }
  if (BossMode != 0) BossKilled = 1;
}

void ShipDamageSmoke() {
  const std::int32_t life = PlayerState.Life;
  ITVParticleSystem& ps = Particles();
  const int s1 = PlayerState.SmokeEmitters[1].Index;
  const int s2 = PlayerState.SmokeEmitters[2].Index;
  const int s3 = PlayerState.SmokeEmitters[3].Index;
  if (life > kSmoke1Life) {
    ps.EnableEmitter(s1, 0);
    ps.EnableEmitter(s2, 0);
    ps.EnableEmitter(s3, 0);
  }
  if (life < kSmoke1Life) ps.EnableEmitter(s1, -1);
  if (life > kSmoke2Life) ps.EnableEmitter(s2, 0);
  if (life < kSmoke2Life) ps.EnableEmitter(s2, -1);
  if (life > kSmoke3Life) ps.EnableEmitter(s3, 0);
  if (life < kSmoke3Life) ps.EnableEmitter(s3, -1);
}

void PickUp(TEnemyRecord& e) {
  if (e.PowerupDropped != 1) return;
  const TVVector body = e.Body->GetPosition();
  const TVVector ship = PlayerState.ShipMesh->GetPosition();
  if (!(body.x - kPickupReach < ship.x && ship.x < body.x + kPickupReach && body.z - kPickupReach < ship.z &&
        ship.z < body.z + kPickupReach))
    return;
  PlaySoundEffect(SoundItem::Powerup);
  e.Powerup->Enable(0);
  e.PowerupDropped = 0;
  SwitchEmitter(e, kFlashRings, true);
  SwitchEmitter(e, kFlashRed, true);
  SwitchEmitter(e, kFlashBlue, true);
  PowerupsCollected += 1;
  const int kind = e.PowerupKind;
  if (kind < 1 || kind > 3) return;
  AddHudMessage(LanguageTexts[static_cast<std::size_t>(kPowerupTexts[static_cast<std::size_t>(kind)])].Str(), 1,
                0.4, 0.4);
  switch (kind) {
    case 1:
      PlayerState.Armour = 100;
      break;
    case 2:
      PlayerState.Heat = 0;
      if (PlayerState.WeaponLevel < kMaxWeaponLevel) PlayerState.WeaponLevel += 1;
      break;
    case 3:
      // Every secondary weapon and special ready at once, every running special ended.
      for (double& c : WeaponCooldowns) c = 0;
      EnemyFireFrozen = 0;
      Invulnerable = 0;
      PlayerState.ShieldMesh->Enable(0);
      PlayerState.BeamMesh->Enable(0);
      // A time stop cut short lets the boss move again, as its own end does.
      if (BossMode != 0 && TimeStop != 0) BossActor->SetAnimationSpeed(1.0f);
      TimeStop = 0;
      break;
  }
}

void Move(std::int32_t n, TEnemyRecord& e) {
  if (BossMode != 0 && TimeStop == 0) {
    const double stopX = MissionIndex == kBossFarMission ? kBossStopXFar : kBossStopX;
    if (e.X > stopX)
      e.X -= Dt() * e.VX;
    else
      e.VX = 0;
    const double shipZ = PlayerState.ShipMesh->GetPosition().z;
    if (shipZ < e.Z)
      e.VZ = e.Z - shipZ < kBossDeadZone ? 0 : kBossFollowSpeed;
    else
      e.VZ = shipZ - e.Z < kBossDeadZone ? 0 : -kBossFollowSpeed;
    e.Z -= Dt() * e.VZ;
    e.Body->Enable(0);
    BossEnemySlot = n;
    BossActor->Enable(-1);
    const float y = MissionIndex == kBossLowMission ? kBossYLow : kBossY;
    const auto x = static_cast<float>(e.X), z = static_cast<float>(e.Z);
    e.Body->SetPosition(x, y, z);
    BossActor->SetPosition(x, y, z);
    return;
  }
  if (TimeStop == 0) {
    e.X -= Dt() * e.VX;
    const bool first = MissionIndex == 0;
    if (e.Z < -kFieldEdge && e.HP > 0) e.VZ = first ? -rt::Random(8) / 40.0 : -rt::Random(10) / 50.0;
    if (e.Z > kFieldEdge && e.HP > 0) e.VZ = first ? rt::Random(8) / 40.0 : rt::Random(10) / 50.0;
    e.Z -= Dt() * e.VZ;
  }
  e.Body->RotateZ(static_cast<float>(-e.VZ / 2), -1);
  const auto x = static_cast<float>(e.X), z = static_cast<float>(e.Z);
  e.Body->SetPosition(x, kFlightY, z);
  e.Powerup->SetPosition(x, kFlightY, z);
}

void PlaceEmitters(TEnemyRecord& e) {
  ITVParticleSystem& ps = Particles();
  ITVGlobals& g = *mf->Globals;
  const auto x = static_cast<float>(e.X), z = static_cast<float>(e.Z);
  const auto place = [&](int k, float px, float py, float pz) {
    ps.SetEmitterPosition(e.Emitters[k].Handle, g.MakeVector(px, py, pz));
  };
  place(kSmokeEmitter, x, 149, z);
  place(kFireEmitter, x, 149, z);
  place(kExplosionSmoke, x - 50, 190, z - 20);
  place(kExplosionFire, x - 50, 190, z - 20);
  place(kExplosionParticles, x - 50, 195, z - 20);
  for (int k = kEngineGlow; k <= kFlashBlue; ++k) place(k, x + 20, 150, z);
}

// The slot is freed once the body has passed behind the ship's zone; its engine objects go
// with it.
void Leave(TEnemyRecord& e) {
  if (!(e.Body->GetPosition().x < kLeaveX)) return;
  for (int k : {kExplosionSmoke, kExplosionFire, kExplosionParticles}) SwitchEmitter(e, k, true);
  for (int k : {kEngineGlow, kFireEmitter, kSmokeEmitter, kFlashRings, kFlashRed, kFlashBlue})
    SwitchEmitter(e, k, false);
  e.Body->Destroy();
  e.Powerup->Destroy();
  for (int k = 1; k <= 9; ++k) Particles().DeleteEmitter(e.Emitters[k].Handle);
  e.Body.reset();
  e.Powerup.reset();
  e.Active = 0;
}

void Ram(std::int32_t n, TEnemyRecord& e) {
  if (!(e.HP > kWreckHP) || e.Active != 1) return;
  const TVVector body = e.Body->GetPosition();
  const TVVector ship = PlayerState.ShipMesh->GetPosition();
  const float d = mf->MathLib->Distance2D(body.x, body.z, ship.x, ship.z);
  if (PlayerState.ShieldMesh->IsEnabled()) {
    if (!(d < kShieldReach)) return;
    ExplosionSound();
    ShowKillPoints((rt::Random(2) + 1) * e.Type, "Punkty +");
    DestroyEnemy(n);
    if (rt::Random(kPowerupDropRange) > kPowerupDropBase) {
      e.Powerup->Enable(-1);
      e.PowerupDropped = 1;
    }
    return;
  }
  if (!(d < kRamReach) || Invulnerable != 0) return;
  // The upgrade flag is taken as the profile holds it (any integer).
  if (PlayerState.Armour > 0)
    PlayerState.Armour = rt::SaturateInt32(
        PlayerState.Armour -
        (kRamArmour - kRamArmourBonus * std::int64_t{PilotProfiles.Upgrades(PilotSlot, kArmourUpgrade)}));
  else
    PlayerState.Life -= kRamLife;
  DamageTaken += 10;
  AdvanceShipDamageSkin();
  if (PlayerState.Armour < 0) PlayerState.Armour = 0;
  if (PlayerState.Life < 0) PlayerState.Life = 0;
  DestroyEnemy(n);
  PlaySoundEffect(SoundItem::RamHit);
  if (PlayerState.Life <= kSmoke3Life) PlaySoundEffect(SoundItem::Alarm);
}

}  // namespace

void EnemiesPhase() {
  for (std::int32_t n = 1; n <= kEnemySlots; ++n) {
    TEnemyRecord& e = Enemies[n];
    if (e.Active == 0) continue;

    if (BossMode != 0) BossHP = rt::SaturateInt32(rt::RoundHalfEven(e.HP));
    if (e.Spins != 0) e.Body->RotateY(static_cast<float>(Dt() * e.SpinRate / 100), -1);
    e.FireTimer -= Dt() * kFireTimerRate;
    if (e.FireTimer < 0) e.FireTimer = 0;
    Fire(n, e);
    if (BossMode == 0 && e.BurnRate > 0) e.HP -= Dt() * e.BurnRate;
    if (BossMode != 0) {
      SwitchEmitter(e, kFireEmitter, false);
      SwitchEmitter(e, kSmokeEmitter, false);
    }
    Die(n, e);
    ShipDamageSmoke();
    PickUp(e);
    Move(n, e);
    PlaceEmitters(e);
    Leave(e);
    if (e.Active == 0) continue;
    Ram(n, e);
  }
}
