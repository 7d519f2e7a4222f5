// Scenery turrets, enemy shots, player bullets and their hits: phases 14 to 18 of the mission
// frame, and the shot, target and explosion routines that the enemy behaviour calls too.
#include "uShots.h"

#include <array>
#include <string>

#include "ITVActor.h"
#include "ITVCollisionResult.h"
#include "ITVGlobals.h"
#include "ITVLandscape.h"
#include "ITVLightEngine.h"
#include "ITVMathLibrary.h"
#include "ITVMesh.h"
#include "ITVParticleSystem.h"
#include "ITVScene.h"
#include "Random.h"
#include "Saturate.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMissionPhases.h"
#include "uMissionState.h"
#include "uPlayerShip.h"
#include "uProfiles.h"

namespace {

constexpr int kFirstShot = 1;
constexpr int kLastShot = 99;

// Shots are made 40 units to the -z side of the point they are fired from.
constexpr double kShotOffsetZ = 40;
constexpr char kShotKey[] = "gracz_naboj";

// EnemyFire: forward speed, lateral factor and damage Random(5) + 5 + MissionIndex.
constexpr double kEnemyShotVX = -0.6;
constexpr double kEnemyShotLateral = 0.8;
constexpr int kEnemyShotDamageDraw = 5;
constexpr int kEnemyShotDamageBase = 5;
constexpr int kDefaultShotTemplate = 11;  // shot model 1, for shots of no enemy

// NearestEnemy looks no farther than this.
constexpr double kNearestRange = 10000;
constexpr std::uint8_t kNoEnemy = 255;

// DestroyEnemy.
constexpr double kExplosionLightRange = 500;
constexpr double kWreckDrift = 0.3;
constexpr double kShakePerExplosion = 5;

// Scenery and turrets.
constexpr double kScrollRate = 0.1;  // units per ms toward the player
constexpr char kTurretKey[] = "!cannon.tvm";
constexpr double kTurretRange = 1000;
constexpr double kTurretMuzzleUp = 80;
constexpr double kTurretMuzzleSide = 30;
constexpr double kTurretReloadTime = 40;
constexpr double kTurretReloadRate = 0.01;  // per ms: one volley every 4 s at most
struct TTurretShot {
  std::uint8_t templ;
  double vx, vz;
};
constexpr std::array<TTurretShot, 3> kTurretVolley{{{22, -0.45, 0.2}, {22, -0.45, -0.2}, {24, -0.5, 0}}};

// Beam: enemies within this lateral distance of the ship burn at kBeamRate per ms.
constexpr double kBeamHalfWidth = 30;
constexpr double kBeamRate = 0.3;

// Enemy shots: they leave behind this x; the ship's hit box half-size in x and z.
constexpr double kShotExit = -500;
constexpr double kShipHitHalf = 30;
constexpr std::int32_t kDamageTakenPerHit = 10;
constexpr std::int32_t kLowLife = 30;

// The damage skin steps up by one while DamageTaken lies in the band of the skin below.
struct TSkinRule {
  std::int32_t skinBelow;
  std::int32_t from, below;  // DamageTaken band; below < 0: no upper bound
};
constexpr std::array<TSkinRule, 4> kSkinRules{{{1, 10, 30}, {2, 30, 50}, {3, 50, 70}, {4, 70, -1}}};

// Player bullets.
constexpr std::uint8_t kGunBullet = 0;
constexpr std::uint8_t kHomingRocket = 2;
constexpr double kHomingVZ = 0.3;
constexpr double kHomingTurn = 1.2;  // the rocket turns by VZ / kHomingTurn degrees
constexpr double kGunSpin = 0.8;     // degrees per ms
constexpr double kTrailBehind = 11;
constexpr double kBulletExit = 500;
constexpr int kMeshes = 1;  // collision kinds
constexpr int kActors = 8;
constexpr std::array<const char*, 2> kIgnoredKeys{"Statek_TVM", "Gracz_Shield"};
constexpr double kBurnPerHit = 0.01;
constexpr int kDamageBonus = 6;  // per unit of upgrade item 4
constexpr double kHitSlowest = 0.01;

double FrameTime() { return mf->Engine->GetFrameTime(); }

// The current pilot's completed campaigns and upgrade items. An upgrade flag is taken as the
// profile holds it (any integer): products with it are computed in 64 bits or as real numbers.
int Completions() { return PilotProfiles.Completions(PilotSlot); }
std::int64_t Upgrade(int item) { return PilotProfiles.Upgrades(PilotSlot, item); }

bool IsRocket(const TPlayerBullet& b) { return b.Kind != kGunBullet; }

// Frees bullet slot i; a rocket's trail emitter goes with it.
void RemoveBullet(int i) {
  TPlayerBullet& b = PlayerState.Bullets[i];
  if (IsRocket(b)) mf->Particles->DeleteEmitter(PlayerState.TrailEmitters[i]);
  b.Active = 0;
  b.VX = 0;
  b.Mesh->Destroy();
  b.Mesh.reset();
}

void RemoveShot(TShotRecord& s) {
  s.Active = 0;
  s.VX = 0;
  s.Mesh->Destroy();
  s.Mesh.reset();
}

int EmitterOf(const TEnemyRecord& e, int k) { return e.Emitters[k].Handle; }

// A ship hit: armour takes it first; the damage skin follows DamageTaken.
void HitShip(std::int32_t damage) {
  PlaySoundEffect(SoundItem::PlayerHit);
  const int c = Completions();
  if (PlayerState.Armour > 0)
    PlayerState.Armour =
        rt::SaturateInt32(PlayerState.Armour - (damage + (std::int64_t{damage} + 1) * c - 2 * Upgrade(5)));
  else
    PlayerState.Life -= damage + 5 + 4 * c;
  DamageTaken += kDamageTakenPerHit;
  AdvanceShipDamageSkin();
  if (PlayerState.Armour < 0) PlayerState.Armour = 0;
  if (PlayerState.Life < 0) PlayerState.Life = 0;
  if (PlayerState.Life <= kLowLife) PlaySoundEffect(SoundItem::Alarm);
}

// The slot of the enemy that a bullet hit, or 0 when the bullet flies on. `hit` is the ray
// (A or B) that found something; `from`, `to` is ray A's segment.
int BulletTarget(const ITVCollisionResult& hit, const TVVector& from, const TVVector& to) {
  if (BossMode) {
    if (mf->Scene->RayCollision(from, to, kActors, ITVScene::kSolidTest)->HasHit())
      return BossIsHittable() ? BossEnemySlot : 0;
  }
  const std::string key = mf->Globals->GetObjectByIndex(hit.objectIndex)->GetName();
  for (const char* ignored : kIgnoredKeys)
    if (key == ignored) return 0;
  for (int n = 1; n <= kEnemySlots; ++n) {
    const TEnemyRecord& e = Enemies[n];
    if (e.Active == 0) continue;
    const std::string body = BossMode ? BossActor->GetName() : e.Body->GetName();
    if (body == key) return n;
  }
  return 0;
}

// The hit of bullet i on enemy n.
void BulletHit(int i, int n) {
  TPlayerBullet& b = PlayerState.Bullets[i];
  const bool rocket = IsRocket(b);
  const double damage = b.Damage;
  if (BossMode) {
    RemoveBullet(i);
    if (rocket) {
      PlaySoundEffect(SoundItem::Explosion3);
      AddCameraShake();
    }
  }
  MissionScore += Completions() + 1;
  TEnemyRecord& e = Enemies[n];
  e.BurnRate += kBurnPerHit;
  e.HP -= kDamageBonus * Upgrade(4) + damage;
  PlaySoundEffect(static_cast<std::uint8_t>(SoundItem::Hit1 + rt::Random(4)));
  // The spin rate comes from the enemy type file's spin range, which may be any integer.
  if (MissionIndex == 0) e.SpinRate = rt::SaturateInt32(std::int64_t{e.SpinRate} + 1);
  mf->Particles->EnableEmitter(EmitterOf(e, 1), -1);
  if (rt::Random(10) > 5) mf->Particles->EnableEmitter(EmitterOf(e, 2), -1);
  if (e.VX < kHitSlowest) e.VX = kHitSlowest;
  if (!BossMode) RemoveBullet(i);
}

}  // namespace

