// The configuration and pilot profile stores: exact bytes, field offsets, errors, safe saves.
#include <cstring>
#include <set>
#include <sys/stat.h>

#include "Random.h"
#include "StoreFixture.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uProfiles.h"
#include "uScores.h"

using testfiles::Bytes;

namespace {

// One of the three record stores, described for the tests that apply to all of them.
struct RecordStore {
  // Used in SCOPED_TRACE so a failure names the store.
  const char* Name;
  const char* File;  // as created in the program folder
  // Length of one record in bytes. Loads read only this many bytes and saves write exactly this
  // many.
  std::size_t Size;
  std::function<void()> Load, Save;
  // Start of the record's in-memory bytes, compared directly with file contents.
  std::function<std::uint8_t*()> Memory;
};

// Config is 48 bytes, profiles 716 and scores 528. Profiles and scores are stored under graphics/
// with .dds names.
std::vector<RecordStore> AllStores() {
  return {
      {"config", "config.dat", 48, LoadConfig, SaveConfig, [] { return GameConfig.Bytes.data(); }},
      {"profiles", "graphics/i_spec7.dds", 716, LoadProfiles, SaveProfiles, [] { return PilotProfiles.Bytes.data(); }},
      {"scores", "graphics/i_spec6.dds", 528, LoadTopScores, SaveTopScores, [] { return TopScoreTable.Bytes.data(); }},
  };
}

// Ship types in the pattern are never 0, so a profile load changes no byte of it.
Bytes StoreBytes(const RecordStore& s, std::size_t size) {
  Bytes b = testfiles::PatternBytes(size);
  // The five pilots' ship fields start at 660 and lie 4 bytes apart. Ship(2) changes byte 664, so
  // Ship(1) is at 660. Setting the first byte of each to 2 makes every ship field nonzero,
  // whatever the pattern holds.
  if (s.Size == 716) {
    for (std::size_t i = 660; i < 680; i += 4) b[i] = 2;
  }
  return b;
}

}  // namespace

using RecordStoreTest = StoreTest;

TEST_F(RecordStoreTest, LongerFileLoadsItsFirstRecordAndSaveWritesItBackExactly) {
  for (const auto& s : AllStores()) {
    SCOPED_TRACE(s.Name);
    // The file is 13 bytes longer than the record. The load takes only the first Size bytes, and
    // the save writes back exactly those, dropping the extra 13.
    Bytes file = StoreBytes(s, s.Size + 13);
    testfiles::WriteBytes(Path(s.File), file);
    s.Load();
    EXPECT_EQ(Bytes(s.Memory(), s.Memory() + s.Size), Bytes(file.begin(), file.begin() + static_cast<long>(s.Size)));
    s.Save();
    EXPECT_EQ(testfiles::ReadBytes(Path(s.File)), Bytes(file.begin(), file.begin() + static_cast<long>(s.Size)));
  }
}

TEST_F(RecordStoreTest, MissingShortAndReadOnlyFilesRaiseTheirTexts) {
  for (const auto& s : AllStores()) {
    SCOPED_TRACE(s.Name);
    // The test folder is fresh, so the first load finds no file at all.
    EXPECT_EQ(ErrorOf(s.Load), "File not found");

    // A short file has copied its bytes over the start of the record; nothing is written.
    std::memset(s.Memory(), 0xAB, s.Size);
    Bytes shortFile = StoreBytes(s, s.Size - 1);
    testfiles::WriteBytes(Path(s.File), shortFile);
    EXPECT_EQ(ErrorOf(s.Load), "Read beyond end of file");
    EXPECT_EQ(Bytes(s.Memory(), s.Memory() + s.Size - 1), shortFile);
    EXPECT_EQ(s.Memory()[s.Size - 1], 0xAB);
    EXPECT_EQ(testfiles::ReadBytes(Path(s.File)), shortFile);

    // The superuser may write any file, so the load runs as an ordinary user.
    testfiles::WriteBytes(Path(s.File), StoreBytes(s, s.Size));
    // With the file read-only, both the load and the save report "File access denied". Mode 0644
    // is restored before the next store's turn.
    chmod(Path(s.File).c_str(), 0444);
    EXPECT_EQ(testfiles::RunUnprivileged(s.Load), "File access denied");
    EXPECT_EQ(testfiles::RunUnprivileged(s.Save), "File access denied");
    chmod(Path(s.File).c_str(), 0644);
  }
  // Saves that failed the access check left no filler text file beside the program.
  EXPECT_FALSE(std::filesystem::exists(Path("profiles.dat")));
  EXPECT_FALSE(std::filesystem::exists(Path("scores.dat")));
}

