// The secondary weapons and the ship specials: firing the selected one (phase 22), ending the
// timed effects of shield, beam and specials (phase 23) and the number keys that select
// (start of phase 26). WeaponCooldowns is both the readiness of each weapon and the clock of
// its timed effect; phase 24 runs it down.
#include <algorithm>
#include <array>
#include <cstdint>

#include "ITVActor.h"
#include "ITVInputEngine.h"
#include "ITVMathLibrary.h"
#include "ITVMesh.h"
#include "Saturate.h"
#include "core/ScanCodes.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMissionPhases.h"
#include "uMissionState.h"
#include "uPlayerWeapon.h"
#include "uProfiles.h"
#include "uShipControl.h"
#include "uShots.h"

namespace {

constexpr int kNoSound = -1;

// ---- Secondary weapons 2..9 (upgrade items 6..13, cooldown entries 1..8) ----
enum class TSecondaryEffect : std::uint8_t { Shield, ShockWave, Beam, Blast, Rocket, HomingRocket };

struct TSecondaryWeapon {
  std::uint8_t weapon;
  TSecondaryEffect effect;
  double damage;  // rockets
  int sound;
  double cooldown;
};
// In the order in which the selection is tested: 9 down to 2.
constexpr std::array<TSecondaryWeapon, 8> kSecondaries{{
    {9, TSecondaryEffect::HomingRocket, 200, SoundItem::HomingRocket, 26},
    {8, TSecondaryEffect::Rocket, 200, SoundItem::Rocket, 16},
    {7, TSecondaryEffect::HomingRocket, 120, SoundItem::HomingRocket, 25},
    {6, TSecondaryEffect::Rocket, 120, SoundItem::Rocket, 14},
    {5, TSecondaryEffect::Blast, 0, kNoSound, 54},
    {4, TSecondaryEffect::Beam, 0, kNoSound, 44},
    {3, TSecondaryEffect::ShockWave, 0, kNoSound, 42},
    {2, TSecondaryEffect::Shield, 0, kNoSound, 60},
}};
constexpr int EntryOf(std::uint8_t weapon) { return weapon - 1; }

// Rockets leave the nose at 0.1 units per ms, straight ahead.
constexpr std::uint8_t kRocketKind = 1;
constexpr std::uint8_t kHomingKind = 2;
constexpr double kRocketVX = 0.1;
constexpr double kShockWaveRange = 500;
constexpr double kShockWaveDamage = 200;
constexpr double kBlastDamage = 100;
constexpr double kShockShake = 3;
constexpr double kBlastShake = 5;
constexpr double kBossShake = 3;

// ---- Ship specials, by ship type ----
struct TShipSpecial {
  std::int32_t ship;
  int entry;
  int sound;
  double cooldown;
};
// In the order in which the ship types are tested: 4, 1, 2, 3, 5.
constexpr std::array<TShipSpecial, 5> kSpecials{{
    {4, 12, kNoSound, 64},                 // annihilation
    {1, 9, SoundItem::SpecialBegin, 30},   // invulnerability
    {2, 10, kNoSound, 44},                 // time stop
    {3, 11, SoundItem::SpecialBegin, 40},  // cease-fire
    {5, 14, SoundItem::SpecialBegin, 35},  // repair
}};
// Annihilation: ordinary enemies are set to die in the next enemy phase; the boss loses this.
constexpr double kAnnihilatedHP = -60;
constexpr double kAnnihilationBossDamage = 60;
constexpr std::int32_t kFullLife = 100;

// ---- Ends of the timed effects: each ends once its entry has run below its bound ----
constexpr int kCeaseFireEntry = 11;
constexpr double kCeaseFireEnd = 23;
constexpr int kInvulnerableEntry = 9;
constexpr double kInvulnerableEnd = 26;
constexpr int kShieldEntry = 1;
constexpr double kShieldEnd = 45;
constexpr int kBeamEntry = 3;
constexpr double kBeamEnd = 38;
constexpr int kTimeStopEntry = 10;
constexpr double kTimeStopEnd = 35;

// ---- Selection keys, tested in this order (a later key wins) ----
struct TSelectKey {
  int scanCode;
  std::uint8_t selects;  // 0: the ship special
  int item;              // upgrade item needed; -1: none
};
constexpr std::array<TSelectKey, 9> kSelectKeys{{
    {DIK_1, 9, 13},
    {DIK_2, 8, 12},
    {DIK_3, 7, 11},
    {DIK_4, 6, 10},
    {DIK_5, 5, 9},
    {DIK_6, 4, 8},
    {DIK_7, 3, 7},
    {DIK_8, 2, 6},
    {DIK_0, 0, -1},
}};

constexpr int kFireJoystickButton = 1;

void Sound(int item) {
  if (item != kNoSound) PlaySoundEffect(static_cast<std::uint8_t>(item));
}

double DistanceToShip(const TEnemyRecord& e) {
  const TVVector ship = PlayerState.ShipMesh->GetPosition();
  const TVVector body = e.Body->GetPosition();
  return mf->MathLib->Distance2D(body.x, body.z, ship.x, ship.z);
}

// The area weapons take their hit points from every active enemy they reach; the boss's
// record is one of them, and the enemy phase turns the losses into deaths. BossHP may stand
// at the end of its range (a damage upgrade of any size), where a loss stops.
void ShockWave() {
  for (int n = 1; n <= kEnemySlots; ++n) {
    TEnemyRecord& e = Enemies[n];
    if (e.Active == 0 || !(DistanceToShip(e) < kShockWaveRange)) continue;
    e.HP -= kShockWaveDamage;
    CameraShake = kShockShake;
  }
  if (BossMode) {
    BossHP = rt::SaturateInt32(BossHP - static_cast<std::int64_t>(kShockWaveDamage));
    CameraShake = kBossShake;
  }
}

void Blast() {
  for (int n = 1; n <= kEnemySlots; ++n) {
    TEnemyRecord& e = Enemies[n];
    if (e.Active == 0) continue;
    e.HP -= kBlastDamage;
    CameraShake = kBlastShake;
  }
  if (BossMode) {
    BossHP = rt::SaturateInt32(BossHP - static_cast<std::int64_t>(kBlastDamage));
    CameraShake = kBossShake;
  }
}

void FireWeapon(const TSecondaryWeapon& w) {
  switch (w.effect) {
    case TSecondaryEffect::Shield: PlayerState.ShieldMesh->Enable(-1); break;
    case TSecondaryEffect::ShockWave: ShockWave(); break;
    case TSecondaryEffect::Beam: PlayerState.BeamMesh->Enable(-1); break;
    case TSecondaryEffect::Blast: Blast(); break;
    case TSecondaryEffect::Rocket:
      SpawnPlayerBullet(kRocketTemplate, kRocketKind, w.damage, kRocketVX, 0, 0, 0);
      break;
    case TSecondaryEffect::HomingRocket:
      SpawnPlayerBullet(kRocketTemplate, kHomingKind, w.damage, kRocketVX, 0, 0, 0);
      break;
  }
  Sound(w.sound);
  WeaponCooldowns[EntryOf(w.weapon)] = w.cooldown;
}

void Annihilation() {
  if (!BossMode) {
    for (int n = 1; n <= kEnemySlots; ++n) {
      TEnemyRecord& e = Enemies[n];
      if (e.Active != 0 && e.HP > kWreckHP) e.HP = kAnnihilatedHP;
    }
    return;
  }
  // Before the boss has spawned there is no boss to hit; the cooldown runs all the same.
  if (!BossIsHittable()) return;
  Enemies[BossEnemySlot].HP -= kAnnihilationBossDamage;
  CameraShake = kBossShake;
}

void Repair() {
  const std::int32_t t = std::min(kFullLife - PlayerState.Life, PlayerState.Armour);
  PlayerState.Life += t;
  PlayerState.Armour -= t;
}

void FireSpecial(const TShipSpecial& s) {
  switch (s.ship) {
    case 4: Annihilation(); break;
    case 1: Invulnerable = 1; break;
    case 2:
      TimeStop = 1;
      if (BossMode) BossActor->PauseAnimation();
      break;
    case 3: EnemyFireFrozen = 1; break;
    case 5: Repair(); break;
  }
  Sound(s.sound);
  WeaponCooldowns[s.entry] = s.cooldown;
}

bool Owns(int item) { return PilotProfiles.Upgrades(PilotSlot, item) > 0; }

}  // namespace

