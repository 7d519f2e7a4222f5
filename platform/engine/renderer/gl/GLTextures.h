#pragma once
// GL copies of the engine's textures, made when a texture is loaded (the core then drops its
// pixels) or, for a texture loaded before this renderer existed, on first use; replaced when
// the texture's picture changes (its generation). Sampling follows the scene's texture
// filter level: 0 point, 1 bilinear, 2 trilinear (mipmaps), 3 and 4 trilinear with 4x and
// 16x anisotropy.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "../../core/Textures.h"

namespace tvcore {

class GLTextures {
public:
  ~GLTextures();
  // The GL texture of the engine texture `index`; 0 when the engine holds no such texture.
  GLuint Get(const TextureRegistry& textures, int index, int filterLevel);
  // Makes the GL copy of a texture now.
  void Upload(int index, const Texture& texture, int filterLevel);
  // Reads the picture of `index` back; false when there is no copy.
  bool Read(int index, Image& out) const;
  // Drops the copy of `index` (0: all).
  void Forget(int index);
  // Forgets every copy without GL calls (the context is gone).
  void Abandon() { entries_.clear(); }
  std::size_t Count() const { return entries_.size(); }

private:
  struct Entry {
    GLuint id = 0;
    std::uint64_t generation = 0;
    int width = 0, height = 0;
    int filter = -1;
    bool mipmaps = false;
  };
  void ApplyFilter(Entry& e, int level);
  float maxAnisotropy_ = -1;  // < 0: not asked yet; 0: not available
  std::unordered_map<int, Entry> entries_;
};

}  // namespace tvcore
