#pragma once
// GL copies of the engine's textures, made on first use and replaced when the texture's
// picture changes (its generation).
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

private:
  struct Entry {
    GLuint id = 0;
    std::uint64_t generation = 0;
  };
  std::unordered_map<int, Entry> entries_;
};

}  // namespace tvcore
