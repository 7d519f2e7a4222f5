#pragma once
// The seam between the engine core and the pixels. The core records each frame as a draw
// list; a renderer draws it at PresentFrame. Two implementations: gl (OpenGL 3.3 core in the
// game's SDL window) and null (draws nothing, keeps the last frames' draw lists for tests).
#include <cstdint>
#include <memory>
#include <vector>

#include "../core/DrawList.h"

namespace tvcore {

class EngineCore;

class Renderer {
public:
  virtual ~Renderer() = default;
  virtual const char* Name() const = 0;
  // Draws the frame in command order and shows it. Texture and font pictures are taken from
  // `core` (by index; the renderer keeps its own copies keyed by the pictures' generations).
  virtual void Present(const Frame& frame, EngineCore& core) = 0;
  // The texture of `index` was replaced or deleted (0: every texture).
  virtual void TextureChanged(int index) { (void)index; }
  // Reads the last presented frame in layout pixels, RGBA rows from the top; false when the
  // renderer keeps no pixels.
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    (void)rgba, (void)width, (void)height;
    return false;
  }
  // Makes the renderer's GL context current again (after another engine's context went away).
  virtual void MakeCurrent() {}
  // Antialiasing samples per pixel of the picture as the machine gave them (0: none); -1 for
  // a renderer without a picture, which takes any number asked for.
  virtual int Samples() const { return -1; }
  // The highest texture filter level (0..4) the machine gives in full.
  virtual int MaxTextureFilter() const { return 4; }
};

std::unique_ptr<Renderer> CreateNullRenderer();
// Raises ETVError when the window has no OpenGL 3.3 context to give.
std::unique_ptr<Renderer> CreateGLRenderer(SDL_Window* window, int width, int height, int samples);

}  // namespace tvcore
