/*
 * Measures and draws UTF-8 text into Images with FreeType, finding font files by family and weight
 * through fontconfig. Each public function reaches FreeType through Face. Face resolves the font
 * file (cached process-wide), opens it once per thread and sets the pixel size for the current
 * Font. Widths and metrics are 26.6 fixed-point values rounded up to whole pixels.
 */
#include "Text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace datagen {

namespace {

// Font file for a family and weight, resolved once per process.
std::string FontFile(const std::string& family, bool bold) {
  // All threads share this cache, and fontconfig is queried only under the lock. The key keeps
  // regular and bold lookups of the same family apart.
  static std::mutex mutex;
  static std::map<std::string, std::string> cache;
  std::lock_guard<std::mutex> lock(mutex);
  std::string key = family + (bold ? ":bold" : ":regular");
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (!FcInit()) throw std::runtime_error("fontconfig cannot start");
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pat);
  if (file.empty()) throw std::runtime_error("no font found for " + family);
  cache[key] = file;
  return file;
}

struct FtLibrary {
  FT_Library Lib = nullptr;
  std::map<std::string, FT_Face> Faces;
  FtLibrary() {
    if (FT_Init_FreeType(&Lib)) throw std::runtime_error("FreeType cannot start");
  }
  ~FtLibrary() {
    for (auto& f : Faces) FT_Done_Face(f.second);
    FT_Done_FreeType(Lib);
  }
};

FT_Face Face(const Font& font) {
  // thread_local gives each thread its own library and faces, which the destructor frees when the
  // thread ends. Faces are keyed by file, so all sizes of one font share a single face.
  thread_local FtLibrary ft;
  std::string file = FontFile(font.Family, font.Bold);
  FT_Face& face = ft.Faces[file];
  // operator[] inserts a null face for a new file. If opening fails, the entry is reset to null so
  // that a later call tries again.
  if (!face && FT_New_Face(ft.Lib, file.c_str(), 0, &face)) {
    face = nullptr;
    throw std::runtime_error("cannot open font " + file);
  }
  // The size is set on every call because one face serves every size of this file; for example,
  // Size 15.6 becomes 16 pixels.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(font.Size)));
  return face;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the count of continuation bytes: 110xxxxx means one, 1110xxxx two and
    // 11110xxx three. A stray continuation byte, or 0xF8 and above, gives -1. For the bytes C5 82,
    // (0x05 << 6) | 0x02 = U+0142.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // If too few bytes remain for the sequence, the result is U+FFFD and decoding advances by one
    // byte.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

int TextWidth(const Font& font, std::string_view utf8) {
  FT_Face face = Face(font);
  long w = 0;
  for (char32_t cp : DecodeUtf8(utf8)) {
    if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT)) continue;
    w += face->glyph->advance.x;
  }
  // Advances are in 1/64 pixel, and adding 63 rounds up: 640 units give 10 pixels and 641 give 11.
  return static_cast<int>((w + 63) / 64);
}

int LineHeight(const Font& font) {
  FT_Face face = Face(font);
  return static_cast<int>((face->size->metrics.height + 63) / 64);
}

int Ascent(const Font& font) {
  FT_Face face = Face(font);
  return static_cast<int>((face->size->metrics.ascender + 63) / 64);
}

void DrawText(Image& img, const Font& font, std::string_view utf8, float x, float y, Argb colour, Align align) {
  if (align != Align::Left) {
    float w = static_cast<float>(TextWidth(font, utf8));
    // Right moves x left by the whole width. Centre moves it by half the width, rounded down, so a
    // 75-pixel line centred at 100 starts at 63.
    x -= align == Align::Centre ? std::floor(w / 2.0f) : w;
  }
  FT_Face face = Face(font);
  // The pen stays in 26.6 units so fractional advances add up without per-glyph rounding. Since y
  // is the top edge, Ascent moves it down to the baseline.
  long penX = std::lround(x * 64.0f);
  int baseline = static_cast<int>(std::lround(y)) + Ascent(font);
  for (char32_t cp : DecodeUtf8(utf8)) {
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER)) continue;
    FT_GlyphSlot g = face->glyph;
    int left = static_cast<int>(penX / 64) + g->bitmap_left;
    int top = baseline - g->bitmap_top;
    for (unsigned row = 0; row < g->bitmap.rows; ++row)
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        unsigned char v = g->bitmap.buffer[static_cast<long>(row) * g->bitmap.pitch + col];
        if (v) img.Blend(left + static_cast<int>(col), top + static_cast<int>(row), colour, static_cast<float>(v) / 255.0f);
      }
    penX += g->advance.x;
  }
}

void DrawTextOutlined(Image& img, const Font& font, std::string_view utf8, float x, float y, Argb colour, Argb outline,
                      Align align) {
  // Eight copies shifted by one pixel in every direction form the outline, and the text is drawn
  // over them.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx || dy) DrawText(img, font, utf8, x + static_cast<float>(dx), y + static_cast<float>(dy), outline, align);
  DrawText(img, font, utf8, x, y, colour, align);
}

std::vector<std::string> WrapText(const Font& font, std::string_view utf8, int maxWidth) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t sp = utf8.find(' ', i);
    if (sp == std::string_view::npos) sp = utf8.size();
    std::string word(utf8.substr(i, sp - i));
    std::string candidate = line.empty() ? word : line + " " + word;
    // A word starts a new line only when the current line is not empty, so a word wider than
    // maxWidth sits alone on a line.
    if (!line.empty() && TextWidth(font, candidate) > maxWidth) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    i = sp + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Shrinks by one pixel at a time while the text is too wide and the size is above 6. Text can
// still overflow once the loop stops.
Font FitText(Font font, std::string_view utf8, int maxWidth) {
  while (font.Size > 6.0f && TextWidth(font, utf8) > maxWidth) font.Size -= 1.0f;
  return font;
}

}  // namespace datagen
