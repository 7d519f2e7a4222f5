#pragma once
// Where the picture of the layout's size sits in a window: scaled keeping its proportions and
// centred, with black bars in the rest. A window at most a few pixels larger than the layout
// (the game's own window is four pixels larger than the screen on each axis) shows the picture
// at its own size in the middle: a scale that close to 1 would only blur it.
// The renderer draws there and the input maps the mouse through the same place.
#include <algorithm>

namespace tvcore {

struct PicturePlace {
  int x = 0, y = 0;  // the picture's top-left corner in window pixels
  int w = 0, h = 0;  // its size in window pixels
};

constexpr int kUnscaledMargin = 8;

inline PicturePlace PlacePicture(int layoutW, int layoutH, int windowW, int windowH) {
  PicturePlace p;
  if (layoutW <= 0 || layoutH <= 0 || windowW <= 0 || windowH <= 0) {
    p.w = layoutW;
    p.h = layoutH;
    return p;
  }
  const int dw = windowW - layoutW, dh = windowH - layoutH;
  if (dw >= 0 && dh >= 0 && dw <= kUnscaledMargin && dh <= kUnscaledMargin) {
    p.w = layoutW;
    p.h = layoutH;
  } else {
    const double s = std::min(double(windowW) / layoutW, double(windowH) / layoutH);
    p.w = static_cast<int>(layoutW * s + 0.5);
    p.h = static_cast<int>(layoutH * s + 0.5);
  }
  p.x = (windowW - p.w) / 2;
  p.y = (windowH - p.h) / 2;
  return p;
}

}  // namespace tvcore
