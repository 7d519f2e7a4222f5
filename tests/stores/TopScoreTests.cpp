// Entering scores into the high-score table and the table's filler line.
#include <initializer_list>

#include "Random.h"
#include "StoreFixture.h"
#include "uScores.h"

using testfiles::Bytes;

// Builds a fresh table file per case and loads it, then reads TopScoreTable back through its
// 1-based Names and Points accessors, so each test starts from a known 15-entry table.
class TopScoreTest : public StoreTest {
protected:
  // A table file with names "E1".."E15" (stale bytes after each) and the given points.
  void MakeTable(std::initializer_list<std::int32_t> points) {
    // The file is 528 bytes: 15 name slots of 31 bytes (465), 3 padding bytes, then 15 four-byte
    // points at 468. Pattern filling leaves stale bytes in each slot that later checks can spot.
    Bytes file = testfiles::PatternBytes(528);
    int i = 1;
    for (std::int32_t p : points) {
      std::string name = "E" + std::to_string(i);
      // A slot is a length byte followed by the characters, e.g. entry 2 starts at 31 and "E2"
      // fills bytes 31..33.
      std::size_t at = 31 * static_cast<std::size_t>(i - 1);
      file[at] = static_cast<std::uint8_t>(name.size());
      std::memcpy(&file[at + 1], name.data(), name.size());
      // Entry 15's points land at 468 + 56 = 524, the file's last four bytes.
      rt::PutInt32(&file[468 + 4 * static_cast<std::size_t>(i - 1)], p);
      ++i;
    }
    testfiles::WriteBytes(Path("graphics/i_spec6.dds"), file);
    // Loading right after the write lets every check start from exactly these entries.
    LoadTopScores();
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> n;
    for (int i = 1; i <= 15; ++i) n.push_back(TopScoreTable.Names(i).Str());
    return n;
  }
  static std::vector<std::int32_t> Points() {
    std::vector<std::int32_t> p;
    for (int i = 1; i <= 15; ++i) p.push_back(TopScoreTable.Points(i));
    return p;
  }
};

