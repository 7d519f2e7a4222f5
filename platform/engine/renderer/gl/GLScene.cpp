#include "GLScene.h"

#include "../../core/EngineCore.h"
#include "GLTextures.h"
#include "SceneRendererGL.h"

namespace tvcore {

// The 3D renderer is made on first use, inside the renderer's context.
static std::unique_ptr<SceneRendererGL>& Renderer3D(GLScene* scene) {
  static std::unordered_map<GLScene*, std::unique_ptr<SceneRendererGL>> renderers;
  return renderers[scene];
}

GLScene::GLScene() = default;
GLScene::~GLScene() { Renderer3D(this).reset(); }

void GLScene::Draw(const std::vector<const SceneCmd*>& run, EngineCore& core, GLTextures& textures) {
  auto& r = Renderer3D(this);
  if (!r) r = std::make_unique<SceneRendererGL>();
  SceneRendererGL::Target target;
  GLint fbo = 0, vp[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
  glGetIntegerv(GL_VIEWPORT, vp);
  target.Framebuffer = static_cast<unsigned>(fbo);
  target.X = vp[0];
  target.Y = vp[1];
  target.Width = vp[2];
  target.Height = vp[3];
  r->SetTextureFilter(core.scene.textureFilter);
  r->Draw(run, target, [&](int index) { return static_cast<unsigned>(textures.Get(core, index)); });
}

}  // namespace tvcore
