#include "GLTextures.h"

#include "../../core/EngineCore.h"

namespace tvcore {

GLTextures::~GLTextures() { Forget(0); }

GLuint GLTextures::Get(EngineCore& core, int index) {
  const Texture* t = core.textures.Get(index);
  if (!t) return 0;
  Entry& e = entries_[index];
  if (e.id != 0 && e.generation == t->generation) return e.id;
  if (e.id == 0) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->image.width, t->image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t->image.rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  e.generation = t->generation;
  return e.id;
}

void GLTextures::Forget(int index) {
  if (index == 0) {
    for (auto& [i, e] : entries_)
      if (e.id) glDeleteTextures(1, &e.id);
    entries_.clear();
    return;
  }
  auto it = entries_.find(index);
  if (it == entries_.end()) return;
  if (it->second.id) glDeleteTextures(1, &it->second.id);
  entries_.erase(it);
}

}  // namespace tvcore
