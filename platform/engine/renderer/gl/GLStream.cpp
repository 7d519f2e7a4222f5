/*
 * Appends per-draw data to one streaming GL buffer, each piece aligned to its stride after the
 * previous one, and gives the buffer fresh storage when a piece would overrun it.
 */
#include "GLStream.h"

#include <cstring>

namespace tvcore {

GLStream::GLStream(std::size_t capacity) : capacity_(capacity) {
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
}

GLStream::~GLStream() { glDeleteBuffers(1, &buffer_); }

std::size_t GLStream::Push(const void* data, std::size_t bytes, std::size_t stride) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  if (stride == 0) stride = 1;
  // Rounds the end of the last piece up to a stride multiple: used_ 100 with stride 24 gives
  // offset 120, drawn from vertex 5.
  std::size_t offset = (used_ + stride - 1) / stride * stride;
  if (offset + bytes > capacity_) {
    while (bytes > capacity_) capacity_ *= 2;
    // Fresh storage: draws already issued keep reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    // The new storage holds nothing yet, so the piece goes at its start.
    offset = 0;
  }
  if (bytes > 0) {
    void* dst = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                                 GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (dst) {
      std::memcpy(dst, data, bytes);
      glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
      // Used when mapping fails.
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
    }
  }
  used_ = offset + bytes;
  return offset;
}

}  // namespace tvcore
