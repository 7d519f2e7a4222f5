#pragma once
// Draws the 3D steps of a frame with OpenGL. Lives as long as the GL renderer, inside its
// context.
#include <memory>
#include <vector>

#include "../../core/SceneDraw.h"

namespace tvcore {

class GLTextures;
class GLTrash;
class SceneRendererGL;
struct CoreView;

class GLScene {
public:
  // GPU copies that core data owns go through `trash` when the data goes.
  explicit GLScene(std::shared_ptr<GLTrash> trash);
  ~GLScene();
  // Before a frame's steps: the render surfaces whose glow the frame adds to the picture
  // (the others are neither drawn into nor blurred: nothing would show it).
  void BeginFrame(std::vector<int> shownGlows);
  // Called for each run of consecutive SceneCmds in frame order, with the frame's framebuffer
  // bound and the viewport covering the display. It may change any GL state: the 2D renderer
  // sets its own state again afterwards.
  void Draw(const std::vector<const SceneCmd*>& run, const CoreView& core, GLTextures& textures,
            bool afterClear = false);

private:
  std::shared_ptr<GLTrash> trash_;
  std::unique_ptr<SceneRendererGL> renderer_;  // made on first use
};

}  // namespace tvcore
