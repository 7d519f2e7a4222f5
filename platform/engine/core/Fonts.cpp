#include "Fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <cstring>
#include <mutex>

#include "../TVTypes.h"
#include "FontStandIns.h"

namespace tvcore {

namespace {

FT_Library Library() {
  // If FreeType fails to start, the throw leaves the static uninitialised, so the next call tries
  // again.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) throw ETVError("CreateFont: the font engine cannot start");
    return l;
  }();
  return lib;
}

// The font file fontconfig picks for a family and weight (it always picks some font: an
// unknown family gets the system's default substitute). A face with a stand-in is the
// stand-in's face in the stand-in's weight.
std::string MatchFontFile(const std::string& face, bool bold, int& index) {
  static std::once_flag once;
  std::call_once(once, [] { FcInit(); });
  const rt::FontStandIn* standIn = rt::FindFontStandIn(face);
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(standIn ? standIn->Pattern : face.c_str()));
  if (!pat) throw ETVError("CreateFont: bad font name \"" + face + "\"");
  if (!standIn) FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  FcPatternDestroy(pat);
  std::string file;
  index = 0;
  if (match) {
    FcChar8* f = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f) file = reinterpret_cast<char*>(f);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternDestroy(match);
  }
  if (file.empty()) throw ETVError("CreateFont: no font found for \"" + face + "\"");
  return file;
}

}  // namespace

Font::Font(const std::string& face, int size, bool bold) : face_(face), size_(size), bold_(bold) {
  if (size <= 0 || size > 500) throw ETVError("CreateFont: bad font size " + std::to_string(size));
  int index = 0;
  file_ = MatchFontFile(face, bold, index);
  FT_Face ft = nullptr;
  if (FT_New_Face(Library(), file_.c_str(), index, &ft) != 0)
    throw ETVError("CreateFont: cannot open font file \"" + file_ + "\"");
  ftFace_ = ft;
  const rt::FontStandIn* standIn = rt::FindFontStandIn(face);
  const double em = size * static_cast<double>(kFontPixelsPerPoint) * (standIn ? standIn->Scale : 1.0);
  FT_Set_Char_Size(ft, 0, static_cast<FT_F26Dot6>(std::lround(em * 64.0)), 72, 72);
  // FreeType size metrics are 26.6 fixed point, hence the division by 64.
  ascender_ = static_cast<float>(ft->size->metrics.ascender) / 64.0f;
  lineHeight_ = static_cast<float>(ft->size->metrics.height) / 64.0f;
  atlas_.assign(std::size_t(atlasW_) * atlasH_, 0);
}

Font::~Font() {
  if (ftFace_) FT_Done_Face(static_cast<FT_Face>(ftFace_));
}

// Shelf packing: glyphs go left to right with a one-pixel gap, and a full row starts a new shelf
// below its tallest glyph. The width stays fixed while the height doubles until the glyph fits,
// e.g. shelfX_ 1020 with w 10 gives 1031 > 1024, so a new shelf starts.
void Font::Place(int w, int h, int& ax, int& ay) {
  if (shelfX_ + w + 1 > atlasW_) {
    shelfX_ = 1;
    shelfY_ += shelfH_ + 1;
    shelfH_ = 0;
  }
  while (shelfY_ + h + 1 > atlasH_) {
    atlasH_ *= 2;
    atlas_.resize(std::size_t(atlasW_) * atlasH_, 0);
  }
  ax = shelfX_;
  ay = shelfY_;
  shelfX_ += w + 1;
  if (h > shelfH_) shelfH_ = h;
}

const Font::Glyph& Font::GetGlyph(char32_t c) {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return it->second;
  FT_Face ft = static_cast<FT_Face>(ftFace_);
  Glyph g;
  // Light hinting fits the outlines to the pixel rows only (baseline, x-height and caps sit on
  // whole pixels, so small sizes stay sharp); the advance is the unhinted one, so widths
  // scale linearly with the size, as the text measuring expects.
  if (FT_Load_Char(ft, c, FT_LOAD_TARGET_LIGHT) == 0) {
    // Emboldening is synthesised only when the face file has no bold style of its own.
    bool synthBold = bold_ && !(ft->style_flags & FT_STYLE_FLAG_BOLD);
    if (synthBold) FT_GlyphSlot_Embolden(ft->glyph);
    if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bm = ft->glyph->bitmap;
      g.w = static_cast<int>(bm.width);
      g.h = static_cast<int>(bm.rows);
      g.left = ft->glyph->bitmap_left;
      g.top = ft->glyph->bitmap_top;
      // Blank glyphs and ones too wide for the fixed atlas width get no atlas place. With w = h =
      // 0, Layout emits no quad but still adds their advance.
      if (g.w > 0 && g.h > 0 && g.w < atlasW_ - 2) {
        Place(g.w, g.h, g.ax, g.ay);
        for (int y = 0; y < g.h; ++y)
          std::memcpy(&atlas_[std::size_t(g.ay + y) * atlasW_ + g.ax], bm.buffer + y * bm.pitch, std::size_t(g.w));
        ++atlasGen_;
      } else {
        g.w = g.h = 0;
      }
    }
    // linearHoriAdvance is 16.16 fixed point; a character that fails to load keeps advance 0.
    g.advance = static_cast<float>(ft->glyph->linearHoriAdvance) / 65536.0f;
  }
  return glyphs_.emplace(c, g).first->second;
}

float Font::Layout(const std::u32string& text, float x, float y, std::vector<GlyphQuad>& out) {
  float pen = x;
  float baseline = y + ascender_;
  for (char32_t c : text) {
    const Glyph& g = GetGlyph(c);
    if (g.w > 0) {
      // Only the bitmap position is rounded to whole pixels; the pen keeps its fractional sum, so
      // widths do not drift with text length.
      float gx = std::round(pen) + static_cast<float>(g.left);
      float gy = std::round(baseline) - static_cast<float>(g.top);
      out.push_back({gx, gy, gx + static_cast<float>(g.w), gy + static_cast<float>(g.h), static_cast<float>(g.ax),
                     static_cast<float>(g.ay), static_cast<float>(g.ax + g.w), static_cast<float>(g.ay + g.h)});
    }
    pen += g.advance;
  }
  return pen - x;
}

float Font::Measure(const std::u32string& text) {
  float w = 0;
  for (char32_t c : text) w += GetGlyph(c).advance;
  return w;
}

}  // namespace tvcore
