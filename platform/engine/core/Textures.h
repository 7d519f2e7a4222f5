#pragma once
// Textures held by the engine under text keys (see KeyRegistry for the key rules).
#include <cstdint>
#include <string>

#include "Image.h"
#include "KeyRegistry.h"

namespace tvcore {

struct Texture {
  Image image;               // RGBA, colour key already applied
  std::string file;          // the file it was loaded from
  std::uint64_t generation;  // changes whenever the key's picture is replaced
};

using TextureRegistry = KeyRegistry<Texture>;

// A fresh generation number (process-wide, never repeats).
std::uint64_t NextGeneration();

}  // namespace tvcore
