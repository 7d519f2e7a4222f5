// Whole generations of the data set: determinism and the stored records.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "Generation.h"

namespace fs = std::filesystem;
using datagen_test::ReadAll;
using datagen_test::SharedSet;

namespace {
// Reads a little-endian signed 32-bit value. The top byte is widened to unsigned before its 24-bit
// shift so it cannot overflow a signed int; bytes 00 04 00 00 give 1024.
std::int32_t I32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                   (static_cast<std::uint32_t>(b[at + 3]) << 24));
}
// Reads a length-prefixed string: the byte at `at` is the length (0 to 255) and the characters
// follow it, so "english" is the byte 7 followed by seven letters.
std::string Str(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(&b[at + 1]), b[at]);
}
}  // namespace

// The file lists are compared first, then the bytes of each file. The exists guard leaves a file
// that is missing from the second set to the list comparison instead of comparing it against empty
// bytes.
TEST(DataSet, TwoGenerationsGiveIdenticalBytes) {
  fs::path second = datagen_test::Generate();
  auto a = datagen_test::ListFiles(SharedSet());
  auto b = datagen_test::ListFiles(second);
  EXPECT_EQ(a, b);
  for (const std::string& f : a)
    if (fs::exists(second / f)) {
      EXPECT_TRUE(ReadAll(SharedSet() / f) == ReadAll(second / f)) << f;
    }
  fs::remove_all(second);
}

TEST(DataSet, FoldersAreLowerCase) {
  for (const std::string& f : datagen_test::ListFiles(SharedSet())) {
    // The parent path of a relative path keeps only its folders, so file names may still be mixed
    // case.
    std::string dir = fs::path(f).parent_path().generic_string();
    for (char c : dir) EXPECT_FALSE(c >= 'A' && c <= 'Z') << f;
  }
}

// config.dat is a fixed 48-byte record: the language string at 0, single-byte settings from 16,
// width and height as int32 at 24 and 28, and a double at 40 that memcpy copies into an aligned
// variable.
TEST(DataSet, ConfigurationIsEnglishWindow1024x768InRange) {
  auto c = ReadAll(SharedSet() / "config.dat");
  ASSERT_EQ(c.size(), 48u);
  EXPECT_EQ(Str(c, 0), "english");
  EXPECT_EQ(c[16], 1);  // window
  EXPECT_LE(c[17], 4);
  EXPECT_LE(c[18], 4);
  EXPECT_LE(c[19], 1);
  EXPECT_LE(c[20], 1);
  EXPECT_LE(c[21], 2);
  EXPECT_EQ(I32(c, 24), 1024);
  EXPECT_EQ(I32(c, 28), 768);
  EXPECT_EQ(c[32], 32);
  double v;
  std::memcpy(&v, &c[40], 8);
  EXPECT_GT(v, 0.0);
}

// The first five bytes are the used flags of slots 1 to 5. For each slot s, the byte at 5 + 41·s
// must be zero; slot 3 (s = 2) is checked at byte 87.
TEST(DataSet, ProfilesHaveFiveFreeSlots) {
  auto p = ReadAll(datagen_test::Resolve(SharedSet(), "Graphics\\i_spec7.dds"));
  ASSERT_EQ(p.size(), 716u);
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(p[static_cast<std::size_t>(s)], 0) << "slot " << s + 1 << " in use";
    EXPECT_EQ(p[5 + 41 * static_cast<std::size_t>(s)], 0) << "slot " << s + 1 << " named";
  }
}

// Fifteen 31-byte name records (a length byte plus up to 30 characters) fill bytes 0 to 464, and
// the int32 scores start at 468. Entry 2's score is at 472, and each score must be positive and
// strictly below the one before it.
TEST(DataSet, HighScoresAreFifteenNamedEntriesBestFirst) {
  auto t = ReadAll(datagen_test::Resolve(SharedSet(), "Graphics\\i_spec6.dds"));
  ASSERT_EQ(t.size(), 528u);
  for (int i = 0; i < 15; ++i) {
    std::string name = Str(t, 31 * static_cast<std::size_t>(i));
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 30u);
    for (char ch : name) EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ') << name;
    EXPECT_GT(I32(t, 468 + 4 * static_cast<std::size_t>(i)), 0);
    if (i > 0) {
      EXPECT_GT(I32(t, 468 + 4 * static_cast<std::size_t>(i - 1)), I32(t, 468 + 4 * static_cast<std::size_t>(i)));
    }
  }
}

TEST(DataSet, WebSettingsNameTheDefaultHost) {
  auto w = ReadAll(SharedSet() / "web.cfg");
  // The file must hold exactly one line ending in a single '\n'.
  EXPECT_EQ(std::string(w.begin(), w.end()), "host=localhost\n");
}
