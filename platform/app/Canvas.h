#pragma once
// A form's drawing surface, as far as the game uses it: the width of a text in a font of
// the window system, measured at the screen's resolution (96 dots per inch). Fonts are
// found by family name through fontconfig; a family that is not installed gets the
// system's substitute.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace app {

class TCanvas {
public:
  TCanvas();
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The font of the following measurements: family name and size in points.
  void SetFont(const std::string& face, int points);
  // Width in pixels of 8-bit Windows-1250 text in the current font: the sum of the glyphs'
  // advances, rounded to whole pixels. A family with a stand-in (rt::kFontStandIns) is
  // measured in the stand-in's face at the stand-in's scale of the size.
  int TextWidth(std::string_view text);

private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Tests replace the measurement: while set, TextWidth returns what the hook returns for the
// current face, size and text.
using TextWidthHook = std::function<int(const std::string& face, int points, std::string_view text)>;
void SetTextWidthHook(TextWidthHook hook);

}  // namespace app
