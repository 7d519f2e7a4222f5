// Texture loading (DDS uncompressed and DXT, BMP, JPG), colour keys and the key rules.
#include <cstring>

#include "EngineFixture.h"
#include "TestFiles.h"
#include "core/EngineCore.h"
#include "core/Image.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// A DDS header: uncompressed with masks, or compressed with a FourCC (fourCC != 0).
std::vector<std::uint8_t> DdsHeader(int w, int h, std::uint32_t fourCC, int bits, std::uint32_t r, std::uint32_t g,
                                    std::uint32_t b, std::uint32_t a) {
  std::vector<std::uint8_t> d(128, 0);
  std::memcpy(d.data(), "DDS ", 4);
  Put32(d, 4, 124);
  Put32(d, 8, fourCC ? 0x81007 : 0x100F);
  Put32(d, 12, static_cast<std::uint32_t>(h));
  Put32(d, 16, static_cast<std::uint32_t>(w));
  Put32(d, 20, fourCC ? 0 : static_cast<std::uint32_t>(w * bits / 8));
  Put32(d, 76, 32);
  Put32(d, 80, fourCC ? 0x4 : (a ? 0x41 : 0x40));
  Put32(d, 84, fourCC);
  Put32(d, 88, static_cast<std::uint32_t>(bits));
  Put32(d, 92, r);
  Put32(d, 96, g);
  Put32(d, 100, b);
  Put32(d, 104, a);
  Put32(d, 108, 0x1000);
  return d;
}

constexpr std::uint32_t FourCC(const char* s) {
  return std::uint32_t(std::uint8_t(s[0])) | (std::uint32_t(std::uint8_t(s[1])) << 8) |
         (std::uint32_t(std::uint8_t(s[2])) << 16) | (std::uint32_t(std::uint8_t(s[3])) << 24);
}

std::array<std::uint8_t, 4> Pixel(const tvcore::Image& img, int x, int y) {
  std::array<std::uint8_t, 4> p{};
  std::memcpy(p.data(), &img.rgba[(std::size_t(y) * img.width + x) * 4], 4);
  return p;
}

using Px = std::array<std::uint8_t, 4>;

}  // namespace

class TextureTest : public NullEngineTest {
protected:
  const tvcore::Image& Loaded(const std::string& file, const std::string& key, std::uint32_t colourKey = 0) {
    int index = factory->LoadTexture(file, key, -1, -1, colourKey, -1);
    EXPECT_EQ(index, globals->GetTexture(key));
    return engine->Core().textures.Get(index)->image;
  }
  std::shared_ptr<ITVTextureFactory> factory = CoTVTextureFactory();
  std::shared_ptr<ITVGlobals> globals = CoTVGlobals();
};

