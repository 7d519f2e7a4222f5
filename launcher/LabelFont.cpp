/*
 * Finds a font file for a fontconfig pattern, opens it with FreeType at the asked point size, and
 * measures and draws text in FreeType's 26.6 fixed-point units rounded to whole pixels. The
 * constructor leaves the face null when fontconfig gives no file, FreeType fails to start or the
 * face cannot open. Every method then returns 0 or draws nothing, and Loaded reports false. Impl
 * owns the library and the face, and frees the face before the library.
 */
#include "LabelFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {
constexpr int kScreenDpi = 96;
}

struct LabelFont::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string family;
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

LabelFont::LabelFont(const std::string& pattern, double points) : d_(std::make_unique<Impl>()) {
  std::string file;
  int index = 0;
  if (FcInit()) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (pat) {
      FcConfigSubstitute(nullptr, pat, FcMatchPattern);
      FcDefaultSubstitute(pat);
      FcResult result;
      if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
        FcChar8* path = nullptr;
        FcChar8* fam = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
        if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch) d_->family = reinterpret_cast<char*>(fam);
        // The face index inside a collection file; `index` stays 0 when the match has none.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternDestroy(match);
      }
      FcPatternDestroy(pat);
    }
  }
  if (file.empty() || FT_Init_FreeType(&d_->library) != 0) return;
  if (FT_New_Face(d_->library, file.c_str(), index, &d_->face) != 0) {
    d_->face = nullptr;
    return;
  }
  // The size is in 26.6 units: 8 points give 512, which at 96 dpi is about 10.7 pixels.
  FT_Set_Char_Size(d_->face, 0, FT_F26Dot6(points * 64), kScreenDpi, kScreenDpi);
}

LabelFont::~LabelFont() = default;

bool LabelFont::Loaded() const { return d_->face != nullptr; }
std::string LabelFont::Family() const { return d_->family; }

int LabelFont::TextWidth(const std::u32string& text) const {
  if (!d_->face) return 0;
  long width = 0;
  for (char32_t c : text) {
    if (FT_Load_Char(d_->face, c, FT_LOAD_DEFAULT) == 0) width += d_->face->glyph->advance.x;
  }
  // Adding 32 before the shift rounds to the nearest pixel: 650 gives 682 >> 6 = 10. Characters
  // that fail to load add no width.
  return int((width + 32) >> 6);
}

int LabelFont::TextHeight() const {
  if (!d_->face) return 0;
  // The descender is negative, so subtracting it adds the descent to the ascent.
  return int((d_->face->size->metrics.ascender - d_->face->size->metrics.descender + 32) >> 6);
}

void LabelFont::Draw(std::vector<std::uint8_t>& rgb, int width, int height, int x, int y, const std::u32string& text,
                     std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  if (!d_->face) return;
  long pen = long(x) << 6;
  // The pen starts on a baseline one rounded ascent below `y`, which makes (x, y) the text's
  // top-left corner.
  int baseline = y + int((d_->face->size->metrics.ascender + 32) >> 6);
  for (char32_t c : text) {
    if (FT_Load_Char(d_->face, c, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot slot = d_->face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    int left = int(pen >> 6) + slot->bitmap_left;
    int top = baseline - slot->bitmap_top;
    for (unsigned row = 0; row < bm.rows; ++row) {
      int py = top + int(row);
      if (py < 0 || py >= height) continue;
      for (unsigned col = 0; col < bm.width; ++col) {
        int px = left + int(col);
        if (px < 0 || px >= width) continue;
        // Rows are `pitch` bytes apart, and each byte is the glyph's coverage at that pixel.
        unsigned a = bm.buffer[row * unsigned(bm.pitch) + col];
        if (!a) continue;
        std::uint8_t* p = &rgb[(std::size_t(py) * std::size_t(width) + std::size_t(px)) * 3];
        // Linear blend by coverage: a = 255 gives the text colour, and a = 128 of r = 255 over 0
        // gives 128.
        p[0] = std::uint8_t((p[0] * (255 - a) + r * a) / 255);
        p[1] = std::uint8_t((p[1] * (255 - a) + g * a) / 255);
        p[2] = std::uint8_t((p[2] * (255 - a) + b * a) / 255);
      }
    }
    pen += slot->advance.x;
  }
}
