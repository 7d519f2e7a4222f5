#pragma once
// Draws the 3D scene steps of a frame (meshes, actors, landscapes, sky, particles, render
// surfaces and the glow, the shadow pass) with OpenGL 3.3 core. Used by the gl renderer
// for every SceneCmd of the frame, in order; needs the renderer's context current.
#include <functional>
#include <memory>
#include <vector>

#include "../../core/SceneCommands.h"

namespace tvcore {

class GLPassTimer;
class GLTrash;

class SceneRendererGL {
public:
  // The GPU copies of models and terrains live in the data's GPU slots and go through
  // `trash` when the data goes. `timer` is the renderer's pass timer, told what each draw
  // draws.
  SceneRendererGL(std::shared_ptr<GLTrash> trash, GLPassTimer& timer);
  ~SceneRendererGL();
  SceneRendererGL(const SceneRendererGL&) = delete;
  SceneRendererGL& operator=(const SceneRendererGL&) = delete;

  // Where the frame is drawn: a framebuffer (0: the window's) and its viewport.
  struct Target {
    unsigned Framebuffer = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
  };
  // The GL texture of an engine texture index; 0 when the index names no texture.
  using TextureLookup = std::function<unsigned(int index)>;

  // Draws consecutive steps of the frame, in order; copies of one model that follow one
  // another go in one call. `afterClear`: nothing has been drawn into the frame since it was
  // cleared. The GL state the 2D drawing relies on is restored afterwards: no depth test,
  // alpha blending, no program or vertex array bound, texture unit 0 active.
  // `beforeStep`, when given, is called with each step (the first of objects drawn together)
  // just before it is drawn: the pass timer's place to change passes without parting the run.
  void Draw(const std::vector<const SceneCmd*>& run, const Target& frame, const TextureLookup& textures,
            bool afterClear = false, const std::function<void(const SceneCmd&)>& beforeStep = {});
  // Finishes what the steps drawn so far left waiting: particles drawn at a lower resolution
  // are added to their target by the step after them when that is the glow added over the
  // same target (one pass for both). Called before anything else draws into the frame, and at
  // the frame's end; true when it drew.
  bool EndOf3D();
  // The texture filter level (0..4) the texture store applies: the 3D textures tile with
  // the same filtering.
  void SetTextureFilter(int level);
  // The half size, along each axis, of the sky box drawn around the eye: the sky's scale in
  // units of four near distances (at least 10), kept inside the far plane.
  static glm::vec3 SkyHalfSize(const SkyStep& sky, const ViewSetup& view);
  // Before a frame: the render surfaces whose glow the frame adds to the picture. Steps into
  // the other surfaces and their glow updates are skipped, since nothing would show them.
  void BeginFrame(std::vector<int> shownGlows);

private:
  static const ViewSetup& ViewOf(const ViewSetup* view);
  void DrawObjects(const std::vector<const DrawObjectStep*>& steps, const ViewSetup* view, const Target& frame,
                   const TextureLookup& textures);
  void DrawStep(const SceneCmd& cmd, const Target& frame, const TextureLookup& textures);
  struct Impl;
  std::unique_ptr<Impl> P;
};

}  // namespace tvcore
