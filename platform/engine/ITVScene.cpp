/*
 * ITVScene's scene-wide settings. Each method reaches the current engine core through
 * tvcore::Current() and either writes a field of it (the cursor, a scene setting or the background
 * colour) or hands a value it does not act on to core.Keep under the method's name.
 */
#include "ITVScene.h"

#include "core/EngineCore.h"

std::shared_ptr<ITVScene> CoTVScene() { return std::make_shared<ITVScene>(); }

void ITVScene::SetCursor(TVFlag show, int texture, int hotX, int hotY, int width, int height) {
  auto& core = tvcore::Current();
  // Negative sizes are refused before the cursor state changes; zero passes.
  if (width < 0 || height < 0) throw ETVError("SetCursor: bad size");
  // show becomes a bool, so any non-zero flag (-1 included) shows the cursor.
  core.cursor = tvcore::CursorState{show != 0, texture, hotX, hotY, width, height};
}

void ITVScene::SetSceneColour(TVColour colour, TVFlag flag) {
  auto& core = tvcore::Current();
  core.scene.sceneColour = colour;
  core.Keep("ITVScene.SetSceneColour", {float(flag)});
}

void ITVScene::SetTextureFilter(int level) { tvcore::Current().scene.textureFilter = level; }

void ITVScene::SetViewFrustum(float fieldOfView, float farDistance) {
  // The negated tests also refuse NaN, because every comparison with NaN is false. For example 90
  // and 1000 pass, while a field of view of 0 or 180 throws.
  if (!(fieldOfView > 0 && fieldOfView < 180) || !(farDistance > 0))
    throw ETVError("SetViewFrustum: bad field of view or distance");
  auto& core = tvcore::Current();
  core.scene.fieldOfView = fieldOfView;
  core.scene.farPlane = farDistance;
}

void ITVScene::SetDetailLevel(float level) {
  tvcore::Current().scene.detailLevel = level;
  tvcore::Current().Keep("ITVScene.SetDetailLevel", {level});
}

void ITVScene::SetFlagA(TVFlag flag) { tvcore::Current().Keep("ITVScene.SetFlagA", {float(flag)}); }

void ITVScene::SetModeA(int mode) { tvcore::Current().Keep("ITVScene.SetModeA", {float(mode)}); }

void ITVScene::SetBackgroundColour(float r, float g, float b, float a) {
  tvcore::Current().backgroundColour = {r, g, b, a};
}
