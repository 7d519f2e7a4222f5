#pragma once
// The texts of a frame that the OpenGL renderer drew, read from real pixels. Each line of the
// frame (a text together with the dark copies that the screens draw a pixel or two beside it)
// is drawn once more on its own, in white on black, by the same renderer: the pixels it lights
// are the line's ink. The frame's own pixels around the ink are the ground it stands on.
//
// Use: make a ScreenTexts before the frame is presented (it keeps every presented frame's
// draw list), present the frame, call Read(). Read() presents a few frames of its own through
// the game's engine objects (the cursor hidden); the game's screen state is not touched.
#include <cstdint>
#include <string>
#include <vector>

#include "TVTypes.h"
#include "core/DrawList.h"

namespace screentext {

// Layout pixels x1..x2-1, y1..y2-1.
struct Rect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct Line {
  std::string Text;  // UTF-8
  std::string Font;
  float X = 0, Y = 0;
  TVColour Colour = 0;
  int Copies = 0;  // dark copies drawn with it
  // Pixel indexes (y * width + x) that the text or its copies cover by a quarter or more.
  std::vector<int> Ink;
  // Pixels fully covered by the text itself and by none of its copies, and fully covered by a
  // copy and not by the text.
  std::vector<int> TextCore, CopyCore;
  Rect Box;  // bounds of Ink; empty for a line without ink
};

class ScreenTexts {
public:
  ScreenTexts();
  ~ScreenTexts();
  ScreenTexts(const ScreenTexts&) = delete;
  ScreenTexts& operator=(const ScreenTexts&) = delete;

  // Reads the last frame presented: its pixels and its lines with their ink; saves the frame
  // as a PNG first when a path is given.
  void Read(const std::string& savePng = "");
  const std::vector<Line>& Lines() const { return lines_; }
  // The first line whose text is `utf8`; fails the test and returns nullptr when none is.
  const Line* Find(const std::string& utf8) const;

  // Pixels that the ink of both lines covers.
  static int Overlap(const Line& a, const Line& b);
  // Every pair of lines (among `lines`, or all lines when empty) whose ink overlaps, one per
  // line of the result: "\"a\" and \"b\": n pixels".
  std::string Overlaps(const std::vector<const Line*>& lines = {}) const;
  // Whether the line's ink lies inside the rectangle.
  static bool Inside(const Line& line, Rect r);

  // The contrast (as WCAG defines it, 1 to 21) between the line's ink in the frame and the
  // ground around it: the frame's pixels within 4 px of the ink's bounds that no text inks.
  // The ink is the text's own core or, where the screen draws dark copies, the copies' core,
  // whichever stands out more from the ground (the median of each is taken).
  double Contrast(const Line& line) const;

  // Relative luminance (0..1) of the frame's pixel at (x, y).
  double LuminanceAt(int x, int y) const { return Luminance(y * width_ + x); }
  int Width() const { return width_; }

private:
  double Luminance(int pixel) const;
  tvcore::Frame frame_;
  std::vector<std::uint8_t> rgba_;
  int width_ = 0, height_ = 0;
  std::vector<Line> lines_;
  std::vector<std::uint8_t> anyInk_;  // 1 where any text covers the pixel at all
};

}  // namespace screentext
