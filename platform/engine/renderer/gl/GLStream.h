#pragma once
// Vertex data that changes every draw (2D quads, particles, sky faces, per-object placements)
// goes through one buffer per renderer (1 MB, grown when a single piece is larger). Each piece
// is written after the previous one through an unsynchronised map, so the driver never waits
// for earlier draws that still read the buffer; when the buffer is full it gets fresh storage,
// and the old storage lives on in the driver until the draws that use it are done.
#include <epoxy/gl.h>

#include <cstddef>

namespace tvcore {

class GLStream {
public:
  explicit GLStream(std::size_t capacity = std::size_t(1) << 20);
  ~GLStream();
  GLStream(const GLStream&) = delete;
  GLStream& operator=(const GLStream&) = delete;

  // Copies `bytes` bytes into the buffer at an offset that is a multiple of `stride`, so
  // that the piece can be drawn from vertex (or instance) offset / stride. Leaves the buffer
  // bound to GL_ARRAY_BUFFER and returns the offset in bytes.
  std::size_t Push(const void* data, std::size_t bytes, std::size_t stride);
  GLuint Buffer() const { return buffer_; }

private:
  GLuint buffer_ = 0;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
};

}  // namespace tvcore
