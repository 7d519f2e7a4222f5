// Fonts by family through fontconfig and FreeType; text drawn with its top-left at the position.
#include "EngineFixture.h"
#include "core/EngineCore.h"

using TextTest = NullEngineTest;

TEST_F(TextTest, FontsByFamilySizeAndWeight) {
  auto text = CoTVScreen2DText();
  int regular = text->CreateFont("Arial22", "Arial", 12, 0, 0, 0);
  int bold = text->CreateFont("Arial42", "Arial", 14, -1, 0, 0);
  int big = text->CreateFont("Font62", "Astron Boy", 62, -1, 0, 0);
  auto& fonts = engine->Core().fonts;
  const auto& r = **fonts.Get(regular);
  const auto& b = **fonts.Get(bold);
  EXPECT_NE(r.File(), b.File());  // the bold face, not the regular one
  EXPECT_NE((*fonts.Get(big))->File(), "");
  // The em is 0.8 px per point: widths grow in proportion to the size.
  int small = text->CreateFont("s", "Astron Boy", 20, -1, 0, 0);
  int large = text->CreateFont("l", "Astron Boy", 40, -1, 0, 0);
  float ws = (*fonts.Get(small))->Measure(U"SKARVELIN"), wl = (*fonts.Get(large))->Measure(U"SKARVELIN");
  EXPECT_GT(ws, 0);
  EXPECT_NEAR(wl / ws, 2.0, 0.02);
  EXPECT_EQ((*fonts.Get(small))->Measure(U""), 0);
  // Making a font under a held key replaces it and keeps the index.
  EXPECT_EQ(text->CreateFont("s", "Arial", 30, 0, 0, 0), small);
  EXPECT_EQ((*fonts.Get(small))->Size(), 30);
  EXPECT_THROW(text->CreateFont("bad", "Arial", 0, 0, 0, 0), ETVError);
}

TEST_F(TextTest, TextTopLeftAtThePosition) {
  auto text = CoTVScreen2DText();
  int font = text->CreateFont("Font22", "Astron Boy", 22, -1, 0, 0);
  text->BeginText(-1);
  text->DrawText(U"Ĺadny ŻÓŁW gj", 512, 414, 0x80FFFFFFu, font);
  text->EndText();
  engine->PresentFrame();
  auto texts = tvtest::LastFrame().Texts();
  ASSERT_EQ(texts.size(), 1u);
  const auto& t = texts[0];
  ASSERT_FALSE(t.glyphs.empty());
  float minX = 1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& g : t.glyphs) {
    minX = std::min(minX, g.x1);
    minY = std::min(minY, g.y1);
    maxY = std::max(maxY, g.y2);
  }
  // Glyphs start at the left edge and hang below the top; nothing is drawn above it.
  EXPECT_NEAR(minX, 512, 3);
  EXPECT_GE(minY, 414 - 1);
  EXPECT_LT(minY, 414 + 22 * 0.8f * 0.5f);
  EXPECT_LT(maxY, 414 + 22 * 0.8f * 1.5f);
  EXPECT_NEAR(t.width, (*engine->Core().fonts.Get(font))->Measure(t.text), 0.01);
}
