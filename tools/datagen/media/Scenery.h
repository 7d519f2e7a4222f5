#pragma once
// Scenery models of the map folders (models\<map>\obiekty\*.tvm) and the turret.
#include <string>
#include <vector>

#include "Model.h"

namespace datagen::media {

struct SceneryModel {
  std::string file;  // file name in obiekty\ as lista.dat lists it
  Mesh mesh;
};

// The scenery of a map folder: its models in lista.dat order. Maps on the ground list the
// turret as "flaga.tvm" (its model is stored as "!cannon.tvm"); space maps have no turret.
std::vector<SceneryModel> SceneryOf(const std::string& mapFolder);
// The turret: a base on the ground and a red head with three barrels pointing down the flight
// axis toward -X, where the player comes from.
Mesh Turret();

}  // namespace datagen::media
