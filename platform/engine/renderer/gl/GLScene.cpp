#include "GLScene.h"

namespace tvcore {

GLScene::GLScene() = default;
GLScene::~GLScene() = default;

void GLScene::Draw(const SceneCmd& cmd, EngineCore& core, GLTextures& textures) {
  (void)cmd, (void)core, (void)textures;
}

}  // namespace tvcore
