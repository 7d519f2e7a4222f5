// The one set of rules for line-oriented text data files.
#include <gtest/gtest.h>

#include "Errors.h"
#include "TestFiles.h"
#include "TextFile.h"

using testfiles::TempDir;

TEST(TextReaderTest, LinesEndAtLineFeedWithoutCarriageReturnAndKeepCapacity) {
  TempDir dir;
  testfiles::WriteText(dir / "t.txt", "first\r\nsecond line\n\r\nlast\r");
  rt::TextReader r(dir / "t.txt");
  EXPECT_EQ(r.ReadLine(), "first");
  EXPECT_EQ(r.ReadLine(6), "second");
  EXPECT_EQ(r.ReadLine(), "");
  EXPECT_FALSE(r.Eof());
  EXPECT_EQ(r.ReadLine(), "last");
  EXPECT_TRUE(r.Eof());
  EXPECT_EQ(r.ReadLine(), "");
  EXPECT_EQ(r.ReadInt(), 0);
}

TEST(TextReaderTest, NumbersSkipBlanksAndLineEndsAndIgnoreTheRestOfTheLine) {
  struct Case {
    const char* text;
    std::int32_t first, second;
  } cases[] = {
      {"12\n34\n", 12, 34},
      {"  \t-7 apples\r\n\n\n  +8", -7, 8},
      {"2147483647\n-2147483648\n", 2147483647, -2147483647 - 1},
      {"5 6\n7\n", 5, 7},
      {"12 and a word\n  7\n", 12, 7},
      {"3\tx\n\n\n-0\n", 3, 0},
      {"42", 42, 0},
      {"", 0, 0},
      {"\n\n  \n", 0, 0},
  };
  TempDir dir;
  for (const auto& c : cases) {
    testfiles::WriteText(dir / "n.txt", c.text);
    rt::TextReader r(dir / "n.txt");
    EXPECT_EQ(r.ReadInt(), c.first) << c.text;
    EXPECT_EQ(r.ReadInt(), c.second) << c.text;
  }
}

TEST(TextReaderTest, ANumberLineWithoutANumberIsAnError) {
  TempDir dir;
  for (const char* text : {"abc\n", "x 7\n", "12abc\n", "-\n", "- 5\n", "2147483648\n", "99999999999999999999\n"}) {
    testfiles::WriteText(dir / "n.txt", text);
    rt::TextReader r(dir / "n.txt");
    try {
      r.ReadInt();
      ADD_FAILURE() << "accepted " << text;
    } catch (const rt::EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, 106) << text;
    }
  }
}

TEST(TextReaderTest, MissingFileIsFileNotFound) {
  TempDir dir;
  try {
    rt::TextReader r(dir / "none.txt");
    FAIL();
  } catch (const rt::EInOutError& e) {
    EXPECT_STREQ(e.what(), "File not found");
  }
}
