/*
 * Thin front for SceneRendererGL, which it creates on first use. For each run it takes the
 * currently bound draw framebuffer and viewport as the target and passes on the texture filter.
 * Engine texture indices are resolved to GL names through GLTextures.
 */
#include "GLScene.h"

#include "../Renderer.h"
#include "GLObjects.h"
#include "GLTextures.h"
#include "SceneRendererGL.h"

namespace tvcore {

GLScene::GLScene(std::shared_ptr<GLTrash> trash, GLPassTimer& timer) : trash_(std::move(trash)), timer_(timer) {}
GLScene::~GLScene() = default;

void GLScene::BeginFrame(std::vector<int> shownGlows) {
  if (!renderer_) renderer_ = std::make_unique<SceneRendererGL>(trash_, timer_);
  renderer_->BeginFrame(std::move(shownGlows));
}

// False when no renderer exists yet, since nothing can be waiting.
bool GLScene::EndOf3D() { return renderer_ && renderer_->EndOf3D(); }

void GLScene::Draw(const std::vector<const SceneCmd*>& run, const CoreView& core, GLTextures& textures,
                   bool afterClear, const std::function<void(const SceneCmd&)>& beforeStep) {
  if (!renderer_) renderer_ = std::make_unique<SceneRendererGL>(trash_, timer_);
  SceneRendererGL::Target target;
  GLint fbo = 0, vp[4] = {0, 0, 0, 0};
  // The target is whatever the caller left bound, so the renderer can bind it again after drawing
  // into its own surfaces.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
  glGetIntegerv(GL_VIEWPORT, vp);
  target.Framebuffer = static_cast<unsigned>(fbo);
  target.X = vp[0];
  target.Y = vp[1];
  target.Width = vp[2];
  target.Height = vp[3];
  renderer_->SetTextureFilter(core.TextureFilter);
  renderer_->Draw(
      run, target,
      [&](int index) { return static_cast<unsigned>(textures.Get(core.Textures, index, core.TextureFilter)); },
      afterClear, beforeStep);
}

}  // namespace tvcore
