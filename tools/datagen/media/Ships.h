#pragma once
// The five player ships, shared by the mission (models\ship<t>\fighter.tvm), the menu scene
// and the ship-selection carousel.
#include "Model.h"

namespace datagen::media {

inline constexpr int kShipTypes = 5;

// Ship type 1..5 (DELTA, SPECTRE, BLADE, THOR, TRINITY): nose toward -Z, about 480 units
// long; the exhaust nozzles sit where the game puts the exhaust emitters.
Mesh BuildShip(int type);
// The ship type's main colour (0xRRGGBB), for figures and markers.
unsigned ShipColour(int type);

}  // namespace datagen::media
