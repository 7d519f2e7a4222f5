// The records, texts and pictures of the table exist; pictures decode (our DDS and 24-bit BMP
// layouts), have their sizes and respect their colour keys.
#include <gtest/gtest.h>

#include <cstring>

#include "DataSetTable.h"
#include "Generation.h"

namespace {

struct Picture {
  int W = 0, H = 0;
  std::vector<std::uint32_t> Px;  // ARGB, top row first
};

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Decodes the two picture layouts the set uses; an empty picture on any inconsistency.
Picture Decode(const std::vector<std::uint8_t>& b) {
  Picture p;
  if (b.size() >= 128 && std::memcmp(b.data(), "DDS ", 4) == 0) {
    if (U32(b, 4) != 124 || U32(b, 84) != 0 || U32(b, 88) != 32) return {};
    p.H = static_cast<int>(U32(b, 12));
    p.W = static_cast<int>(U32(b, 16));
    if (b.size() != 128 + static_cast<std::size_t>(p.W) * p.H * 4) return {};
    for (std::size_t i = 0; i < static_cast<std::size_t>(p.W) * p.H; ++i) p.Px.push_back(U32(b, 128 + 4 * i));
  } else if (b.size() >= 54 && b[0] == 'B' && b[1] == 'M') {
    if (b[28] != 24 || U32(b, 30) != 0) return {};
    p.W = static_cast<int>(U32(b, 18));
    p.H = static_cast<int>(U32(b, 22));
    std::size_t row = (static_cast<std::size_t>(p.W) * 3 + 3) & ~std::size_t{3}, off = U32(b, 10);
    if (b.size() < off + row * p.H) return {};
    p.Px.resize(static_cast<std::size_t>(p.W) * p.H);
    for (int y = 0; y < p.H; ++y)
      for (int x = 0; x < p.W; ++x) {
        const std::uint8_t* q = &b[off + row * (p.H - 1 - y) + 3 * x];
        p.Px[static_cast<std::size_t>(y) * p.W + x] = 0xFF000000u | (q[2] << 16) | (q[1] << 8) | q[0];
      }
  }
  return p;
}

}  // namespace

TEST(DataSetFiles, EveryTableEntryExistsWithItsSizeAndKeys) {
  for (const auto& f : datagen_table::TextAndPictureFiles()) {
    SCOPED_TRACE(f.Path);
    auto path = datagen_test::Resolve(datagen_test::SharedSet(), f.Path);
    ASSERT_FALSE(path.empty()) << "missing";
    auto bytes = datagen_test::ReadAll(path);
    if (f.Size) {
      EXPECT_EQ(bytes.size(), f.Size);
    }
    if (f.FileKind != datagen_table::Kind::Picture) continue;
    Picture p = Decode(bytes);
    ASSERT_GT(p.W, 0) << "not a picture of the set's layouts";
    if (f.Width) {
      EXPECT_EQ(p.W, f.Width);
    }
    if (f.Height) {
      EXPECT_EQ(p.H, f.Height);
    }
    int keyed = 0, keyed2 = 0;
    for (std::uint32_t px : p.Px) {
      keyed += f.ColourKey && px == f.ColourKey;
      keyed2 += f.ColourKey2 && px == f.ColourKey2;
    }
    if (f.Keyed) {
      EXPECT_GT(keyed, 0) << "no transparent pixel";
      EXPECT_LT(keyed, p.W * p.H) << "nothing visible";
    } else {
      EXPECT_EQ(keyed, 0) << "shows the colour key";
    }
    EXPECT_EQ(keyed2, 0) << "shows the second colour key";
  }
}

TEST(DataSetFiles, KeyedPicturesHaveOnlyOpaqueOrExactKeyPixels) {
  // A DDS pixel that is neither fully opaque nor exactly the key would be drawn half
  // transparent by an engine that reads alpha, and visible by one that does not.
  for (const auto& f : datagen_table::TextAndPictureFiles()) {
    if (f.FileKind != datagen_table::Kind::Picture || f.Path.substr(f.Path.size() - 4) != ".dds") continue;
    Picture p = Decode(datagen_test::ReadAll(datagen_test::Resolve(datagen_test::SharedSet(), f.Path)));
    int bad = 0;
    for (std::uint32_t px : p.Px) bad += (px >> 24) != 0xFF;
    EXPECT_EQ(bad, 0) << f.Path;
  }
}
