#pragma once
// The map of a mission: the placed scenery objects read from models\<map>\map.dat, the scenery
// templates listed in obiekty\lista.dat with their visible instances, the number of enemy
// types of ships.dat and the terrain.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "RangeArray.h"
#include "ShortString.h"

class ITVLandscape;
class ITVMesh;

// One placed scenery object. Stored as 96 bytes: 32 reserved, Type at 32, Used at 36,
// 3 padding, then Scale, X, Y, Z, RotX, RotY, RotZ as 64-bit floats from 40.
struct TMapObject {
  std::int32_t Type = 0;  // 1-based scenery template (line of lista.dat)
  // Non-zero: the object is placed. In memory also the placed flag of the running mission,
  // which leaving a mission clears.
  std::uint8_t Used = 0;
  double Scale = 0;  // the instance is scaled by Scale - 0.1
  double X = 0;
  double Y = 0;  // the instance stands 0.8 higher
  double Z = 0;
  // Rotation in degrees; on a space map replaced in memory by spin rates in degrees per ms.
  double RotX = 0;
  double RotY = 0;
  double RotZ = 0;
};

// The map record. Stored little-endian as exactly FileSize bytes: SpaceMap at 0, Music
// (length byte and 42 characters) at 1, ObjectTypeCount at 44, 8 reserved bytes at 48, then
// the objects, object i at 56 + 96 (i - 1).
// The placed objects of a map, 1 to kMapObjects.
constexpr int kMapObjects = 1000;

struct TMapData {
  static constexpr std::size_t FileSize = 96056;
  static constexpr std::size_t ObjectSize = 96;
  static constexpr std::size_t ObjectsAt = 56;

  std::uint8_t SpaceMap = 0;           // non-zero: no terrain, no ground; placed objects spin
  rt::ShortString<42> Music{};         // file name of the mission music in music\ .
  std::int32_t ObjectTypeCount = 0;    // not used after loading
  rt::RangeArray<TMapObject, 1, kMapObjects> Objects{};
};

// The map of the current (or last) mission; stays in memory after the mission.
extern TMapData MapData;
// Hidden templates, one per line of lista.dat (key: the model file name).
extern rt::RangeArray<std::shared_ptr<ITVMesh>, 1, 50> SceneryTemplates;
// Visible instances: element i belongs to MapData.Objects[i] and carries its template's key.
extern rt::RangeArray<std::shared_ptr<ITVMesh>, 1, kMapObjects> SceneryMeshes;
// Number of enemy types of the map (the low byte of ships.dat's count).
extern std::int32_t EnemyTypeCount;
// The terrain of a non-space map, key "name"; keeps the last one on a space map.
extern std::shared_ptr<ITVLandscape> Landscape;
// The key of the ground texture that BuildLandscape loaded for the running mission ("ground_"
// + the map folder), empty when none is loaded. LeaveMission deletes that texture: by then
// the mission record may already name the next mission's map.
extern std::string GroundTextureKey;
