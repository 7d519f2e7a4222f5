#pragma once
// The enemy table of a running mission: twenty slots reused from enemy to enemy and from
// mission to mission. The boss, once spawned, takes a slot as well (BossEnemySlot).
#include <cstdint>
#include <memory>

#include "RangeArray.h"
#include "TVTypes.h"

class ITVActor;
class ITVMesh;

// One particle emitter of an enemy, with the colour it was given at creation.
struct TEnemyEmitter {
  std::int32_t Handle = 0;
  TVColourRecord Colour{};
};

// Hit points of an enemy that has exploded and whose wreck still drifts.
constexpr double kWreckHP = -5000;

struct TEnemyRecord {
  std::uint8_t Active = 0;  // 1 while the slot holds an enemy
  std::uint8_t Type = 0;    // enemy type 1..EnemyTypeCount, 19 the boss; factor of the kill points
  double FireTimer = 0;     // countdown to the next shot, in units of 100 ms
  std::shared_ptr<ITVMesh> Body;       // a copy of the type's template
  std::uint8_t PowerupKind = 0;        // kind 1..3 of the powerup the enemy may drop
  std::shared_ptr<ITVActor> Powerup;   // hidden copy of that powerup's template
  std::uint8_t PowerupDropped = 0;     // 1 once the powerup is dropped and shown
  std::int32_t ShotModel = 0;          // 1..14; its template is ShotTemplates[ShotModel + 10]
  double X = 0;   // position on the flight axis
  double Z = 0;   // lateral position
  double VX = 0;  // x := x - dt * VX
  double VZ = 0;  // z := z - dt * VZ
  std::uint8_t Spins = 0;     // 1 when the body turns continuously
  std::int32_t SpinRate = 0;  // the body turns by dt * SpinRate / 100 degrees a frame
  double HP = 0;              // hit points; kWreckHP after the explosion
  double BurnRate = 0;        // hit points lost per ms after hits
  // 1 smoke trail, 2 fire, 3 explosion smoke, 4 explosion fire, 5 explosion particles,
  // 6 engine glow, 7..9 the pickup flash (rings, pale red, pale blue).
  rt::RangeArray<TEnemyEmitter, 1, 9> Emitters{};
};

// The enemy slots, 1 to kEnemySlots; the boss takes one of them in its fight.
constexpr int kEnemySlots = 20;
extern rt::RangeArray<TEnemyRecord, 1, kEnemySlots> Enemies;
