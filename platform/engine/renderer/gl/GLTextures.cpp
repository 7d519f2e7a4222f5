/*
 * Keeps one GL texture per engine texture index and checks it against the texture's generation on
 * each Get, so a changed picture is uploaded again. Filtering is set when the level changes.
 * Mipmaps are made once, when a level of 2 or more first needs them, and the anisotropy limit is
 * asked once.
 */
#include "GLTextures.h"

#include <algorithm>
#include <cstring>

namespace tvcore {

GLTextures::~GLTextures() { Forget(0); }

GLuint GLTextures::Get(const TextureRegistry& textures, int index, int filterLevel) {
  const Texture* t = textures.Get(index);
  if (!t) return 0;
  // Levels outside 0..4 are clamped: -1 acts as point sampling, 7 as 16x anisotropy.
  const int level = std::clamp(filterLevel, 0, 4);
  auto it = entries_.find(index);
  if (it == entries_.end() || it->second.generation != t->generation) {
    // The stale entry is kept, and 0 is returned rather than the outdated copy.
    if (t->image.rgba.empty()) return 0;  // the picture went with an earlier renderer
    Upload(index, *t, level);
    // Inserting into the map may rehash it, so the iterator is looked up again.
    it = entries_.find(index);
  }
  Entry& e = it->second;
  if (e.filter != level) ApplyFilter(e, level);
  return e.id;
}

void GLTextures::Upload(int index, const Texture& t, int filterLevel) {
  Entry& e = entries_[index];
  if (e.id == 0) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.image.width, t.image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t.image.rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  e.generation = t.generation;
  e.width = t.image.width;
  e.height = t.image.height;
  // Only level 0 exists after the upload, so a mipmapped filter must generate the mipmaps again.
  e.mipmaps = false;
  ApplyFilter(e, std::clamp(filterLevel, 0, 4));
}

bool GLTextures::Read(int index, Image& out) const {
  auto it = entries_.find(index);
  if (it == entries_.end() || it->second.width <= 0 || it->second.height <= 0) return false;
  const Entry& e = it->second;
  std::vector<std::uint8_t> rows(std::size_t(e.width) * e.height * 4);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  out.width = e.width;
  out.height = e.height;
  out.rgba = std::move(rows);
  return true;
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
  // 0 means the extension is missing, and then the anisotropy parameter is never set.
  if (maxAnisotropy_ < 0) {
    maxAnisotropy_ = 0;
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
  }
  if (maxAnisotropy_ > 0) {
    // The wish is capped by the driver's limit: a limit of 8 gives level 4 8x.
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
