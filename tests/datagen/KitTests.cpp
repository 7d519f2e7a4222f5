// The generator kit: picture encoders, colour keys, 8-bit text, output paths.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "Image.h"
#include "ImageFiles.h"
#include "Output.h"
#include "Text.h"
#include "Text8.h"

using namespace datagen;

namespace {
// Little-endian unsigned 32-bit read; the top byte is widened before its shift into bit 31.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
}  // namespace

// A 3×2 picture is a 128-byte header plus 4 bytes per pixel, 152 bytes, with a pitch of 3·4 = 12.
// Pixel (2,1) is index 1·3 + 2 = 5, so it starts at 128 + 20, and read back little-endian it gives
// the key's ARGB value unchanged.
TEST(DatagenKit, DdsIsUncompressed32BitWithMasksAndTopRowFirst) {
  Image img(3, 2, Rgb(0, 0, 0));
  img.Set(0, 0, 0x80112233u);
  img.Set(2, 1, kKeyYellow);
  auto b = EncodeDds(img);
  ASSERT_EQ(b.size(), 128u + 3 * 2 * 4);
  EXPECT_EQ(std::memcmp(b.data(), "DDS ", 4), 0);
  EXPECT_EQ(U32(b, 4), 124u);
  EXPECT_EQ(U32(b, 8), 0x100Fu);
  EXPECT_EQ(U32(b, 12), 2u);  // height
  EXPECT_EQ(U32(b, 16), 3u);  // width
  EXPECT_EQ(U32(b, 20), 12u); // pitch
  EXPECT_EQ(U32(b, 76), 32u);
  EXPECT_EQ(U32(b, 80), 0x41u);
  EXPECT_EQ(U32(b, 88), 32u);
  EXPECT_EQ(U32(b, 92), 0x00FF0000u);
  EXPECT_EQ(U32(b, 104), 0xFF000000u);
  EXPECT_EQ(U32(b, 108), 0x1000u);
  // B, G, R, A bytes; first pixel is the top-left one.
  EXPECT_EQ(b[128], 0x33);
  EXPECT_EQ(b[129], 0x22);
  EXPECT_EQ(b[130], 0x11);
  EXPECT_EQ(b[131], 0x80);
  EXPECT_EQ(U32(b, 128 + 5 * 4), kKeyYellow);
}

// Each row of 3 pixels takes 9 bytes, padded to 12, so the file is 54 + 24 bytes. Rows are stored
// bottom-up, so the y = 1 row comes first, in B, G, R order.
TEST(DatagenKit, BmpIs24BitBottomUpWithPaddedRows) {
  Image img(3, 2, Rgb(0, 0, 0));
  img.Set(0, 1, Rgb(10, 20, 30));  // bottom-left: first pixel stored
  auto b = EncodeBmp24(img);
  const std::size_t row = 12;  // 9 bytes padded to 12
  ASSERT_EQ(b.size(), 54 + row * 2);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(U32(b, 2), b.size());
  EXPECT_EQ(U32(b, 10), 54u);
  EXPECT_EQ(U32(b, 18), 3u);
  EXPECT_EQ(U32(b, 22), 2u);
  EXPECT_EQ(b[28], 24);
  EXPECT_EQ(b[54], 30);
  EXPECT_EQ(b[55], 20);
  EXPECT_EQ(b[56], 10);
}

// Checks only the JPEG start and end markers, not whether the data decodes.
TEST(DatagenKit, JpgHasStartAndEndMarkers) {
  Image img(16, 8, Rgb(200, 10, 10));
  auto b = EncodeJpg(img, 90);
  ASSERT_GT(b.size(), 4u);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xD8);
  EXPECT_EQ(b[b.size() - 2], 0xFF);
  EXPECT_EQ(b[b.size() - 1], 0xD9);
}

