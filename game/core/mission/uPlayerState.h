#pragma once
// The player's side of a mission: the ship record PlayerState with the player's bullets, and
// the secondary weapons' cooldowns and selection.
#include <cstdint>
#include <memory>

#include "RangeArray.h"
#include "TVTypes.h"
#include "uMissionTypes.h"

class ITVMesh;

// One slot of the player's projectiles.
struct TPlayerBullet {
  std::uint8_t Active = 0;  // 0 free, 1 in flight
  double VX = 0;            // speed along x in units per ms, positive toward the enemies
  double VZ = 0;            // lateral speed in units per ms; homing rockets change it
  double Damage = 0;        // damage dealt on a hit, before the pilot's damage upgrade
  std::uint8_t Kind = 0;    // 0 gun bullet, 1 rocket, 2 homing rocket
  std::shared_ptr<ITVMesh> Mesh;  // a copy of a shot template, key "gracz_naboj" + slot
};

// The player's ship and weapons. Lives for the whole run: the engine references and emitter
// indexes are valid from the ship's creation until the mission scene is cleared; the numbers
// carry over between missions except those that the mission start sets.
// The player's bullet slots, 1 to kBulletSlots.
constexpr int kBulletSlots = 100;

struct TPlayerState {
  std::uint8_t WeaponLevel = 0;  // primary weapon level 1..10; selects the volley
  double SpeedFactor = 0;        // of the ship type; the speed limit is SpeedFactor + 2
  rt::RangeArray<TPlayerBullet, 1, kBulletSlots> Bullets{};  // slots 1..99 carry bullets
  // The trail emitter of the rocket in the bullet slot of the same index.
  rt::RangeArray<std::int32_t, 1, 100> TrailEmitters{};
  TVColourRecord TrailColour{};  // handed to every trail emitter
  std::int32_t Life = 0;         // 0..100; the mission ends at 0
  std::int32_t Armour = 0;       // 0..100; takes hits before life
  std::shared_ptr<ITVMesh> ShieldMesh;  // shown by secondary weapon 2
  std::shared_ptr<ITVMesh> BeamMesh;    // shown by secondary weapon 4
  double ShieldFrame = 0;   // animation frame of the shield textures
  double FireCooldown = 0;  // primary weapon; firing needs exactly 0
  double Heat = 0;          // primary weapon, 0..100; firing needs less than 98
  double Roll = 0;          // roll of the ship in degrees
  std::shared_ptr<ITVMesh> ShipMesh;  // key "Statek_TVM"
  rt::RangeArray<TParticleEmitter, 1, 2> ExhaustEmitters{};
  // Damage emitters: 1 and 2 smoke, 3 fire; switched on below life 65, 50 and 30.
  rt::RangeArray<TParticleEmitter, 1, 3> SmokeEmitters{};
};
extern TPlayerState PlayerState;

// Cooldown of each secondary weapon and ship special in units of 1250 ms, 0 = ready:
// entries 1..8 the weapons 2..9, 9..12 the specials of ship types 1..4, 14 the special of
// ship type 5; entry 0 is held at 100 without upgrade item 5, entry 13 is unused.
extern rt::RangeArray<double, 0, 14> WeaponCooldowns;
// The selected secondary weapon: 0 the ship's special, 2..9 that weapon (1 is never selected).
extern std::uint8_t SelectedSecondary;
