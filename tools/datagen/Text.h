#pragma once
// Text drawn into pictures with FreeType. Fonts are found by family name through fontconfig
// ("Liberation Sans" is metric-compatible with Arial; anything missing falls back to
// DejaVu Sans). Strings are UTF-8. Safe to use from several threads (each thread keeps its
// own FreeType faces).
#include <string>
#include <string_view>
#include <vector>

#include "Image.h"

namespace datagen {

struct Font {
  std::string Family = "Liberation Sans";
  bool Bold = false;
  float Size = 16.0f;  // pixel height of the em square
};

enum class Align { Left, Centre, Right };

// Advance width of the string in pixels.
int TextWidth(const Font& font, std::string_view utf8);
// Distance from the top of a line to the next line's top, and from the top to the baseline.
int LineHeight(const Font& font);
int Ascent(const Font& font);

// Draws one line; (x, y) is the left, centre or right end of the line's top edge.
void DrawText(Image& img, const Font& font, std::string_view utf8, float x, float y, Argb colour,
              Align align = Align::Left);
// The same with a one-pixel dark outline behind it (legible over any background).
void DrawTextOutlined(Image& img, const Font& font, std::string_view utf8, float x, float y, Argb colour,
                      Argb outline, Align align = Align::Left);
// Splits text at blanks into lines no wider than maxWidth (a single long word stays whole).
std::vector<std::string> WrapText(const Font& font, std::string_view utf8, int maxWidth);
// Largest size (at most font.Size) at which the text fits maxWidth.
Font FitText(Font font, std::string_view utf8, int maxWidth);

// UTF-8 to code points (bad sequences become U+FFFD).
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace datagen
