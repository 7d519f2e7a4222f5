#pragma once
// The enemies' shots and the reload timers of the map's turrets.
#include <cstdint>
#include <memory>

#include "RangeArray.h"

class ITVMesh;

struct TShotRecord {
  std::uint8_t Active = 0;  // 1 while the slot holds a shot
  double VX = 0;            // speed along x per ms, negative toward the player
  double VZ = 0;            // lateral speed per ms
  std::int32_t Damage = 0;  // rounded when the shot is made
  std::shared_ptr<ITVMesh> Mesh;  // key "gracz_naboj" + slot
};

// Slots 1..99 carry shots; the rest are never used.
extern rt::RangeArray<TShotRecord, 1, 200> Shots;

// Reload countdown of each placed map object (index as MapData.Objects); a turret may fire
// at 0 or less.
extern rt::RangeArray<double, 1, 1000> TurretReload;
