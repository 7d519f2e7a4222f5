/*
 * Measures text widths with FreeType on the font file that fontconfig picks for the family set by
 * SetFont. When the test hook is set, TextWidth returns its result instead. Otherwise TextWidth
 * opens the family's face on first use and keeps it for the canvas's life, sizes it at 96 dots per
 * inch, and adds up the unhinted advances of the text's code points. The faces and the FreeType
 * library are freed with the canvas.
 */
#include "Canvas.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "FontStandIns.h"
#include "ShortString.h"

namespace app {

namespace {

constexpr int kScreenDpi = 96;

// One hook shared by every canvas. It is empty until SetTextWidthHook sets it, and setting an
// empty function brings back the FreeType measurement.
TextWidthHook& Hook() {
  static TextWidthHook hook;
  return hook;
}

// The font file fontconfig picks for a family ("" when it finds none); a family with a
// stand-in gets the stand-in's face.
std::string FontFile(const std::string& face) {
  const rt::FontStandIn* standIn = rt::FindFontStandIn(face);
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(standIn ? standIn->Pattern : face.c_str()));
  if (!pattern) return {};
  // The substitutions fill in configured and default properties before matching, so a family that
  // is not installed still matches the closest installed font.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  if (match) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace

struct TCanvas::Impl {
  FT_Library library = nullptr;
  std::map<std::string, FT_Face> faces;  // by family name
  std::string face = "Arial";
  int points = 10;

  ~Impl() {
    for (auto& f : faces) FT_Done_Face(f.second);
    if (library) FT_Done_FreeType(library);
  }

  // Throws runtime_error when FreeType cannot start or no font file opens. The cache is keyed by
  // family alone because each measurement sets the size anew.
  FT_Face Face() {
    if (!library && FT_Init_FreeType(&library) != 0) throw std::runtime_error("Cannot start the font system");
    auto it = faces.find(face);
    if (it != faces.end()) return it->second;
    const std::string file = FontFile(face);
    FT_Face ft = nullptr;
    if (file.empty() || FT_New_Face(library, file.c_str(), 0, &ft) != 0)
      throw std::runtime_error("Cannot open the font " + face);
    faces.emplace(face, ft);
    return ft;
  }
};

TCanvas::TCanvas() : d_(std::make_unique<Impl>()) {}
TCanvas::~TCanvas() = default;

void TCanvas::SetFont(const std::string& face, int points) {
  d_->face = face;
  d_->points = points;
}

int TCanvas::TextWidth(std::string_view text) {
  if (Hook()) return Hook()(d_->face, d_->points, text);
  if (text.empty()) return 0;
  FT_Face face = d_->Face();
  const rt::FontStandIn* standIn = rt::FindFontStandIn(d_->face);
  const double points = d_->points * (standIn ? standIn->Scale : 1.0);
  // The size is in 26.6 fixed point: 10 points gives 640, which at 96 dpi is 13.33 pixels.
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(points * 64.0)), kScreenDpi, kScreenDpi);
  // Unhinted advances, added up at their fractional widths and rounded once: the width grows
  // in proportion to the size, as the engine's drawn width does.
  long width = 0;
  for (char32_t c : rt::Cp1250ToUtf32(text)) {
    // A character whose glyph does not load adds nothing to the width.
    if (FT_Load_Char(face, c, FT_LOAD_NO_HINTING) != 0) continue;
    width += face->glyph->advance.x;
  }
  // Rounds the 26.6 sum to the nearest pixel: a sum of 1000 gives 1032 >> 6 = 16.
  return static_cast<int>((width + 32) >> 6);
}

void SetTextWidthHook(TextWidthHook hook) { Hook() = std::move(hook); }

}  // namespace app
