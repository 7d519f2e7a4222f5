#pragma once
// The seam between the engine core and the pixels. The core records each frame as a draw
// list; a renderer draws it at PresentFrame. Two implementations: gl (OpenGL 3.3 core in the
// game's SDL window) and null (draws nothing, keeps the last frames' draw lists for tests).
// Which one an engine gets is chosen by the engine's display set-up (ITVEngine), not by the
// core.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../core/DrawList.h"
#include "../core/Fonts.h"
#include "../core/Textures.h"

namespace tvcore {

// What a renderer reads of the core: the textures and fonts under their indices and the
// scene's texture filter level. The renderer changes nothing there; it keeps its GPU copies
// in its own tables or in the GPU slots of the core's data.
struct CoreView {
  const TextureRegistry& Textures;
  const FontRegistry& Fonts;
  int TextureFilter = 1;
};

class Renderer {
public:
  virtual ~Renderer() = default;
  virtual const char* Name() const = 0;
  // Draws the frame in command order and shows it.
  virtual void Present(const Frame& frame, const CoreView& core) = 0;
  // A texture was loaded or replaced under `index`. A renderer that keeps its own copy of the
  // picture makes it now and returns true: the core then lets its own pixels go.
  virtual bool TextureLoaded(int index, const Texture& texture) {
    (void)index, (void)texture;
    return false;
  }
  // The texture of `index` was deleted (0: every texture).
  virtual void TextureDeleted(int index) { (void)index; }
  // The picture of a texture the renderer took, for a core that must give it to another
  // renderer; false when the renderer holds no such picture.
  virtual bool ReadTexture(int index, Image& out) {
    (void)index, (void)out;
    return false;
  }
  // Reads the last presented frame in layout pixels, RGBA rows from the top; false when the
  // renderer keeps no pixels.
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    (void)rgba, (void)width, (void)height;
    return false;
  }
  // Makes the renderer's GL context current again (after another engine's context went away).
  virtual void MakeCurrent() {}

  // Milliseconds spent in each pass of the frames drawn while pass timing was on, in the
  // order the passes come in a frame; empty when the renderer does not time passes. Each
  // pass is split by the kind of thing it drew, with the draw calls, triangles, samples that
  // passed the depth test and pixels shaded (fragment program runs; 0 where the driver does
  // not count them) of each kind.
  struct KindTime {
    std::string Kind;
    double Ms = 0;
    std::uint64_t Draws = 0, Triangles = 0, Samples = 0, Shaded = 0;
  };
  struct PassTime {
    std::string Name;
    double Ms = 0;
    long Frames = 0;  // frames in which the pass ran
    std::uint64_t Draws = 0, Triangles = 0, Samples = 0, Shaded = 0;
    std::vector<KindTime> Kinds;
  };
  virtual std::vector<PassTime> PassTimes() const { return {}; }
  virtual void ResetPassTimes() {}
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
