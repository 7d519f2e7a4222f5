#pragma once
// Fonts by family name through fontconfig, glyphs rasterised by FreeType into one growing
// 8-bit coverage atlas per font.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DrawList.h"
#include "GpuSlot.h"
#include "KeyRegistry.h"

namespace tvcore {

// A font's em height in pixels per point of the size given to CreateFont. The engine draws its
// fonts at 0.6 of the window system's size at 96 dpi (size x 96/72 x 0.6 = 0.8 px per point);
// the game's text measuring relies on that factor. A face drawn by a stand-in
// (rt::kFontStandIns) is drawn at the stand-in's scale of that size, as the window system
// measures it.
constexpr float kFontPixelsPerPoint = 0.8f;

class Font {
public:
  Font(const std::string& face, int size, bool bold);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Lays out `text` with its top-left corner at (x, y): one quad per visible glyph with its
  // window in the atlas in atlas pixels (the atlas may grow later; renderers divide by the
  // atlas size at draw time). Returns the advance width.
  float Layout(const std::u32string& text, float x, float y, std::vector<GlyphQuad>& out);
  // Width of the text in pixels without drawing it.
  float Measure(const std::u32string& text);

  const std::string& Face() const { return face_; }
  const std::string& File() const { return file_; }  // the font file fontconfig chose
  int Size() const { return size_; }
  bool Bold() const { return bold_; }
  float Ascender() const { return ascender_; }
  float LineHeight() const { return lineHeight_; }

  // The atlas: width x height 8-bit coverage; generation changes whenever it changes.
  int AtlasWidth() const { return atlasW_; }
  int AtlasHeight() const { return atlasH_; }
  const std::vector<std::uint8_t>& Atlas() const { return atlas_; }
  std::uint64_t AtlasGeneration() const { return atlasGen_; }
  // The renderer's copy of the atlas.
  GpuSlot Gpu;

private:
  struct Glyph {
    int ax = 0, ay = 0, w = 0, h = 0;  // atlas position and size
    int left = 0, top = 0;             // bearing from the pen position on the baseline
    float advance = 0;
  };
  const Glyph& GetGlyph(char32_t c);
  void Place(int w, int h, int& ax, int& ay);

  std::string face_, file_;
  int size_;
  bool bold_;
  void* ftFace_ = nullptr;  // FT_Face
  float ascender_ = 0, lineHeight_ = 0;
  std::map<char32_t, Glyph> glyphs_;
  int atlasW_ = 1024, atlasH_ = 256;
  std::vector<std::uint8_t> atlas_;
  std::uint64_t atlasGen_ = 0;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
};

using FontRegistry = KeyRegistry<std::shared_ptr<Font>>;

}  // namespace tvcore