TEST_F(TextureTest, UncompressedDdsByMasks) {
  // 32-bit BGRA with alpha, 2 x 2.
  auto d32 = DdsHeader(2, 2, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
  const std::uint8_t px32[] = {0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 0, 10, 20, 30, 40};
  d32.insert(d32.end(), std::begin(px32), std::end(px32));
  WriteFile(Path("a.dds"), d32);
  const auto& a = Loaded(Path("a.dds"), "a");
  ASSERT_EQ(a.width, 2);
  ASSERT_EQ(a.height, 2);
  EXPECT_EQ(Pixel(a, 0, 0), (Px{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(a, 1, 0), (Px{0, 255, 0, 128}));
  EXPECT_EQ(Pixel(a, 0, 1), (Px{0, 0, 255, 0}));
  EXPECT_EQ(Pixel(a, 1, 1), (Px{30, 20, 10, 40}));

  // 24-bit BGR without alpha: opaque.
  auto d24 = DdsHeader(1, 2, 0, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  const std::uint8_t px24[] = {1, 2, 3, 200, 100, 50};
  d24.insert(d24.end(), std::begin(px24), std::end(px24));
  WriteFile(Path("b.dds"), d24);
  const auto& b = Loaded(Path("b.dds"), "b");
  EXPECT_EQ(Pixel(b, 0, 0), (Px{3, 2, 1, 255}));
  EXPECT_EQ(Pixel(b, 0, 1), (Px{50, 100, 200, 255}));

  // 32-bit BGRX, its fourth byte no alpha: opaque, the byte ignored.
  auto dx = DdsHeader(2, 1, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
  const std::uint8_t pxx[] = {7, 8, 9, 0, 70, 80, 90, 33};
  dx.insert(dx.end(), std::begin(pxx), std::end(pxx));
  WriteFile(Path("x.dds"), dx);
  const auto& x = Loaded(Path("x.dds"), "x");
  EXPECT_EQ(Pixel(x, 0, 0), (Px{9, 8, 7, 255}));
  EXPECT_EQ(Pixel(x, 1, 0), (Px{90, 80, 70, 255}));

  // 32-bit RGBA masks (red in the low byte) take the general path.
  auto dr = DdsHeader(1, 1, 0, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
  const std::uint8_t pxr[] = {11, 22, 33, 44};
  dr.insert(dr.end(), std::begin(pxr), std::end(pxr));
  WriteFile(Path("r.dds"), dr);
  EXPECT_EQ(Pixel(Loaded(Path("r.dds"), "r"), 0, 0), (Px{11, 22, 33, 44}));
}

TEST_F(TextureTest, DxtBlocks) {
  // DXT1, 4 x 4: c0 red > c1 blue (four-colour mode); row 0 uses indexes 0, 1, 2, 3.
  auto d1 = DdsHeader(4, 4, FourCC("DXT1"), 0, 0, 0, 0, 0);
  const std::uint8_t blk1[] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};  // row0: 0,1,2,3
  d1.insert(d1.end(), std::begin(blk1), std::end(blk1));
  WriteFile(Path("d1.dds"), d1);
  const auto& i1 = Loaded(Path("d1.dds"), "d1");
  EXPECT_EQ(Pixel(i1, 0, 0), (Px{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(i1, 1, 0), (Px{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(i1, 2, 0), (Px{170, 0, 85, 255}));
  EXPECT_EQ(Pixel(i1, 3, 0), (Px{85, 0, 170, 255}));
  EXPECT_EQ(Pixel(i1, 3, 3), (Px{255, 0, 0, 255}));

  // DXT1 with c0 <= c1: index 3 is transparent black.
  auto d1t = DdsHeader(4, 4, FourCC("DXT1"), 0, 0, 0, 0, 0);
  const std::uint8_t blk1t[] = {0x1F, 0x00, 0x00, 0xF8, 0x03, 0x00, 0x00, 0x00};
  d1t.insert(d1t.end(), std::begin(blk1t), std::end(blk1t));
  WriteFile(Path("d1t.dds"), d1t);
  const auto& i1t = Loaded(Path("d1t.dds"), "d1t");
  EXPECT_EQ(Pixel(i1t, 0, 0), (Px{0, 0, 0, 0}));
  EXPECT_EQ(Pixel(i1t, 1, 0), (Px{0, 0, 255, 255}));

  // DXT3: explicit 4-bit alpha (texel 0 -> 0xF, texel 1 -> 0x8), colour all white.
  auto d3 = DdsHeader(4, 4, FourCC("DXT3"), 0, 0, 0, 0, 0);
  std::vector<std::uint8_t> blk3(16, 0);
  blk3[0] = 0x8F;
  blk3[8] = 0xFF;
  blk3[9] = 0xFF;  // c0 white, c1 black, all indexes 0
  d3.insert(d3.end(), blk3.begin(), blk3.end());
  WriteFile(Path("d3.dds"), d3);
  const auto& i3 = Loaded(Path("d3.dds"), "d3");
  EXPECT_EQ(Pixel(i3, 0, 0), (Px{255, 255, 255, 255}));
  EXPECT_EQ(Pixel(i3, 1, 0), (Px{255, 255, 255, 136}));
  EXPECT_EQ(Pixel(i3, 2, 0)[3], 0);

  // DXT5: a0 = 255, a1 = 0, eight-step ramp; texel 0 -> index 1 (0), texel 1 -> index 2.
  auto d5 = DdsHeader(4, 4, FourCC("DXT5"), 0, 0, 0, 0, 0);
  std::vector<std::uint8_t> blk5(16, 0);
  blk5[0] = 255;
  blk5[1] = 0;
  blk5[2] = 0x11;  // texel 0: 001, texel 1: 010
  blk5[8] = 0xFF;
  blk5[9] = 0xFF;
  d5.insert(d5.end(), blk5.begin(), blk5.end());
  WriteFile(Path("d5.dds"), d5);
  const auto& i5 = Loaded(Path("d5.dds"), "d5");
  EXPECT_EQ(Pixel(i5, 0, 0)[3], 0);
  EXPECT_EQ(Pixel(i5, 1, 0)[3], 219);
  EXPECT_EQ(Pixel(i5, 2, 0)[3], 255);
}

TEST_F(TextureTest, BmpAndJpgWithColourKey) {
  // 3 x 1 BMP: the key colour (0xFAFFAC), red, the key colour again.
  const std::uint8_t bmp[] = {0xFA, 0xFF, 0xAC, 255, 0, 0, 0xFA, 0xFF, 0xAC};
  ASSERT_TRUE(stbi_write_bmp(Path("k.bmp").c_str(), 3, 1, 3, bmp));
  const auto& keyed = Loaded(Path("k.bmp"), "k", 0xFFFAFFAC);
  EXPECT_EQ(Pixel(keyed, 0, 0), (Px{0xFA, 0xFF, 0xAC, 0}));
  EXPECT_EQ(Pixel(keyed, 1, 0), (Px{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(keyed, 2, 0)[3], 0);
  // Without a key every pixel stays opaque.
  const auto& plain = Loaded(Path("k.bmp"), "plain", 0);
  EXPECT_EQ(Pixel(plain, 0, 0)[3], 255);

  // A flat grey 16 x 16 JPG decodes to (about) its grey.
  std::vector<std::uint8_t> grey(16 * 16 * 3, 128);
  ASSERT_TRUE(stbi_write_jpg(Path("g.jpg").c_str(), 16, 16, 3, grey.data(), 95));
  const auto& jpg = Loaded(Path("g.jpg"), "g", 0xFF000000);
  ASSERT_EQ(jpg.width, 16);
  Px p = Pixel(jpg, 8, 8);
  EXPECT_NEAR(p[0], 128, 3);
  EXPECT_EQ(p[3], 255);
}

TEST_F(TextureTest, KeyRules) {
  const std::uint8_t red[] = {255, 0, 0}, blue[] = {0, 0, 255};
  ASSERT_TRUE(stbi_write_bmp(Path("red.bmp").c_str(), 1, 1, 3, red));
  ASSERT_TRUE(stbi_write_bmp(Path("blue.bmp").c_str(), 1, 1, 3, blue));

  EXPECT_EQ(globals->GetTexture("never"), 0);
  EXPECT_EQ(globals->GetTexture(""), 0);
  int first = factory->LoadTexture(Path("red.bmp"), "pic");
  int other = factory->LoadTexture(Path("red.bmp"), "other");
  EXPECT_GT(first, 0);
  EXPECT_NE(first, other);

  // Loading under a held key replaces its picture and keeps its index.
  EXPECT_EQ(factory->LoadTexture(Path("blue.bmp"), "pic"), first);
  EXPECT_EQ(Pixel(engine->Core().textures.Get(first)->image, 0, 0), (Px{0, 0, 255, 255}));

  // Deleting 0 (a key never loaded), or an index twice, does nothing.
  EXPECT_NO_THROW(factory->DeleteTexture(globals->GetTexture("never")));
  factory->DeleteTexture(first);
  EXPECT_EQ(globals->GetTexture("pic"), 0);
  EXPECT_NO_THROW(factory->DeleteTexture(first));
  EXPECT_EQ(globals->GetTexture("other"), other);
  // A key loaded again gets a new index; old indexes are never reused.
  int again = factory->LoadTexture(Path("red.bmp"), "pic");
  EXPECT_NE(again, first);

  factory->DeleteAllTextures();
  EXPECT_EQ(globals->GetTexture("other"), 0);
  EXPECT_EQ(globals->GetTexture("pic"), 0);
}

TEST_F(TextureTest, BackslashPathsResolveWithoutCase) {
  std::filesystem::create_directories(dir / "graphics");
  const std::uint8_t px[] = {1, 2, 3};
  ASSERT_TRUE(stbi_write_bmp((dir / "graphics" / "pic.bmp").string().c_str(), 1, 1, 3, px));
  EXPECT_GT(factory->LoadTexture(dir.string() + "/Graphics\\PIC.bmp", "p"), 0);
}

TEST_F(TextureTest, BadFilesRaiseAndKeepTheKey) {
  const std::uint8_t red[] = {255, 0, 0};
  ASSERT_TRUE(stbi_write_bmp(Path("red.bmp").c_str(), 1, 1, 3, red));
  int index = factory->LoadTexture(Path("red.bmp"), "pic");

  auto truncated = DdsHeader(4, 4, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  truncated.resize(truncated.size() + 10);
  WriteFile(Path("short.dds"), truncated);
  WriteFile(Path("header.dds"), {'D', 'D', 'S', ' ', 124, 0});
  WriteFile(Path("junk.bmp"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
  auto dx10 = DdsHeader(4, 4, FourCC("DX10"), 0, 0, 0, 0, 0);
  dx10.resize(dx10.size() + 64);
  WriteFile(Path("dx10.dds"), dx10);
  for (const char* name : {"missing.dds", "short.dds", "header.dds", "junk.bmp", "dx10.dds"}) {
    SCOPED_TRACE(name);
    try {
      factory->LoadTexture(Path(name), "pic");
      ADD_FAILURE() << "no error";
    } catch (const ETVError& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
    // The key still names the picture it had.
    EXPECT_EQ(globals->GetTexture("pic"), index);
    EXPECT_EQ(Pixel(engine->Core().textures.Get(index)->image, 0, 0), (Px{255, 0, 0, 255}));
  }
}

// A short DDS whose header claims the largest size is refused before the picture is made:
// decoding it needs no more memory than the file.
TEST_F(TextureTest, ShortDdsClaimingAHugePictureIsRefusedBeforeAllocating) {
  auto dds = DdsHeader(16384, 16384, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  auto dxt = DdsHeader(16384, 16384, FourCC("DXT5"), 0, 0, 0, 0, 0);
  for (const auto& file : {dds, dxt}) {
    const std::string result = testfiles::RunWithMemoryLimit(64 << 20, [&] {
      tvcore::DecodeImage(file.data(), file.size(), "big.dds");
    });
    EXPECT_EQ(result, "Cannot load texture \"big.dds\": truncated pixel data");
  }
}

// A picture path that names a folder or a device says which file and what is wrong with it.
TEST_F(TextureTest, FolderOrDeviceInPlaceOfAPictureIsNamedInTheError) {
  std::filesystem::create_directories(Path("folder.bmp"));
  for (const std::string& path : {Path("folder.bmp"), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    try {
      factory->LoadTexture(path, "pic");
      ADD_FAILURE() << "no error";
    } catch (const ETVError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("Cannot load texture \"" + path + "\": ", 0), 0u) << what;
      EXPECT_NE(what.find(path == "/dev/null" ? "not a regular file" : "folder"), std::string::npos) << what;
    }
  }
}

// Crafted JPEG files whose Huffman tables claim more than the 256 codes the format allows,
// whole or running past the end of the file, are refused with the loader's error naming
// the file.
TEST_F(TextureTest, JpegWithAnOverfullHuffmanTableIsRefused) {
  std::vector<std::uint8_t> overfull = {0xFF, 0xD8, 0xFF, 0xC4};
  const std::size_t length = 2 + 1 + 16 + 16 * 17;
  overfull.insert(overfull.end(), {std::uint8_t(length >> 8), std::uint8_t(length & 0xFF), 0x00});
  overfull.insert(overfull.end(), 16, 17);        // 16 code lengths of 17 codes each: 272 codes
  overfull.insert(overfull.end(), 16 * 17, 0x01);  // their symbols
  overfull.insert(overfull.end(), {0xFF, 0xD9});
  // A table whose stated length runs past the end of the file.
  const std::vector<std::uint8_t> pastTheEnd = {0xFF, 0xD8, 0xFF, 0xC4, 0xED, 0x01, 0x01, 0xAE, 0xED};
  for (const auto& jpeg : {overfull, pastTheEnd}) {
    try {
      tvcore::DecodeImage(jpeg.data(), jpeg.size(), "table.jpg");
      ADD_FAILURE() << "decoded";
    } catch (const ETVError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Cannot load texture \"table.jpg\": not a readable picture (", 0), 0u)
          << e.what();
    }
  }
}