bool BossIsHittable() {
  return BossSpawned == 1 && BossEnemySlot >= 1 && BossEnemySlot <= kEnemySlots &&
         Enemies[BossEnemySlot].Active == 1;
}

void AdvanceShipDamageSkin() {
  for (const TSkinRule& r : kSkinRules) {
    if (PilotProfiles.Skin(PilotSlot) >= r.skinBelow) continue;
    if (DamageTaken < r.from || (r.below >= 0 && DamageTaken >= r.below)) continue;
    PilotProfiles.Skin(PilotSlot) += 1;
    ApplyShipDamageSkin();
  }
}

void SpawnShot(std::uint8_t templ, double x, double y, double z, double damage, double vx, double vz) {
  int i = kFirstShot;
  while (i <= kLastShot && Shots[i].Active != 0) ++i;
  if (i > kLastShot) return;
  const std::shared_ptr<ITVMesh>& model = ShotTemplates[templ];
  if (!model) throw ETVError("SpawnShot: shot template " + std::to_string(templ) + " was not loaded");
  TShotRecord& s = Shots[i];
  s.Mesh = model->Duplicate(kShotKey + std::to_string(i), -1);
  s.Mesh->SetPosition(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z - kShotOffsetZ));
  s.Mesh->Enable(-1);
  s.Mesh->SetFlagsA(0, -1, 1);
  s.Active = 1;
  s.VX = vx;
  s.VZ = vz;
  s.Damage = static_cast<std::int32_t>(rt::RoundHalfEven(damage));
}

