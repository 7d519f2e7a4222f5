#pragma once
// The frame's draw list: every drawing call of one frame, in call order. The core records it
// between ClearFrame and PresentFrame and hands it to the renderer; the null renderer keeps
// the lists of the last frames for tests.
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "../TVTypes.h"
#include "SceneDraw.h"

namespace tvcore {

// ClearFrame: flag 0 clears the picture to `colour` (and depth); a non-zero flag clears only
// depth and keeps the last picture.
struct ClearCmd {
  TVColourRecord colour;
  TVFlag flag = 0;
};

// A textured quad in layout pixels: (x1, y1) is the first corner (top-left when x1 < x2),
// (x2, y2) the opposite one; corner colours run top-left, top-right, bottom-right,
// bottom-left; (u1, v1)-(u2, v2) is the texture window, v = 0 at the picture's top row.
// texture 0 draws nothing and is not recorded.
struct QuadCmd {
  int texture = 0;
  std::string textureKey;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::array<TVColour, 4> colours{};
  float u1 = 0, v1 = 0, u2 = 1, v2 = 1;
};

// An untextured box: Shaded (four corner colours), Filled (one colour) or Outline (one colour,
// one-pixel border).
struct BoxCmd {
  enum Kind { Shaded, Filled, Outline };
  Kind kind = Filled;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::array<TVColour, 4> colours{};
};

// A one-pixel line from (x1, y1) to (x2, y2), colours at its two ends.
struct LineCmd {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::array<TVColour, 2> colours{};
};

// One glyph of a laid-out text: screen rectangle and its window in the font's atlas.
struct GlyphQuad {
  float x1, y1, x2, y2;
  float u1, v1, u2, v2;
};

// DrawText: the text's top-left corner at (x, y); glyphs are laid out when the call is made.
struct TextCmd {
  int font = 0;
  std::string fontKey;
  std::u32string text;
  float x = 0, y = 0;
  TVColour colour = 0;
  float width = 0;  // advance width of the laid-out text in pixels
  std::vector<GlyphQuad> glyphs;
};

// A render call in order ("ClearFrame", "Begin2D", "End2D", "BeginText", "EndText",
// "RenderScene", "DrawGlow", "Cursor", "Fade", "PresentFrame", ...).
struct CallCmd {
  std::string name;
};

using DrawCommand = std::variant<ClearCmd, QuadCmd, BoxCmd, LineCmd, TextCmd, CallCmd, SceneCmd>;

// One frame as presented.
struct Frame {
  std::int64_t number = 0;  // 1 for the first frame presented by this engine
  float frameTime = 0;      // GetFrameTime during this frame
  int width = 0, height = 0;  // the display in layout pixels
  std::vector<DrawCommand> commands;

  template <class T>
  std::vector<T> All() const {
    std::vector<T> out;
    for (const auto& c : commands)
      if (const T* p = std::get_if<T>(&c)) out.push_back(*p);
    return out;
  }
  std::vector<QuadCmd> Quads() const { return All<QuadCmd>(); }
  std::vector<BoxCmd> Boxes() const { return All<BoxCmd>(); }
  std::vector<TextCmd> Texts() const { return All<TextCmd>(); }
  std::vector<LineCmd> Lines() const { return All<LineCmd>(); }
  // The names of the render calls in order.
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const auto& c : commands)
      if (const CallCmd* p = std::get_if<CallCmd>(&c)) out.push_back(p->name);
    return out;
  }
};

}  // namespace tvcore