TEST_F(TopScoreTest, ScoreGoesBelowEqualEntriesAndTheLastEntryDropsOut) {
  struct Case {
    const char* what;
    std::int32_t score;
    int place;  // 0: does not enter
  } cases[] = {
      {"equal to entry 3", 130, 4},
      {"beats only entry 15", 11, 15},
      {"beats entry 1", 1000, 1},
      {"beats nothing", 10, 0},
      {"far below", -5, 0},
  };
  // Same points as the table built in each case, kept apart so the expected vectors can be derived
  // from it.
  const std::vector<std::int32_t> before = {150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeTable({150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    // Removed so the checks below can tell whether a save wrote it.
    std::filesystem::remove(Path("scores.dat"));
    Bytes file = testfiles::ReadBytes(Path("graphics/i_spec6.dds"));
    auto names = Names();

    // With true the call only reports whether the score would enter: points, table file and
    // scores.dat must stay as they were.
    EXPECT_EQ(InsertTopScore(true, "NEW", c.score), c.place != 0);
    EXPECT_EQ(Points(), before);
    EXPECT_EQ(testfiles::ReadBytes(Path("graphics/i_spec6.dds")), file);
    EXPECT_FALSE(std::filesystem::exists(Path("scores.dat")));

    // With false the insert is applied and saved; a score that does not enter still leaves
    // everything untouched.
    EXPECT_EQ(InsertTopScore(false, "NEW", c.score), c.place != 0);
    if (c.place == 0) {
      EXPECT_EQ(Points(), before);
      EXPECT_EQ(testfiles::ReadBytes(Path("graphics/i_spec6.dds")), file);
      EXPECT_FALSE(std::filesystem::exists(Path("scores.dat")));
      continue;
    }
    auto expectedPoints = before;
    auto expectedNames = names;
    // Example: 130 equals entry 3, so it goes to place 4, after the equal entry; 140 moves down a
    // place and 10 falls off the end, as the table stays at 15 entries.
    expectedPoints.insert(expectedPoints.begin() + (c.place - 1), c.score);
    expectedNames.insert(expectedNames.begin() + (c.place - 1), "NEW");
    expectedPoints.pop_back();
    expectedNames.pop_back();
    EXPECT_EQ(Points(), expectedPoints);
    EXPECT_EQ(Names(), expectedNames);
    // Memory and file agree after the change.
    EXPECT_EQ(testfiles::ReadBytes(Path("graphics/i_spec6.dds")), Bytes(TopScoreTable.Bytes.begin(), TopScoreTable.Bytes.end()));
    EXPECT_TRUE(std::filesystem::exists(Path("scores.dat")));
  }
}

TEST_F(TopScoreTest, NegativeZeroUnorderedAndLongNames) {
  // A score equal to every entry beats none, so it does not enter.
  MakeTable({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(InsertTopScore(false, "ZERO", 0));

  MakeTable({5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, -1, -2, -10});
  // -3 beats only -10, so it replaces entry 15, and -2 stays at 14.
  EXPECT_TRUE(InsertTopScore(false, "NEG", -3));
  EXPECT_EQ(TopScoreTable.Points(15), -3);
  EXPECT_EQ(TopScoreTable.Names(15).Str(), "NEG");
  EXPECT_EQ(TopScoreTable.Points(14), -2);

  // Not sorted: the score goes before the first entry from the top that it beats.
  MakeTable({30, 50, 5, 40, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3});
  EXPECT_TRUE(InsertTopScore(false, "MID", 20));
  EXPECT_EQ(Points(), (std::vector<std::int32_t>{30, 50, 20, 5, 40, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));

  const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789";
  EXPECT_TRUE(InsertTopScore(false, longName, 1000));
  EXPECT_EQ(TopScoreTable.Names(1).Str(), longName.substr(0, 30));
  // The length byte is capped at 30, the room one 31-byte slot gives after its length byte.
  EXPECT_EQ(TopScoreTable.Bytes[0], 30);
}

TEST_F(TopScoreTest, MovedNamesCarryOnlyTheirUsedCharacters) {
  MakeTable({9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0});
  Bytes before(TopScoreTable.Bytes.begin(), TopScoreTable.Bytes.end());
  EXPECT_TRUE(InsertTopScore(false, "X", 100));
  // Entry 2 now holds "E1"; the stale bytes after it are entry 2's own.
  EXPECT_EQ(TopScoreTable.Names(2).Str(), "E1");
  // Entry 2 spans bytes 31..61; "E1" takes its length byte and two characters, so bytes 34..61
  // must still be the pattern entry 2 was loaded with.
  EXPECT_EQ(Bytes(TopScoreTable.Bytes.begin() + 31 + 3, TopScoreTable.Bytes.begin() + 62),
            Bytes(before.begin() + 31 + 3, before.begin() + 62));
  // The padding stays as read.
  EXPECT_EQ(Bytes(TopScoreTable.Bytes.begin() + 465, TopScoreTable.Bytes.begin() + 468),
            Bytes(before.begin() + 465, before.begin() + 468));
}

TEST_F(TopScoreTest, FillerLineDrawsItsNumbersInOrder) {
  MakeTable({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  rt::RandSeed(99);
  std::uint32_t seed = 99;
  // Replays the draws the save should make after RandSeed(99): advance the seed, then scale to [0,
  // n) by taking the high 32 bits of seed * n.
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 134775813u + 1u;
    return std::to_string((std::uint64_t(seed) * n) >> 32);
  };
  std::string expected = "@QX.SKARVELIN.SCORES->#)%E%_";
  expected += next(100) + "(%%%";
  expected += next(100) + "K%%K%%%)((V (%V)(V%%!%)(%!)";
  expected += next(10) + "CKOPOKZK!)%!I)";
  expected += next(10) + "IC)I)%IC)%CI)";
  expected += next(10) + "C)";
  expected += next(10) + "ART#)IV)^$V^V:L";
  expected += next(100) + "V^:L@$)IV)";
  expected += next(10) + "$@\r\n";
  // The filler line is written to scores.dat on each save, so saving the unchanged table is enough
  // to check it.
  SaveTopScores();
  Bytes line = testfiles::ReadBytes(Path("scores.dat"));
  EXPECT_EQ(std::string(line.begin(), line.end()), expected);
}