// A pipe in place of a stored record or a text file would keep the game waiting for good.
// Each load and save runs in a child that an alarm ends, so one that waits fails.
TEST_F(RecordStoreTest, APipeInPlaceOfAFileIsRefusedAtOnce) {
  // Every store gets a real file, so in each case only the file replaced by a pipe can fail.
  for (const auto& s : AllStores()) testfiles::WriteBytes(Path(s.File), StoreBytes(s, s.Size));
  testfiles::WriteText(Path("lang/english.dat"), "header\r\n");
  struct Case {
    const char* file;
    std::function<void()> load;
  };
  const Case cases[] = {{"config.dat", LoadConfig},
                        {"graphics/i_spec7.dds", LoadProfiles},
                        {"graphics/i_spec6.dds", LoadTopScores},
                        {"lang/english.dat", [] { LoadLanguage("english"); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The real file is set aside and a FIFO with no writer takes its place. The 5-second limit
    // fails any load that waits on the pipe instead of refusing it.
    std::filesystem::rename(Path(c.file), Path(c.file) + ".kept");
    ASSERT_EQ(mkfifo(Path(c.file).c_str(), 0666), 0);
    EXPECT_EQ(testfiles::RunWithTimeLimit(5, c.load), "File access denied");
    std::filesystem::rename(Path(c.file) + ".kept", Path(c.file));
  }
  // The filler text files that saves write beside the program are replaced.
  for (const char* filler : {"scores.dat", "profiles.dat"}) ASSERT_EQ(mkfifo(Path(filler).c_str(), 0666), 0);
  EXPECT_EQ(testfiles::RunWithTimeLimit(5, [] { SaveTopScores(); }), "ok");
  EXPECT_EQ(testfiles::RunWithTimeLimit(5, [] { SaveProfiles(); }), "ok");
  EXPECT_TRUE(std::filesystem::is_regular_file(Path("scores.dat")));
  EXPECT_TRUE(std::filesystem::is_regular_file(Path("profiles.dat")));
}

TEST_F(RecordStoreTest, FailedSaveLeavesTheOldFileWhole) {
  for (const auto& s : AllStores()) {
    SCOPED_TRACE(s.Name);
    Bytes old = StoreBytes(s, s.Size);
    testfiles::WriteBytes(Path(s.File), old);
    s.Load();
    std::memset(s.Memory(), 0x5A, s.Size);
    // The file system takes no more than half a record.
    EXPECT_EQ(testfiles::RunWithFileSizeLimit(s.Size / 2, s.Save), "Disk full");
    EXPECT_EQ(testfiles::ReadBytes(Path(s.File)), old);
  }
  // No temporary file is left behind.
  EXPECT_EQ(dir_.Entries().size(), 3u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("graphics")), {}), 2);
}

TEST_F(RecordStoreTest, ConfigFieldsLieAtTheirOffsets) {
  Bytes file(48, 0);
  // Byte 0 is the length of the language name and the characters follow from byte 1.
  file[0] = 7;
  std::memcpy(&file[1], "english", 7);
  // Bytes 16..21 hold the six one-byte options with values 1..6, read in the order of the checks
  // below.
  for (std::size_t i = 16; i <= 21; ++i) file[i] = static_cast<std::uint8_t>(i - 15);
  file[22] = 0xEE;
  // Width is a 32-bit integer at 24 and height one at 28, where a negative value is kept. The
  // colour depth byte is at 32 and a 64-bit float at 40.
  rt::PutInt32(&file[24], 1024);
  rt::PutInt32(&file[28], -768);
  file[32] = 32;
  file[33] = 0xDD;
  rt::PutFloat64(&file[40], 60.5);
  testfiles::WriteBytes(Path("config.dat"), file);
  LoadConfig();
  EXPECT_EQ(GameConfig.Language().Str(), "english");
  EXPECT_EQ(GameConfig.DisplayFlag(), 1);
  EXPECT_EQ(GameConfig.AntialiasLevel(), 2);
  EXPECT_EQ(GameConfig.FilterLevel(), 3);
  EXPECT_EQ(GameConfig.ShadowsOn(), 4);
  EXPECT_EQ(GameConfig.LightingOption(), 5);
  EXPECT_EQ(GameConfig.DetailLevel(), 6);
  EXPECT_EQ(GameConfig.Width(), 1024);
  EXPECT_EQ(GameConfig.Height(), -768);
  EXPECT_EQ(GameConfig.ColourDepth(), 32);
  EXPECT_EQ(GameConfig.DisplayValue(), 60.5);
}

