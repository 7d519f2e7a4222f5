#pragma once
// 2D drawing in layout pixels: textured quads, boxes and lines, drawn in call order.
#include <memory>

#include "TVTypes.h"

class ITVScreen2DImmediate {
public:
  void Begin2D();
  void End2D();
  // Textured quad from corner (x1, y1) to corner (x2, y2) (x1 > x2 or y1 > y2 draws it
  // mirrored), colour and alpha modulated by four corner colours: top-left, top-right,
  // bottom-right, bottom-left; (u1, v1)-(u2, v2) is the texture window. Texture 0 draws
  // nothing; an index that names no texture raises ETVError.
  void DrawTexture(int texture, float x1, float y1, float x2, float y2, TVColour c1, TVColour c2, TVColour c3,
                   TVColour c4, float u1 = 0, float v1 = 0, float u2 = 1, float v2 = 1);
  // Untextured box with four corner colours (top-left, top-right, bottom-right, bottom-left).
  void DrawShadedBox(float x1, float y1, float x2, float y2, TVColour c1, TVColour c2, TVColour c3, TVColour c4);
  // Untextured box of one colour.
  void DrawFilledBox(float x1, float y1, float x2, float y2, TVColour colour);
  // One-pixel box outline.
  void DrawBox(float x1, float y1, float x2, float y2, TVColour colour);
  // One-pixel line.
  void DrawLine(float x1, float y1, float x2, float y2, TVColour colour);
};

std::shared_ptr<ITVScreen2DImmediate> CoTVScreen2DImmediate();
