// Text data files of the set, read with the game's own text reader rules.
#include <gtest/gtest.h>

#include <string>

#include "Campaign.h"
#include "Generation.h"
#include "TextFile.h"

namespace {

// Every kind of text file is checked once per language.
const char* const kLanguages[] = {"english", "polish"};

// A missing file fails the test but still returns an empty string, which is then handed to the
// reader.
std::string Path(const std::string& gamePath) {
  auto p = datagen_test::Resolve(datagen_test::SharedSet(), gamePath);
  EXPECT_FALSE(p.empty()) << gamePath << " is missing";
  return p.string();
}

// Bytes of 0x80 and above occur only for letters outside ASCII.
bool HasHighByte(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

}  // namespace

TEST(DataSetTexts, WebSettingsReadAsOneLine) {
  rt::TextReader r(Path("web.cfg"));
  EXPECT_EQ(r.ReadLine(), "host=localhost");
}

// The layout is a header line, then pairs of a label line and a text line. The do-while counts at
// least one pair, so a file of 120 pairs gives a count of 120. Only the Polish file may contain
// high bytes, and it must contain at least one.
TEST(DataSetTexts, LanguageFilesHoldExactly120Texts) {
  for (const char* lang : kLanguages) {
    rt::TextReader r(Path(std::string("Lang\\") + lang + ".dat"));
    r.SkipLine();
    int count = 0;
    bool anyPolishLetter = false;
    do {  // the game's loop: label, text, until the end of the file
      r.SkipLine();
      std::string text = r.ReadLine();
      ++count;
      EXPECT_FALSE(text.empty()) << lang << " text " << count;
      EXPECT_LE(text.size(), 60u) << lang << " text " << count;
      anyPolishLetter = anyPolishLetter || HasHighByte(text);
    } while (!r.Eof());
    EXPECT_EQ(count, 120) << lang;
    EXPECT_EQ(anyPolishLetter, std::string(lang) == "polish") << lang;
  }
}

// The layout is a header, a label and title, eight label and line pairs, then labels before the
// minutes, the percent and the map folder, with nothing after. Mission n is compared with table
// entry n − 1.
TEST(DataSetTexts, MissionFilesNameTheCampaignMaps) {
  for (const char* lang : kLanguages)
    for (int n = 1; n <= datagen::campaign::kMissionCount; ++n) {
      SCOPED_TRACE(std::string(lang) + " mission " + std::to_string(n));
      rt::TextReader r(Path(std::string("Lang\\") + lang + "_m" + std::to_string(n) + ".dat"));
      r.SkipLine();
      std::string title = r.ReadLine();
      EXPECT_FALSE(title.empty());
      EXPECT_LE(title.size(), 40u);
      for (int k = 1; k <= 8; ++k) {
        r.SkipLine();
        std::string line = r.ReadLine();
        EXPECT_FALSE(line.empty()) << "line " << k;
        EXPECT_LE(line.size(), 150u);
      }
      r.SkipLine();
      int minutes = r.ReadInt();
      r.SkipLine();
      int percent = r.ReadInt();
      r.SkipLine();
      std::string map = r.ReadLine();
      const auto& m = datagen::campaign::kMissions[static_cast<std::size_t>(n - 1)];
      EXPECT_EQ(minutes, m.WaveMinutes);
      EXPECT_GT(minutes, 0);
      EXPECT_EQ(percent, m.RequiredPercent);
      EXPECT_TRUE(percent > 0 && percent <= 100);
      EXPECT_EQ(map, m.MapFolder);
      EXPECT_TRUE(r.Eof());
    }
}

// The layout is a header, then 19 entries each made of a label, a name and three unlabelled lines:
// 1 + 19·5 = 96 lines. The lower-case "lang" folder still resolves through the case-insensitive
// lookup.
TEST(DataSetTexts, ShopFilesHold19EntriesIn96Lines) {
  for (const char* lang : kLanguages) {
    rt::TextReader r(Path(std::string("lang\\") + lang + "_shop.dat"));
    r.SkipLine();
    for (int e = 1; e <= 19; ++e) {
      r.SkipLine();
      std::string name = r.ReadLine();
      EXPECT_FALSE(name.empty()) << lang << " entry " << e;
      EXPECT_LE(name.size(), 20u) << lang << " entry " << e;
      for (int k = 0; k < 3; ++k) EXPECT_LE(r.ReadLine().size(), 40u) << lang << " entry " << e;
    }
    EXPECT_TRUE(r.Eof()) << lang;
  }
}

// The layout is a header, a label and title, a label and subtitle, one more label, then seven
// unlabelled lines: 13 lines in all.
TEST(DataSetTexts, HelpBookHas22PagesOfTitleSubtitleAndSevenLines) {
  for (const char* lang : kLanguages)
    for (int n = 1; n <= 22; ++n) {
      SCOPED_TRACE(std::string(lang) + " help page " + std::to_string(n));
      rt::TextReader r(Path(std::string("Lang\\") + lang + "_h" + std::to_string(n) + ".dat"));
      r.SkipLine();
      std::string title = r.ReadLine();
      r.SkipLine();
      std::string subtitle = r.ReadLine();
      r.SkipLine();
      EXPECT_FALSE(title.empty());
      EXPECT_LE(title.size(), 20u);
      EXPECT_FALSE(subtitle.empty());
      EXPECT_LE(subtitle.size(), 40u);
      for (int k = 1; k <= 7; ++k) {
        std::string line = r.ReadLine();
        EXPECT_FALSE(line.empty()) << "line " << k;
        EXPECT_LE(line.size(), 55u) << "line " << k;
      }
      EXPECT_TRUE(r.Eof());
    }
}
