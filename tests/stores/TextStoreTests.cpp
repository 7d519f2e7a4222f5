// The language texts and the mission record, read from text data files.
#include "StoreFixture.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMenu.h"

namespace {

// A language file with `count` texts: text k is "<prefix> k".
std::string LanguageFile(int count, const std::string& prefix) {
  std::string s = "header\r\n";
  for (int k = 1; k <= count; ++k) s += "label " + std::to_string(k) + "\r\n" + prefix + " " + std::to_string(k) + "\r\n";
  return s;
}

// A mission file of 24 lines (optionally more) with the given values on lines 20, 22 and 24.
std::vector<std::string> MissionLines() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 24; ++i) lines.push_back("label " + std::to_string(i));
  lines[1] = "The Title";
  for (int k = 1; k <= 8; ++k) lines[static_cast<std::size_t>(2 * k + 1)] = "briefing " + std::to_string(k);
  lines[19] = "12";
  lines[21] = "75";
  lines[23] = "map3";
  return lines;
}

std::string Join(const std::vector<std::string>& lines, const std::string& eol) {
  std::string s;
  for (const auto& l : lines) s += l + eol;
  return s;
}

}  // namespace

class TextStoreTest : public StoreTest {
protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Mission file names start with the configured language, so these tests read
    // lang/english_m<n>.dat.
    GameConfig.SetLanguage("english");
  }
};

TEST_F(TextStoreTest, LanguageTextsAreCutToSixtyAndOverwrittenNeverCleared) {
  testfiles::WriteText(Path("lang/english.dat"), LanguageFile(110, "english"));
  LoadLanguage("english");
  EXPECT_EQ(LanguageTexts[1].Str(), "english 1");
  EXPECT_EQ(LanguageTexts[110].Str(), "english 110");
  // The array is indexed from 1, and texts beyond the file's count stay empty.
  EXPECT_EQ(LanguageTexts[111].Str(), "");

  testfiles::WriteText(Path("lang/polish.dat"), LanguageFile(100, "polski"));
  LoadLanguage("polish");
  EXPECT_EQ(LanguageTexts[100].Str(), "polski 100");
  // The Polish file has only 100 texts, so texts 101..110 keep their English values.
  EXPECT_EQ(LanguageTexts[101].Str(), "english 101");
  EXPECT_EQ(LanguageTexts[110].Str(), "english 110");

  // LF endings work as well. The 75-character text is cut to 60, and the 8-bit bytes are kept as
  // they are.
  testfiles::WriteText(Path("lang/long.dat"), "h\nl\n" + std::string(75, 'x') + "\nl\n\xb3\xf3\xbf\n");
  LoadLanguage("long");
  EXPECT_EQ(LanguageTexts[1].Str(), std::string(60, 'x'));
  EXPECT_EQ(LanguageTexts[2].Str(), "\xb3\xf3\xbf");  // 8-bit characters kept as stored
}