void EnemyFire(std::int32_t n, double x, double y, double z, double v) {
  // Only an enemy slot names a shot model; any other caller fires shot model 1.
  const int templ = n >= 1 && n <= kEnemySlots ? Enemies[n].ShotModel + kEnemyShotTemplateBase : kDefaultShotTemplate;
  const double damage = rt::Random(kEnemyShotDamageDraw) + kEnemyShotDamageBase + MissionIndex;
  SpawnShot(static_cast<std::uint8_t>(templ), x, y, z, damage, kEnemyShotVX, kEnemyShotLateral * v);
  PlaySoundEffect(SoundItem::EnemyShot);
}

std::uint8_t NearestEnemy() {
  const TVVector ship = PlayerState.ShipMesh->GetPosition();
  double best = kNearestRange;
  std::uint8_t result = kNoEnemy;
  for (int i = 1; i <= kEnemySlots; ++i) {
    const TEnemyRecord& e = Enemies[i];
    if (e.Active == 0) continue;
    const TVVector body = e.Body->GetPosition();
    if (!(body.x > ship.x) || !(e.HP > 0)) continue;
    const double d = mf->MathLib->Distance2D(body.x, body.z, ship.x, ship.z);
    if (d < best) {
      best = d;
      result = static_cast<std::uint8_t>(i);
    }
  }
  return result;
}

void DestroyEnemy(std::int32_t n) {
  TEnemyRecord& e = Enemies[n];
  ITVLightEngine& lights = *mf->LightEngine;
  const TVVector body = e.Body->GetPosition();
  lights.SetLightPosition(lights.GetLight("boomlight"), body.x, body.y, body.z);
  ExplosionLight = kExplosionLightRange;

  EnemiesKilled += 1;
  e.HP = kWreckHP;
  e.Body->Enable(0);

  ITVParticleSystem& ps = *mf->Particles;
  for (int k : {3, 4, 5}) ps.EnableEmitter(EmitterOf(e, k), -1);
  for (int k : {6, 2}) ps.EnableEmitter(EmitterOf(e, k), 0);

  // The smoke trail scatters: two random vectors of components -1, 0 or 1, the first drawn
  // first, each drawn z, y, x.
  auto randomVector = [] {
    const float z = static_cast<float>(rt::Random(3) - 1);
    const float y = static_cast<float>(rt::Random(3) - 1);
    const float x = static_cast<float>(rt::Random(3) - 1);
    return mf->Globals->MakeVector(x, y, z);
  };
  const TVVector first = randomVector();
  const TVVector second = randomVector();
  const int trail = EmitterOf(e, 1);
  ps.SetEmitterFlag(trail, 0);
  ps.SetEmitterPower(trail, 10);
  ps.SetEmitterDirection(trail, -1, second, first);

  e.VX = kWreckDrift;
  AddCameraShake();
}

void AddCameraShake() { CameraShake += kShakePerExplosion; }

void SceneryAndTurrets() {
  const TVVector ship = PlayerState.ShipMesh->GetPosition();
  for (int i = 1; i <= kMapObjects; ++i) {
    const TMapObject& o = MapData.Objects[i];
    if (o.Used == 0) continue;
    ITVMesh& mesh = *SceneryMeshes[i];
    if (MapData.SpaceMap) {
      mesh.RotateX(static_cast<float>(FrameTime() * o.RotX), -1);
      mesh.RotateY(static_cast<float>(FrameTime() * o.RotY), -1);
      mesh.RotateZ(static_cast<float>(FrameTime() * o.RotZ), -1);
    }
    if (!BossMode && !TimeStop) {
      const TVVector p = mesh.GetPosition();
      mesh.SetPosition(static_cast<float>(p.x - FrameTime() * kScrollRate), p.y, p.z);
    }
    // Turrets fire whatever the specials and the boss fight do.
    if (mesh.GetName() != kTurretKey || TurretReload[i] > 0) continue;
    const TVVector at = mesh.GetPosition();
    if (!(mf->MathLib->Distance2D(at.x, at.z, ship.x, ship.z) < kTurretRange)) continue;
    const double damage = 2 * MissionIndex + 20;
    for (const TTurretShot& s : kTurretVolley)
      SpawnShot(s.templ, at.x, at.y + kTurretMuzzleUp, at.z + kTurretMuzzleSide, damage, s.vx, s.vz);
    TurretReload[i] = kTurretReloadTime;
    PlaySoundEffect(SoundItem::Cannon);
  }
  for (int i = 1; i <= kMapObjects; ++i)
    if (TurretReload[i] > 0) TurretReload[i] -= FrameTime() * kTurretReloadRate;
}