TEST_F(RecordStoreTest, LanguageSwitchKeepsTheOldCharacterBehindTheNewName) {
  Bytes file = testfiles::PatternBytes(48);
  file[0] = 7;
  std::memcpy(&file[1], "english", 7);
  testfiles::WriteBytes(Path("config.dat"), file);
  LoadConfig();
  GameConfig.SetLanguage("polish");
  SaveConfig();
  Bytes saved = testfiles::ReadBytes(Path("config.dat"));
  // "polish" sets length 6 and writes six characters. Byte 7 still holds the 'h' that ended
  // "english", and every byte from 8 on is unchanged.
  EXPECT_EQ(std::string(saved.begin(), saved.begin() + 8), std::string("\x06polishh"));
  EXPECT_EQ(Bytes(saved.begin() + 8, saved.end()), Bytes(file.begin() + 8, file.end()));
  EXPECT_EQ(GameConfig.Language().Str(), "polish");
}

TEST_F(RecordStoreTest, ProfileFieldsLieAtTheirOffsets) {
  struct Case {
    const char* field;
    std::function<void()> set;
    std::size_t first, last;  // the bytes that change
  } cases[] = {
      {"Used", [] { PilotProfiles.Used(2) = 1; }, 1, 1},
      {"Score", [] { PilotProfiles.Score(3) = -2; }, 220, 223},
      {"Money", [] { PilotProfiles.Money(5) = 0x01020304; }, 248, 251},
      {"PlayTime", [] { PilotProfiles.PlayTime(1) += 7; }, 252, 252},
      {"Weapon", [] { PilotProfiles.Weapon(4) = 3; }, 275, 275},
      {"Upgrades", [] { PilotProfiles.Upgrades(2, 14) = 1; }, 396, 396},
      {"Spare1", [] { PilotProfiles.Spare1(1) = 1; }, 580, 580},
      {"Spare2", [] { PilotProfiles.Spare2(1) = 1; }, 600, 600},
      {"Spare3", [] { PilotProfiles.Spare3(1) = 1; }, 620, 620},
      {"Spare4", [] { PilotProfiles.Spare4(5) = 1; }, 656, 656},
      {"Ship", [] { PilotProfiles.Ship(2) = 5; }, 664, 664},
      {"Skin", [] { PilotProfiles.Skin(5) = 4; }, 696, 696},
      {"CampaignDone", [] { PilotProfiles.CampaignDone(1) = 1; }, 700, 700},
      {"MissionStore", [] { PilotProfiles.MissionStore(5) = 9; }, 709, 709},
      {"Completions", [] { PilotProfiles.Completions(3) = 2; }, 712, 712},
  };
  // Each case clears all profile bytes, sets one field and finds the first and last byte that
  // became nonzero. For example, Money(5) = 0x01020304 makes all four bytes 248..251 nonzero.
  for (const auto& c : cases) {
    PilotProfiles = TPilotProfiles{};
    c.set();
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < TPilotProfiles::Size; ++i) {
      if (PilotProfiles.Bytes[i] != 0) changed.push_back(i);
    }
    ASSERT_FALSE(changed.empty()) << c.field;
    EXPECT_EQ(changed.front(), c.first) << c.field;
    EXPECT_EQ(changed.back(), c.last) << c.field;
  }
  PilotProfiles = TPilotProfiles{};
  // Names start at byte 5 and are 41 bytes each, a length byte and 40 characters. So slot 3 starts
  // at 5 + 82, with length 4 and then 'A'.
  PilotProfiles.SetName(3, "ANNA");
  EXPECT_EQ(PilotProfiles.Bytes[5 + 82], 4);
  EXPECT_EQ(PilotProfiles.Bytes[5 + 82 + 1], 'A');
  EXPECT_EQ(PilotProfiles.Money(5), 0);
  // Pilots run 1..5 and upgrades 1..14 (Upgrades(2, 14) was accepted above). An index past either
  // end throws std::out_of_range.
  EXPECT_THROW(PilotProfiles.Ship(6), std::out_of_range);
  EXPECT_THROW(PilotProfiles.Upgrades(1, 15), std::out_of_range);
}