TEST_F(TextStoreTest, LanguageFileEdges) {
  // Only the header: text 1 becomes empty.
  LanguageTexts[1].Assign("old");
  // With only a header line, reading text 1 runs past the end and gives an empty text.
  testfiles::WriteText(Path("lang/a.dat"), "header only\n");
  LoadLanguage("a");
  EXPECT_EQ(LanguageTexts[1].Str(), "");

  // An empty line at the very end yields one more, empty, text.
  LanguageTexts[2].Assign("old");
  LanguageTexts[3].Assign("old");
  // After "one" the empty line is read as a label, and the end of the file gives text 2 as empty.
  // Text 3 is never reached and keeps "old".
  testfiles::WriteText(Path("lang/b.dat"), "h\nl\none\n\n");
  LoadLanguage("b");
  EXPECT_EQ(LanguageTexts[1].Str(), "one");
  EXPECT_EQ(LanguageTexts[2].Str(), "");
  EXPECT_EQ(LanguageTexts[3].Str(), "old");

  // More than 120 texts: 1..120 are kept, the rest is dropped.
  testfiles::WriteText(Path("lang/many.dat"), LanguageFile(130, "t"));
  LoadLanguage("many");
  EXPECT_EQ(LanguageTexts[120].Str(), "t 120");
  // Index 0 is not filled by a load.
  EXPECT_EQ(LanguageTexts[0].Str(), "");

  EXPECT_EQ(ErrorOf([] { LoadLanguage("none"); }), "File not found");
  testfiles::WriteText(Path("evil.dat"), LanguageFile(3, "evil"));
  // evil.dat exists in the program folder, one level above lang, yet names with a separator or
  // "..", and the empty name, all report "File not found". Text 1 still holds "t 1" afterwards, so
  // these failed loads changed no text.
  for (const char* bad : {"..\\evil", "../evil", "", ".."}) {
    EXPECT_EQ(ErrorOf([&] { LoadLanguage(bad); }), "File not found") << bad;
  }
  EXPECT_EQ(LanguageTexts[1].Str(), "t 1");
}

TEST_F(TextStoreTest, MissionRecordReadsItsEvenLines) {
  auto lines = MissionLines();
  lines.push_back("line 25 is never read");
  testfiles::WriteText(Path("lang/english_m3.dat"), Join(lines, "\n"));
  LoadMissionRecord(3);
  EXPECT_EQ(MissionRecord.Title.Str(), "The Title");
  for (std::size_t k = 1; k <= 8; ++k) EXPECT_EQ(MissionRecord.Lines[k].Str(), "briefing " + std::to_string(k));
  EXPECT_EQ(MissionRecord.WaveMinutes, 12);
  EXPECT_EQ(MissionRecord.RequiredPercent, 75);
  EXPECT_EQ(MissionRecord.MapFolder, "map3");

  // Windows line ends give the same record.
  TMissionRecord lf = MissionRecord;
  // The record is cleared first so the CRLF read cannot pass on leftover values.
  MissionRecord = TMissionRecord{};
  testfiles::WriteText(Path("lang/english_m3.dat"), Join(lines, "\r\n"));
  LoadMissionRecord(3);
  EXPECT_EQ(MissionRecord.Title.Str(), lf.Title.Str());
  EXPECT_EQ(MissionRecord.Lines[8].Str(), lf.Lines[8].Str());
  EXPECT_EQ(MissionRecord.RequiredPercent, lf.RequiredPercent);
  EXPECT_EQ(MissionRecord.MapFolder, lf.MapFolder);
}

TEST_F(TextStoreTest, MissionRecordCutsTextsAndKeepsTheMapFolderWhole) {
  auto lines = MissionLines();
  lines[1] = std::string(45, 'T');
  lines[3] = std::string(200, 'b');
  lines[23] = std::string(300, 'm');
  testfiles::WriteText(Path("lang/english_m1.dat"), Join(lines, "\r\n"));
  LoadMissionRecord(1);
  // The title is cut to 40 and a briefing line to 150. The map folder is kept at its full 300
  // characters.
  EXPECT_EQ(MissionRecord.Title.Str(), std::string(40, 'T'));
  EXPECT_EQ(MissionRecord.Lines[1].Str(), std::string(150, 'b'));
  EXPECT_EQ(MissionRecord.MapFolder, std::string(300, 'm'));
}

TEST_F(TextStoreTest, MissionMapFolderMustBeOnePathComponent) {
  // Separators of either kind, "." and "..", and absolute paths are all refused.
  for (const char* bad : {"..", ".", "..\\map1", "map1/../..", "models\\map1", "/tmp"}) {
    auto lines = MissionLines();
    lines[23] = bad;
    testfiles::WriteText(Path("lang/english_m5.dat"), Join(lines, "\r\n"));
    MissionRecord = TMissionRecord{};
    MissionRecord.MapFolder = "old";
    EXPECT_EQ(ErrorOf([] { LoadMissionRecord(5); }), "File not found") << bad;
    // The fields before the map folder are read; the folder keeps its old value.
    EXPECT_EQ(MissionRecord.RequiredPercent, 75) << bad;
    EXPECT_EQ(MissionRecord.MapFolder, "old") << bad;
  }
}

