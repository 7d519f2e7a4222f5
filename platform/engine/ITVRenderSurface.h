#pragma once
// An off-screen surface made by ITVScene::CreateRenderSurface: the steps drawn between
// BeginSurface and EndSurface go into it instead of the frame (the glow pass).
#include "TVTypes.h"

class ITVRenderSurface {
public:
  ITVRenderSurface(int width, int height);
  // Renders what follows into the surface, cleared first, until EndSurface.
  void BeginSurface(TVFlag flag = 0);
  void EndSurface();
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Unique within the process; names the surface to the renderer.
  int Id() const { return id_; }

private:
  int width_, height_;
  int id_;
};
