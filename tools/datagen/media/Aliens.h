#pragma once
// The fourteen alien ship models (enemy types alienship1 .. alienship14) and their shots.
#include "Model.h"

namespace datagen::media {

inline constexpr int kAlienShips = 14;

// Alien ship m (1..14): nose toward -Z, about 100 to 130 units across.
Mesh BuildAlien(int m);
// Colour (0xRRGGBB) of the shot of alien ship m.
unsigned ShotColour(int m);

}  // namespace datagen::media
