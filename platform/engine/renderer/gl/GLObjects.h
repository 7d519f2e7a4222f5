#pragma once
// Small owners of GL objects. Each deletes its object when it goes, through the renderer's
// GLTrash: objects owned by core data (the GPU copy of a model, a terrain or a font) may go
// at any time, with any context current or none, so their names wait in the trash until the
// renderer empties it with its own context current; once the renderer is gone, the context
// took the objects with it and the names are dropped.
#include <epoxy/gl.h>

#include <memory>
#include <utility>
#include <vector>

namespace tvcore {

class GLTrash {
public:
  enum Kind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer };
  void Add(Kind kind, GLuint name) {
    if (alive_ && name) names_.emplace_back(kind, name);
  }
  // Deletes what waits; needs the renderer's context current.
  void Empty();
  // The context is gone: nothing is deleted any more.
  void Abandon() {
    alive_ = false;
    names_.clear();
  }

private:
  bool alive_ = true;
  std::vector<std::pair<Kind, GLuint>> names_;
};

template <GLTrash::Kind K>
class GLObject {
public:
  GLObject() = default;
  explicit GLObject(std::shared_ptr<GLTrash> trash) : trash_(std::move(trash)) { Generate(); }
  ~GLObject() { Release(); }
  GLObject(GLObject&& o) noexcept : trash_(std::move(o.trash_)), name_(std::exchange(o.name_, 0)) {}
  GLObject& operator=(GLObject&& o) noexcept {
    if (this != &o) {
      Release();
      trash_ = std::move(o.trash_);
      name_ = std::exchange(o.name_, 0);
    }
    return *this;
  }
  GLObject(const GLObject&) = delete;
  GLObject& operator=(const GLObject&) = delete;

  GLuint Name() const { return name_; }
  operator GLuint() const { return name_; }

private:
  void Generate() {
    switch (K) {
      case GLTrash::Buffer: glGenBuffers(1, &name_); break;
      case GLTrash::VertexArray: glGenVertexArrays(1, &name_); break;
      case GLTrash::Texture: glGenTextures(1, &name_); break;
      case GLTrash::Framebuffer: glGenFramebuffers(1, &name_); break;
      case GLTrash::Renderbuffer: glGenRenderbuffers(1, &name_); break;
    }
  }
  void Release() {
    if (name_ && trash_) trash_->Add(K, name_);
    name_ = 0;
  }
  std::shared_ptr<GLTrash> trash_;
  GLuint name_ = 0;
};

using GLBuffer = GLObject<GLTrash::Buffer>;
using GLVertexArray = GLObject<GLTrash::VertexArray>;
using GLTexture = GLObject<GLTrash::Texture>;
using GLFramebuffer = GLObject<GLTrash::Framebuffer>;
using GLRenderbuffer = GLObject<GLTrash::Renderbuffer>;

}  // namespace tvcore
