#pragma once
// An off-screen surface made by ITVScene::CreateRenderSurface (3D renderer).
#include "TVTypes.h"

class ITVRenderSurface {
public:
  ITVRenderSurface(int width, int height) : width_(width), height_(height) {}
  // Renders what follows into the surface until EndSurface.
  void BeginSurface(TVFlag flag = 0);
  void EndSurface();
  int Width() const { return width_; }
  int Height() const { return height_; }

private:
  int width_, height_;
};