void FireSecondary() {
  const bool held =
      MouseBtn2 != 0 || mf->Input->IsKeyDown(DIK_RETURN) || JoystickButton(kFireJoystickButton);
  if (!held) return;
  if (SelectedSecondary == 0) {
    const std::int32_t ship = PilotProfiles.Ship(PilotSlot);
    for (const TShipSpecial& s : kSpecials)
      if (s.ship == ship && WeaponCooldowns[s.entry] == 0) FireSpecial(s);
    return;
  }
  for (const TSecondaryWeapon& w : kSecondaries)
    if (w.weapon == SelectedSecondary && WeaponCooldowns[EntryOf(w.weapon)] == 0) FireWeapon(w);
}

// Each effect is ended once its entry has fallen below the end of its span, so a frame long
// enough to carry the entry past the span in one step ends it all the same.
void EndTimedEffects() {
  if (WeaponCooldowns[kCeaseFireEntry] < kCeaseFireEnd && EnemyFireFrozen == 1) {
    EnemyFireFrozen = 0;
    PlaySoundEffect(SoundItem::SpecialEnd);
  }
  if (WeaponCooldowns[kInvulnerableEntry] < kInvulnerableEnd && Invulnerable == 1) {
    Invulnerable = 0;
    PlaySoundEffect(SoundItem::SpecialEnd);
  }
  if (WeaponCooldowns[kShieldEntry] < kShieldEnd && PlayerState.ShieldMesh->IsEnabled())
    PlayerState.ShieldMesh->Enable(0);
  if (WeaponCooldowns[kBeamEntry] < kBeamEnd && PlayerState.BeamMesh->IsEnabled()) PlayerState.BeamMesh->Enable(0);
  if (WeaponCooldowns[kTimeStopEntry] < kTimeStopEnd) {
    if (BossMode && TimeStop) BossActor->SetAnimationSpeed(1.0f);
    TimeStop = 0;
  }
}

void SelectSecondaryKeys() {
  for (const TSelectKey& k : kSelectKeys)
    if (mf->Input->IsKeyDown(k.scanCode) && (k.item < 0 || Owns(k.item))) SelectedSecondary = k.selects;
}
