#pragma once
// Loads pictures as textures under text keys: DDS (uncompressed, DXT1/3/5), BMP, JPG.
#include <cstdint>
#include <memory>
#include <string>

#include "TVTypes.h"

class ITVTextureFactory {
public:
  // Loads `file` (a native path; a path with backslashes is resolved case-insensitively, a
  // relative one against the current directory) under `key` and returns the key's index.
  // Pixels of the colour key's colour (0xAARRGGBB; 0 = none) become transparent. Loading under
  // a key that is already held replaces its picture and keeps its index. A missing or
  // unreadable file raises ETVError. width/height/mipmaps are accepted and kept (-1 = as file).
  int LoadTexture(const std::string& file, const std::string& key, int width = -1, int height = -1,
                  std::uint32_t colourKey = 0, TVFlag mipmaps = -1);
  // Removes the texture and its key; 0 (a key never loaded) or an index already removed does
  // nothing.
  void DeleteTexture(int texture);
  // Removes every texture and key.
  void DeleteAllTextures();
  void SetFlagsA(TVFlag a, TVFlag b);
  void SetModeA(int mode);
};

std::shared_ptr<ITVTextureFactory> CoTVTextureFactory();
