// The one set of rules for line-oriented text data files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "Errors.h"
#include "TestFiles.h"
#include "TextFile.h"

using testfiles::TempDir;

// ReadLine(6) keeps six characters but consumes the whole line, so the next read gives the empty
// third line. The final "last\r" has no line feed, yet it still reads as "last".
TEST(TextReaderTest, LinesEndAtLineFeedWithoutCarriageReturnAndKeepCapacity) {
  TempDir dir;
  testfiles::WriteText(dir / "t.txt", "first\r\nsecond line\n\r\nlast\r");
  rt::TextReader r(dir / "t.txt");
  EXPECT_EQ(r.ReadLine(), "first");
  EXPECT_EQ(r.ReadLine(6), "second");
  EXPECT_EQ(r.ReadLine(), "");
  // "last" is still unread after the empty line, so Eof is false.
  EXPECT_FALSE(r.Eof());
  EXPECT_EQ(r.ReadLine(), "last");
  EXPECT_TRUE(r.Eof());
  // Past the end, a line read gives an empty string and a number read gives 0, with no error.
  EXPECT_EQ(r.ReadLine(), "");
  EXPECT_EQ(r.ReadInt(), 0);
}

// ReadInt skips blanks, tabs and whole empty lines to reach the number, then drops the rest of
// that line. In "5 6\n7\n" the 6 is lost and the second read gives 7.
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

// Each of these gives error 106: text before the digits, letters joined to them, a lone sign, a
// sign parted from its digits, and values outside the 32-bit range.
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

// A trailing point and an exponent are accepted. A comma ends the number, so "1,5" is dropped with
// the rest of its line.
TEST(TextReaderTest, RealNumbersFollowTheSameRulesWithAPointAsSeparator) {
  struct Case {
    const char* text;
    double first, second;
  } cases[] = {
      {"0.9\r\n1.25 units\r\n", 0.9, 1.25},
      {"  \t-2.5\n\n\n  +.5", -2.5, 0.5},
      {"3\n7.\n", 3.0, 7.0},
      {"1e3\n-2.5E-2 x\n", 1000.0, -0.025},
      {"0.1\t1,5\n0\n", 0.1, 0.0},  // "1,5" is the rest of the first line
      {"42", 42.0, 0.0},
      {"", 0.0, 0.0},
      {"\n\n  \n", 0.0, 0.0},
  };
  TempDir dir;
  for (const auto& c : cases) {
    testfiles::WriteText(dir / "n.txt", c.text);
    rt::TextReader r(dir / "n.txt");
    EXPECT_DOUBLE_EQ(r.ReadReal(), c.first) << c.text;
    EXPECT_DOUBLE_EQ(r.ReadReal(), c.second) << c.text;
  }
  // An enemy type file: labels on the odd lines, the scale on line 4 and an integer on line 6.
  testfiles::WriteText(dir / "type.dat", "; enemy type\r\nSaucer\r\n; model scale\r\n0.9\r\n; turn\r\n90\r\n");
  rt::TextReader r(dir / "type.dat");
  for (int i = 0; i < 3; ++i) r.SkipLine();
  EXPECT_DOUBLE_EQ(r.ReadReal(), 0.9);
  r.SkipLine();
  EXPECT_EQ(r.ReadInt(), 90);
}

TEST(TextReaderTest, ARealNumberLineWithoutANumberIsAnError) {
  TempDir dir;
  // Comma decimals, missing digits around the point or exponent, hex floats, inf and nan, overflow
  // and trailing letters are all refused with code 106.
  for (const char* text : {"; model scale\n", "0,9\n", ".\n", "-\n", "1.2.3\n", "1e\n", "1e+\n", "e5\n", "0x1p3\n",
                           "inf\n", "nan\n", "1e999\n", "0.9x\n", "- 1.5\n"}) {
    testfiles::WriteText(dir / "n.txt", text);
    rt::TextReader r(dir / "n.txt");
    try {
      r.ReadReal();
      ADD_FAILURE() << "accepted " << text;
    } catch (const rt::EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, 106) << text;
    }
  }
}

// The constructor opens the file, so a missing file fails there with the step "opening it".
TEST(TextReaderTest, MissingFileIsFileNotFound) {
  TempDir dir;
  try {
    rt::TextReader r(dir / "none.txt");
    FAIL();
  } catch (const rt::EInOutError& e) {
    EXPECT_STREQ(e.what(), "File not found");
    EXPECT_EQ(e.FileName, dir / "none.txt");
    EXPECT_EQ(e.Step, "opening it");
  }
}

// A pipe would keep the reader waiting for good, a device might never end: only a regular
// file is read. The reads run in a child that an alarm ends, so a reader that waits fails.
TEST(TextReaderTest, AnythingButARegularFileIsRefusedWithoutWaiting) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "pipe.dat").c_str(), 0666), 0);
  std::filesystem::create_symlink("/dev/null", dir / "device.dat");
  for (const char* name : {"pipe.dat", "device.dat"}) {
    const std::string path = dir / name;
    EXPECT_EQ(testfiles::RunWithTimeLimit(5, [&] { rt::TextReader r(path); }), "File access denied") << name;
  }
  std::filesystem::create_directory(dir / "folder.dat");
  // A folder gives the EISDIR text, "I/O error 21", not access denied.
  EXPECT_EQ(testfiles::RunWithTimeLimit(5, [&] { rt::TextReader r(dir / "folder.dat"); }), "I/O error 21");
}

// A number line without a number names the file and the line the reader stopped at.
TEST(TextReaderTest, NumberErrorsNameTheFileAndTheLine) {
  TempDir dir;
  testfiles::WriteText(dir / "t.dat", "label\r\n12\r\nlabel\r\n\r\n  x7\r\n0.5\r\nlabel\r\n1.5.2\r\n");
  rt::TextReader r(dir / "t.dat");
  r.SkipLine();
  EXPECT_EQ(r.ReadInt(), 12);
  r.SkipLine();
  try {
    r.ReadInt();
    ADD_FAILURE() << "x7 taken";
  } catch (const rt::EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, 106);
    EXPECT_EQ(e.FileName, dir / "t.dat");
    EXPECT_EQ(e.Step, "reading a whole number from line 5");
  }
  r.SkipLine();
  EXPECT_EQ(r.ReadReal(), 0.5);
  r.SkipLine();
  try {
    r.ReadReal();
    ADD_FAILURE() << "1.5.2 taken";
  } catch (const rt::EInOutError& e) {
    // A real read names its step "a number", where an integer read says "a whole number".
    EXPECT_EQ(e.Step, "reading a number from line 8");
  }
}
