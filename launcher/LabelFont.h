#pragma once
// The launcher's caption font: a family asked for by name through fontconfig (which gives a
// substitute when the family is not installed), rendered with FreeType at a point size on a
// 96 dpi screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LabelFont {
public:
  // `pattern` is a fontconfig pattern such as "Tahoma:bold"; "Tahoma,Liberation Sans:bold"
  // takes the first of the families that is installed.
  LabelFont(const std::string& pattern, double points);
  ~LabelFont();
  LabelFont(const LabelFont&) = delete;
  LabelFont& operator=(const LabelFont&) = delete;

  bool Loaded() const;
  // The family that was found (a substitute's name when the asked family is missing).
  std::string Family() const;
  // Width of the text in pixels (sum of advances) and the line height (ascent + descent).
  int TextWidth(const std::u32string& text) const;
  int TextHeight() const;
  // Draws the text in one colour over an RGB picture (3 bytes a pixel, `width` x `height`),
  // with its top-left corner at (x, y), blending by the glyphs' coverage.
  void Draw(std::vector<std::uint8_t>& rgb, int width, int height, int x, int y, const std::u32string& text,
            std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};