void GroundScroll() {
  if (MapData.SpaceMap || BossMode || TimeStop) return;
  const TVVector p = Landscape->GetPosition();
  Landscape->SetPosition(static_cast<float>(p.x - FrameTime() * kScrollRate), p.y, p.z);
}

void BeamDamage() {
  for (int n = 1; n <= kEnemySlots; ++n) {
    TEnemyRecord& e = Enemies[n];
    if (e.Active != 1 || !PlayerState.BeamMesh->IsEnabled()) continue;
    const double shipZ = PlayerState.ShipMesh->GetPosition().z;
    const double z = e.Body->GetPosition().z;
    if (shipZ - kBeamHalfWidth < z && z < shipZ + kBeamHalfWidth) e.HP -= FrameTime() * kBeamRate;
  }
}

void EnemyShotsPhase() {
  for (int i = kFirstShot; i <= kLastShot; ++i) {
    TShotRecord& s = Shots[i];
    if (s.Active == 0) continue;
    const TVVector p = s.Mesh->GetPosition();
    const double x = p.x + FrameTime() * s.VX;
    const double z = p.z + FrameTime() * s.VZ;
    s.Mesh->SetPosition(static_cast<float>(x), p.y, static_cast<float>(z));
    const TVVector at = s.Mesh->GetPosition();
    if (at.x < kShotExit) {
      RemoveShot(s);
      continue;
    }
    const TVVector ship = PlayerState.ShipMesh->GetPosition();
    const bool inBox = ship.x - kShipHitHalf < at.x && at.x < ship.x + kShipHitHalf &&
                       ship.z - kShipHitHalf < at.z && at.z < ship.z + kShipHitHalf;
    if (!inBox) continue;
    if (Invulnerable || PlayerState.ShieldMesh->IsEnabled()) continue;
    HitShip(s.Damage);
    RemoveShot(s);
  }
}

void PlayerBulletsPhase() {
  for (int i = 1; i <= kBulletSlots; ++i) {
    TPlayerBullet& b = PlayerState.Bullets[i];
    if (b.Active == 0) continue;
    ITVMesh& mesh = *b.Mesh;

    if (b.Kind == kHomingRocket) {
      const std::uint8_t target = NearestEnemy();
      if (target == kNoEnemy) {
        b.VZ = 0;
      } else {
        b.VZ = Enemies[target].Body->GetPosition().z >= mesh.GetPosition().z ? kHomingVZ : -kHomingVZ;
        mesh.RotateZ(static_cast<float>(b.VZ / kHomingTurn), -1);
      }
    }

    const TVVector p = mesh.GetPosition();
    mesh.SetPosition(static_cast<float>(p.x + FrameTime() * b.VX), p.y, static_cast<float>(p.z + FrameTime() * b.VZ));
    if (b.Kind == kGunBullet) mesh.RotateZ(static_cast<float>(FrameTime() * kGunSpin), -1);

    const TVVector at = mesh.GetPosition();
    if (IsRocket(b))
      mf->Particles->SetEmitterPosition(PlayerState.TrailEmitters[i],
                                        mf->Globals->MakeVector(static_cast<float>(at.x - kTrailBehind), at.y, at.z));
    if (at.x > kBulletExit) {
      RemoveBullet(i);
      continue;
    }

    ITVGlobals& g = *mf->Globals;
    const TVVector from = g.MakeVector(at.x + 5, at.y - 5, at.z);
    const TVVector toA = g.MakeVector(at.x + 10, at.y + 5.5f, at.z + 2);
    const TVVector toB = g.MakeVector(at.x + 10, at.y + 15.5f, at.z + 2);
    std::shared_ptr<ITVCollisionResult> hit = mf->Scene->RayCollision(from, toA, kMeshes, ITVScene::kSolidTest);
    if (!hit->HasHit()) hit = mf->Scene->RayCollision(from, toB, kActors, ITVScene::kSolidTest);
    if (!hit->HasHit()) continue;
    const int n = BulletTarget(*hit, from, toA);
    if (n != 0) BulletHit(i, n);
  }
}
