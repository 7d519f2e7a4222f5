/*
 * Deletes each queued GL name with the delete call for its kind, one at a time, then empties the
 * queue.
 */
#include "GLObjects.h"

namespace tvcore {

void GLTrash::Empty() {
  for (const auto& [kind, name] : names_) {
    switch (kind) {
      case Buffer: glDeleteBuffers(1, &name); break;
      case VertexArray: glDeleteVertexArrays(1, &name); break;
      case Texture: glDeleteTextures(1, &name); break;
      case Framebuffer: glDeleteFramebuffers(1, &name); break;
      case Renderbuffer: glDeleteRenderbuffers(1, &name); break;
    }
  }
  names_.clear();
}

}  // namespace tvcore