TEST_F(TextStoreTest, ShortMissionFileLeavesEmptyTextsAndZeroes) {
  MissionRecord.Lines[6].Assign("old");
  MissionRecord.WaveMinutes = 9;
  MissionRecord.MapFolder = "old";
  auto lines = MissionLines();
  lines.resize(10);
  testfiles::WriteText(Path("lang/english_m2.dat"), Join(lines, "\n"));
  LoadMissionRecord(2);
  EXPECT_EQ(MissionRecord.Title.Str(), "The Title");
  EXPECT_EQ(MissionRecord.Lines[4].Str(), "briefing 4");
  for (std::size_t k = 5; k <= 8; ++k) EXPECT_EQ(MissionRecord.Lines[k].Str(), "");
  EXPECT_EQ(MissionRecord.WaveMinutes, 0);
  EXPECT_EQ(MissionRecord.RequiredPercent, 0);
  EXPECT_EQ(MissionRecord.MapFolder, "");
}

TEST_F(TextStoreTest, MissionNumberLines) {
  struct Case {
    const char* line20;
    const char* line21;
    std::int32_t minutes;
    bool fails;  // input/output error 106
  } cases[] = {
      {"12 minutes", "label", 12, false},
      {"  7", "label", 7, false},
      {"-3", "label", -3, false},
      {"x 7", "label", 0, true},
      {"12x", "label", 0, true},
      {"", "label", 0, true},  // the read runs on into the label
      // The number comes from the label; every later line is then read one line late, and
      // the label on line 23 is no number.
      {"", "5 label", 5, true},
  };
  for (const auto& c : cases) {
    auto lines = MissionLines();
    lines[19] = c.line20;
    lines[20] = c.line21;
    testfiles::WriteText(Path("lang/english_m4.dat"), Join(lines, "\n"));
    MissionRecord = TMissionRecord{};
    // code stays 0 when the load raises nothing. A failure sets it to the exception's ErrorCode.
    int code = 0;
    try {
      LoadMissionRecord(4);
    } catch (const rt::EInOutError& e) {
      code = e.ErrorCode;
    }
    EXPECT_EQ(code, c.fails ? 106 : 0) << c.line20 << "|" << c.line21;
    EXPECT_EQ(MissionRecord.WaveMinutes, c.minutes) << c.line20 << "|" << c.line21;
    // Fields read before a failing line keep their new values; later ones are untouched.
    EXPECT_EQ(MissionRecord.Lines[8].Str(), "briefing 8");
    EXPECT_EQ(MissionRecord.MapFolder, c.fails ? "" : "map3");
  }
}

TEST_F(TextStoreTest, MissionFileNameFollowsLanguageAndNumber) {
  int pictures = 0;
  // The picture hook runs once for each LoadMissionRecord call, even one whose file is missing, so
  // the count reaches 2 after mission 13 fails.
  LoadMissionPicture = [&pictures] { ++pictures; };
  GameConfig.SetLanguage("polish");
  testfiles::WriteText(Path("lang/polish_m12.dat"), Join(MissionLines(), "\n"));
  LoadMissionRecord(12);
  EXPECT_EQ(MissionRecord.MapFolder, "map3");
  EXPECT_EQ(pictures, 1);
  EXPECT_EQ(ErrorOf([] { LoadMissionRecord(13); }), "File not found");
  EXPECT_EQ(pictures, 2);
  LoadMissionPicture = nullptr;

  // A language name with a separator also ends in "File not found".
  GameConfig.SetLanguage("..\\x");
  EXPECT_EQ(ErrorOf([] { LoadMissionRecord(12); }), "File not found");
}