TEST_F(RecordStoreTest, ProfileLoadTurnsShipZeroIntoThreeAndTakesTheMission) {
  // Every ship field is 0, so the load turns each into 3. The save then writes 3 into pilot 3's
  // field at 668.
  testfiles::WriteBytes(Path("graphics/i_spec7.dds"), Bytes(716, 0));
  LoadProfiles();
  for (int p = 1; p <= 5; ++p) {
    EXPECT_EQ(PilotProfiles.Used(p), 0);
    EXPECT_EQ(PilotProfiles.Ship(p), 3);
  }
  EXPECT_EQ(MissionIndex, 0);
  SaveProfiles();
  Bytes saved = testfiles::ReadBytes(Path("graphics/i_spec7.dds"));
  EXPECT_EQ(rt::GetInt32(&saved[660 + 8]), 3);

  // Slot 1 free, but its mission still counts; another pilot slot takes its own.
  Bytes file = testfiles::PatternBytes(716);
  // Slot 1 is marked unused and pilot 2's ship is 0. The mission byte of slot p lies at 704 + p,
  // so slot 1's is 705 and slot 2's is 706.
  file[0] = 0;
  rt::PutInt32(&file[664], 0);
  file[705] = 200;
  file[706] = 4;
  testfiles::WriteBytes(Path("graphics/i_spec7.dds"), file);
  LoadProfiles();
  // With the default slot, MissionIndex comes from slot 1 even though that slot is unused. After
  // PilotSlot = 2 it comes from byte 706.
  EXPECT_EQ(MissionIndex, 200);
  EXPECT_EQ(PilotProfiles.Ship(2), 3);
  PilotSlot = 2;
  LoadProfiles();
  EXPECT_EQ(MissionIndex, 4);
}

TEST_F(RecordStoreTest, NameLengthAboveCapacityReadsFortyCharactersAndIsKept) {
  Bytes file(716, 0);
  file[5] = 5;
  for (std::size_t i = 0; i < 40; ++i) file[6 + i] = static_cast<std::uint8_t>('A' + i % 26);
  // Slot 2's length byte 200 is past the 40-character capacity, so the load reads exactly 40
  // characters from bytes 47..86.
  file[5 + 41] = 200;  // slot 2: a length byte past the field
  for (std::size_t i = 0; i < 41; ++i) file[47 + i] = static_cast<std::uint8_t>('a' + i % 26);
  // Ship fields of 1 are left unchanged by the load, so the saved file can be compared byte for
  // byte.
  for (std::size_t i = 660; i < 680; i += 4) file[i] = 1;
  testfiles::WriteBytes(Path("graphics/i_spec7.dds"), file);
  LoadProfiles();
  EXPECT_EQ(PilotProfiles.Name(1).Str(), "ABCDE");
  EXPECT_EQ(PilotProfiles.Name(2).Str().size(), 40u);
  EXPECT_EQ(PilotProfiles.Name(2).Str().substr(0, 3), "abc");
  // Slot 3's first byte (its length) is not read into slot 2's name.
  EXPECT_EQ(PilotProfiles.Name(2).Str().back(), 'a' + 39 % 26);
  SaveProfiles();
  // The save writes back the stored length byte 200, not 40, so the file comes back unchanged.
  EXPECT_EQ(testfiles::ReadBytes(Path("graphics/i_spec7.dds")), file);
}

TEST_F(RecordStoreTest, ProfileFillerLineHoldsOneRandomNumberBetweenTheLiterals) {
  testfiles::WriteBytes(Path("graphics/i_spec7.dds"), Bytes(716, 0));
  LoadProfiles();
  const std::string head =
      "@QX.SKARVELIN.PROFILES->@##@RR#@P%%!!^!^^%_V_C%_OXC_%_VO_HCH^L$_!_OT_!V OXLLGERTCKH";
  const std::string tail = "^KH^K@VCKSP3%#^^^#^@";
  ASSERT_EQ(head.size(), 83u);
  ASSERT_EQ(tail.size(), 20u);
  std::set<std::string> numbers;
  Bytes first;
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    rt::RandSeed(seed);
    // The expected number is worked out from the seed: s = seed * 134775813 + 1, then (s * 100) >>
    // 32 gives 0..99. Seed 0 gives s = 1 and "0". Seed 1 gives s = 134775814, and 13477581400 >>
    // 32 is 3.
    std::uint32_t s = seed * 134775813u + 1u;
    auto expected = std::to_string((std::uint64_t(s) * 100u) >> 32);
    SaveProfiles();
    Bytes line = testfiles::ReadBytes(Path("profiles.dat"));
    EXPECT_EQ(std::string(line.begin(), line.end()), head + expected + tail + "\r\n");
    numbers.insert(expected);
    Bytes record = testfiles::ReadBytes(Path("graphics/i_spec7.dds"));
    if (first.empty()) first = record;
    // Only the filler line varies with the seed. The record file is the same after every save.
    EXPECT_EQ(record, first);
  }
  EXPECT_GT(numbers.size(), 10u);
}