// After keying, every pixel is either exactly the key or fully opaque. The transparent background
// and the alpha-10 pixel become the key, while an opaque pixel that already had the key colour is
// changed so it does not vanish. 20 × 20 gives 400.
TEST(DatagenKit, ColourKeyLeavesOnlyExactKeyOrOpaquePixels) {
  Image img(20, 20, kTransparent);
  img.FillCircle(10, 10, 6, Rgb(255, 0, 0));
  img.Set(0, 0, kKeyYellow);           // an opaque pixel that happens to be the key colour
  img.Set(1, 0, WithAlpha(kKeyYellow, 10));
  img.ApplyColourKey(kKeyYellow);
  int keyed = 0, opaque = 0;
  for (Argb p : img.Pixels()) {
    if (p == kKeyYellow) ++keyed;
    else if (AlphaOf(p) == 255) ++opaque;
  }
  EXPECT_EQ(keyed + opaque, 400);
  EXPECT_NE(img.Get(0, 0), kKeyYellow);
  EXPECT_EQ(img.Get(1, 0), kKeyYellow);
  EXPECT_EQ(img.Get(10, 10), Rgb(255, 0, 0));
  EXPECT_EQ(img.Get(19, 19), kKeyYellow);
}

// Clipping leaves the rectangle covering only x and y 0 to 1. Half-alpha white over black blends
// to red 128, and (2,2) stays black.
TEST(DatagenKit, DrawingIsClippedAndBlended) {
  Image img(4, 4, Rgb(0, 0, 0));
  img.FillRect(-10, -10, 12, 12, Rgb(255, 255, 255, 128));
  EXPECT_EQ(RedOf(img.Get(1, 1)), 128);
  EXPECT_EQ(img.Get(2, 2), Rgb(0, 0, 0));
  img.DrawLine(-5, -5, 50, 50, 2, Rgb(0, 255, 0));  // off-picture ends: no crash
  EXPECT_GT(GreenOf(img.Get(3, 3)), 200);
}

// The width bounds are loose. The text is centred on x 70 of a 140 px picture, and wrapping six
// words into 60 px must give more than one line.
TEST(DatagenKit, TextIsDrawnAndMeasured) {
  Font f;
  f.Size = 20;
  int w = TextWidth(f, "Zażółć");
  EXPECT_GT(w, 40);
  EXPECT_LT(w, 120);
  Image img(140, 30, Rgb(0, 0, 0));
  DrawText(img, f, "Zażółć", 70, 2, Rgb(255, 255, 255), Align::Centre);
  int lit = 0;
  for (Argb p : img.Pixels()) lit += RedOf(p) > 128;
  EXPECT_GT(lit, 50);
  EXPECT_EQ(WrapText(f, "one two three four five six", 60).size() > 1, true);
}

// Each Polish letter becomes one Windows-1250 byte, and characters with no such byte throw. The
// builder ends every line, numbers included, with CR LF and refuses text that holds a newline.
TEST(DatagenKit, PolishTextBecomesWindows1250) {
  EXPECT_EQ(ToCp1250("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"),
            "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF \xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF");
  EXPECT_THROW(ToCp1250("日本"), std::invalid_argument);
  TextFileBuilder t;
  t.Line("a").Line(42);
  EXPECT_EQ(t.Bytes(), "a\r\n42\r\n");
  EXPECT_THROW(t.Line("two\nlines"), std::invalid_argument);
}

// DiskPath turns '\' into '/' and lower-cases the folders only. It rejects empty paths, '..',
// absolute paths, a trailing separator and empty components. The temporary root is named from
// gtest's random seed, and writing the same file twice throws even when spelled with other case
// and '/'.
TEST(DatagenKit, OutputLowerCasesFoldersAndRefusesBadOrRepeatedPaths) {
  EXPECT_EQ(Output::DiskPath("Graphics\\Help\\1.bmp"), "graphics/help/1.bmp");
  EXPECT_EQ(Output::DiskPath("music\\MenuTheme.wma"), "music/MenuTheme.wma");
  for (const char* bad : {"", "a\\..\\b", "\\abs", "dir\\", "a\\\\b"})
    EXPECT_THROW(Output::DiskPath(bad), std::invalid_argument) << bad;
  auto root = std::filesystem::temp_directory_path() / ("skv_kit_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(root);
  Output out(root);
  out.Write("Lang\\x.dat", std::string_view("x"));
  EXPECT_TRUE(std::filesystem::exists(root / "lang" / "x.dat"));
  EXPECT_THROW(out.Write("lang/x.dat", std::string_view("y")), std::logic_error);
  std::filesystem::remove_all(root);
}
