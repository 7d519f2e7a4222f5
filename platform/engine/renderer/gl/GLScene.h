#pragma once
// Draws the 3D steps of a frame with OpenGL. Lives as long as the GL renderer, inside its
// context.
#include <functional>
#include <memory>
#include <vector>

#include "../../core/SceneDraw.h"

namespace tvcore {

class GLPassTimer;
class GLTextures;
class GLTrash;
class SceneRendererGL;
struct CoreView;

class GLScene {
public:
  // GPU copies that core data owns go through `trash` when the data goes; `timer` is the
  // renderer's pass timer.
  GLScene(std::shared_ptr<GLTrash> trash, GLPassTimer& timer);
  ~GLScene();
  // Before a frame's steps: the render surfaces whose glow the frame adds to the picture
  // (the others are neither drawn into nor blurred: nothing would show it).
  void BeginFrame(std::vector<int> shownGlows);
  // Called for each run of consecutive SceneCmds in frame order, with the frame's framebuffer
  // bound and the viewport covering the display. It may change any GL state: the 2D renderer
  // sets its own state again afterwards.
  // `beforeStep`: see SceneRendererGL::Draw.
  void Draw(const std::vector<const SceneCmd*>& run, const CoreView& core, GLTextures& textures,
            bool afterClear = false, const std::function<void(const SceneCmd&)>& beforeStep = {});
  // Finishes what the runs drawn so far left waiting (see SceneRendererGL::EndOf3D); called
  // before anything else is drawn into the frame and at the frame's end.
  // True when it drew (the 2D state is then to be set again).
  bool EndOf3D();

private:
  std::shared_ptr<GLTrash> trash_;
  GLPassTimer& timer_;
  std::unique_ptr<SceneRendererGL> renderer_;  // made on first use
};

}  // namespace tvcore
