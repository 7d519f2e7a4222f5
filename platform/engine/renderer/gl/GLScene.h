#pragma once
// Draws the 3D steps of a frame with OpenGL. Lives as long as the GL renderer, inside its
// context. Owned by the 3D part of the engine.
#include <vector>

#include "../../core/SceneDraw.h"

namespace tvcore {

class EngineCore;
class GLTextures;

class GLScene {
public:
  GLScene();
  ~GLScene();
  // Called for each run of consecutive SceneCmds in frame order, with the frame's framebuffer
  // bound and the viewport covering the display. It may change any GL state: the 2D renderer
  // sets its own state again afterwards.
  void Draw(const std::vector<const SceneCmd*>& run, EngineCore& core, GLTextures& textures);
};

}  // namespace tvcore
