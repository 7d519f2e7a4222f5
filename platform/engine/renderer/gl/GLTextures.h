#pragma once
// GL copies of the engine's textures, made on first use and replaced when the texture's
// picture changes (its generation). Sampling follows the scene's texture filter level:
// 0 point, 1 bilinear, 2 trilinear (mipmaps), 3 and 4 trilinear with 4x and 16x anisotropy.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

namespace tvcore {

class EngineCore;

class GLTextures {
public:
  ~GLTextures();
  // The GL texture of the engine texture `index`; 0 when the engine holds no such texture.
  GLuint Get(EngineCore& core, int index);
  // Drops the copy of `index` (0: all).
  void Forget(int index);
  // Forgets every copy without GL calls (the context is gone).
  void Abandon() { entries_.clear(); }

private:
  struct Entry {
    GLuint id = 0;
    std::uint64_t generation = 0;
    int filter = -1;
    bool mipmaps = false;
  };
  void ApplyFilter(Entry& e, int level);
  float maxAnisotropy_ = -1;  // < 0: not asked yet; 0: not available
  std::unordered_map<int, Entry> entries_;
};

}  // namespace tvcore
