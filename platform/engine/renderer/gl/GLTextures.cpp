#include "GLTextures.h"

#include <algorithm>

#include "../../core/EngineCore.h"

namespace tvcore {

GLTextures::~GLTextures() { Forget(0); }

GLuint GLTextures::Get(EngineCore& core, int index) {
  const Texture* t = core.textures.Get(index);
  if (!t) return 0;
  Entry& e = entries_[index];
  int level = std::clamp(core.scene.textureFilter, 0, 4);
  if (e.id != 0 && e.generation == t->generation) {
    if (e.filter != level) ApplyFilter(e, level);
    return e.id;
  }
  if (e.id == 0) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->image.width, t->image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t->image.rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  e.generation = t->generation;
  e.mipmaps = false;
  ApplyFilter(e, level);
  return e.id;
}

void GLTextures::ApplyFilter(Entry& e, int level) {
  glBindTexture(GL_TEXTURE_2D, e.id);
  bool mip = level >= 2;
  if (mip && !e.mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    e.mipmaps = true;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, level == 0 ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  level == 0 ? GL_NEAREST : (mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
  if (maxAnisotropy_ < 0) {
    maxAnisotropy_ = 0;
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
  }
  if (maxAnisotropy_ > 0) {
    float want = level == 3 ? 4.0f : level == 4 ? 16.0f : 1.0f;
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(want, maxAnisotropy_));
  }
  e.filter = level;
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
