// The player's primary weapon: the volley of each weapon level, and the routine that puts one
// bullet or rocket into the world (the secondary weapons fire their rockets through it too).
// Moving, steering, hitting and freeing the bullets belongs to the bullet phase of the frame.
#include "uPlayerWeapon.h"

#include <array>
#include <string>

#include "ITVMesh.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMissionState.h"
#include "uSoundItems.h"

namespace {

// One bullet of a volley.
struct TVolleyBullet {
  std::uint8_t templ;  // ShotTemplates 1..4: the levels of the pilot's gun model
  double damage;
  double vx, vz;  // units per ms
  double dx, dz;  // start offset from the ship's nose
};

// The volleys of weapon levels 1..10, fired in row order. Levels 6 and 7 are lopsided on
// purpose: the bullet on the -z side carries most of the damage.
constexpr std::array<TVolleyBullet, 29> kVolleyRows{{
    {1, 15, 0.5, 0, 0, 0},  // level 1
    {2, 20, 0.5, 0, 0, 0},  // level 2
    {3, 25, 0.5, 0, 0, 0},  // level 3
    {4, 30, 0.5, 0, 0, 0},  // level 4
    {1, 18, 0.5, 0, 0, -5},  // level 5
    {1, 18, 0.5, 0, 0, 5},
    {2, 4, 0.5, 0, 5, 0},  // level 6
    {1, 30, 0.5, 0, 0, -10},
    {1, 4, 0.5, 0, 0, 10},
    {3, 5, 0.5, 0, 5, 0},  // level 7
    {2, 35, 0.5, 0, 0, -20},
    {2, 5, 0.5, 0, 0, 20},
    {2, 20, 0.5, 0, 5, -8},  // level 8
    {2, 20, 0.5, 0, 5, 8},
    {1, 4, 0.5, -0.02, -5, -35},
    {1, 4, 0.5, 0.02, -5, 35},
    {3, 20, 0.5, 0, 5, -8},  // level 9
    {3, 20, 0.5, 0, 5, 8},
    {2, 5, 0.5, -0.02, -5, -35},
    {2, 5, 0.5, 0.02, -5, 35},
    {1, 4, 0.4, -0.04, -5, -50},
    {1, 4, 0.4, 0.04, -5, 50},
    {3, 30, 0.55, 0, 5, 0},  // level 10
    {2, 10, 0.5, -0.02, 0, -10},
    {2, 10, 0.5, 0.02, 0, 10},
    {1, 4, 0.4, -0.04, -5, -15},
    {1, 4, 0.4, 0.04, -5, 15},
    {1, 3, 0.3, -0.05, -7, -25},
    {1, 3, 0.3, 0.05, -7, 25},
}};
// Where each level's rows start in kVolleyRows; level L has rows [kVolleyStart[L-1], kVolleyStart[L]).
constexpr std::array<std::size_t, 11> kVolleyStart{0, 1, 2, 3, 4, 6, 9, 12, 16, 22, 29};

constexpr std::uint8_t kGunBullet = 0;
constexpr int kFirstSlot = 1;
constexpr int kNoFreeSlot = 100;  // the last slot is never used
constexpr double kNoseAhead = 50;

}  // namespace

void SpawnPlayerBullet(std::uint8_t templ, std::uint8_t kind, double damage, double vx, double vz, double dx,
                       double dz) {
  int i = kFirstSlot;
  while (i < kNoFreeSlot && PlayerState.Bullets[i].Active != 0) ++i;
  if (i == kNoFreeSlot) return;

  const std::shared_ptr<ITVMesh>& model = ShotTemplates[templ];
  if (!model) throw ETVError("SpawnPlayerBullet: shot template " + std::to_string(templ) + " was not loaded");
  TPlayerBullet& bullet = PlayerState.Bullets[i];
  bullet.Mesh = model->Duplicate("gracz_naboj" + std::to_string(i), -1);
  const TVVector ship = PlayerState.ShipMesh->GetPosition();
  bullet.Mesh->SetPosition(static_cast<float>(ship.x + kNoseAhead + dx), ship.y, static_cast<float>(ship.z + dz));
  bullet.Mesh->Enable(-1);
  bullet.Mesh->SetFlagsA(0, -1, 3);
  bullet.Active = 1;
  bullet.VX = vx;
  bullet.VZ = vz;
  bullet.Damage = damage;
  bullet.Kind = kind;

  if (templ != kRocketTemplate) return;  // gun bullets leave the slot's trail entry alone
  ITVParticleSystem& ps = *mf->Particles;
  ITVGlobals& g = *mf->Globals;
  const int e = ps.CreateEmitter(0, 20);
  PlayerState.TrailEmitters[i] = e;
  PlayerState.TrailColour = g.MakeColourRecord(0.5f, 0.4f, 0.4f, 0.1f);
  ps.SetEmitterRates(e, 100, 0.03f);
  ps.SetEmitterPower(e, 3);
  ps.SetEmitterMode(e, 2);
  ps.SetEmitterColour(e, PlayerState.TrailColour);
  ps.SetEmitterVector(e, g.MakeEmitterVector(2, 2, 2));
  ps.SetEmitterDirection(e, -1, g.MakeVector(1, 0, 0), g.MakeVector(1, 0, 0));
  ps.SetEmitterTexture(e, g.GetTexture("fireparticle"), 1, -1, 5, 5, 5);
  ps.SetEmitterDrift(e, -1, g.MakeVector(-1, 0, 0));
  ps.SetEmitterFlag(e, -1);
  ps.EnableEmitter(e, -1);
  ps.SetEmitterPosition(e, bullet.Mesh->GetPosition());
}

void PlayerFire() {
  PlaySoundEffect(SoundItem::Shot);  // once per volley, also when no slot is free
  const int level = PlayerState.WeaponLevel;
  if (level >= 1 && level <= 10) {
    for (std::size_t r = kVolleyStart[level - 1]; r < kVolleyStart[level]; ++r) {
      const TVolleyBullet& b = kVolleyRows[r];
      SpawnPlayerBullet(b.templ, kGunBullet, b.damage, b.vx, b.vz, b.dx, b.dz);
    }
  }
  PlayerState.FireCooldown = 7 * level + 30;
  // The heat of a volley is proportional to the frame time it is fired in.
  PlayerState.Heat += mf->Engine->GetFrameTime() * (2.0 * level / 100 + 0.1);
}
