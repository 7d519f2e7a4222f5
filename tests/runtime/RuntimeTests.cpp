// Errors, random numbers, rounding, 8-bit strings and paths.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <set>

#include "Errors.h"
#include "Paths.h"
#include "Random.h"
#include "ShortString.h"
#include "TestFiles.h"

using testfiles::TempDir;

// EIO and EISDIR keep their own errno in the code and in the text, as "I/O error 5"; the other
// errno values fall into three fixed groups: not found (2), access denied (5) and disk full (101).
TEST(IOErrorTest, ErrnoValuesMapToTheFixedTexts) {
  struct Case {
    int err;
    const char* text;
    int code;
  } cases[] = {
      {ENOENT, "File not found", 2},      {ENOTDIR, "File not found", 2},  {EACCES, "File access denied", 5},
      {EPERM, "File access denied", 5},   {EROFS, "File access denied", 5}, {EBUSY, "File access denied", 5},
      {ENOSPC, "Disk full", 101},         {EDQUOT, "Disk full", 101},       {EFBIG, "Disk full", 101},
      {EIO, "I/O error 5", EIO},          {EISDIR, "I/O error 21", EISDIR},
  };
  for (const auto& c : cases) {
    try {
      rt::RaiseIOError(c.err);
      // FAIL ends the test function, so an errno that raises nothing stops the loop at that case.
      FAIL() << "no error raised";
    } catch (const rt::EInOutError& e) {
      EXPECT_STREQ(e.what(), c.text) << "errno " << c.err;
      EXPECT_EQ(e.ErrorCode, c.code) << "errno " << c.err;
    }
  }
  // A read past the end has no errno; it raises its own fixed text with code 100.
  EXPECT_THROW(rt::RaiseReadBeyondEnd(), rt::EInOutError);
  try {
    rt::RaiseReadBeyondEnd();
  } catch (const rt::EInOutError& e) {
    EXPECT_STREQ(e.what(), "Read beyond end of file");
    EXPECT_EQ(e.ErrorCode, 100);
  }
}

TEST(RandomTest, FollowsTheLinearCongruentialSequence) {
  rt::RandSeed(12345);
  std::uint32_t seed = 12345;
  // Each call steps the state once, whatever the bound, so the expected state advances once per
  // case.
  for (std::int32_t n : {1, 2, 7, 100, 1000, 2147483647}) {
    seed = seed * 134775813u + 1u;
    // Multiplying the 32-bit state by n and keeping the high word maps it onto 0..n-1: for n = 1
    // the product stays below 2^32, so the result is 0.
    EXPECT_EQ(rt::Random(n), static_cast<std::int32_t>((std::uint64_t(seed) * std::uint32_t(n)) >> 32));
  }
}

TEST(RandomTest, StaysInRangeAndIsRepeatable) {
  rt::RandSeed(7);
  std::vector<std::int32_t> first;
  std::set<std::int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    std::int32_t r = rt::Random(10);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 10);
    seen.insert(r);
    first.push_back(r);
  }
  // Two thousand draws must reach all ten values, not merely stay in range.
  EXPECT_EQ(seen.size(), 10u);
  rt::RandSeed(7);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(rt::Random(10), first[static_cast<std::size_t>(i)]);
  // A bound of zero, a negative bound and a bound of one each give 0.
  EXPECT_EQ(rt::Random(0), 0);
  EXPECT_EQ(rt::Random(-3), 0);
  EXPECT_EQ(rt::Random(1), 0);
  for (int i = 0; i < 1000; ++i) {
    double r = rt::RandomReal();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
}

// Exact halves go to the even neighbour in both signs (2.5 to 2, -1.5 to -2). Trunc drops the
// fraction toward zero, so -2.7 truncates to -2 but rounds to -3.
TEST(RoundingTest, HalvesGoToEvenAndTruncCutsTowardZero) {
  struct Case {
    double x;
    std::int64_t round, trunc;
  } cases[] = {
      {0.5, 0, 0},   {1.5, 2, 1},     {2.5, 2, 2},     {-0.5, 0, 0},   {-1.5, -2, -1},
      {-2.5, -2, -2}, {2.4999, 2, 2}, {2.5001, 3, 2}, {-2.7, -3, -2}, {99.6, 100, 99},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::RoundHalfEven(c.x), c.round) << c.x;
    EXPECT_EQ(rt::Trunc(c.x), c.trunc) << c.x;
  }
}

// A length byte of 200 in a five-character field reads as five characters. PutShortString writes
// the 200 back, so the record passes through unchanged.
TEST(ShortStringTest, LengthByteAboveCapacityReadsAtMostCapacityAndIsKept) {
  std::uint8_t record[1 + 5] = {200, 'a', 'b', 'c', 'd', 'e'};
  auto s = rt::GetShortString<5>(record);
  EXPECT_EQ(s.Length(), 5u);
  EXPECT_EQ(s.Str(), "abcde");
  std::uint8_t back[6] = {};
  rt::PutShortString(back, s);
  EXPECT_EQ(back[0], 200);
}

// Assign writes only the length byte and the new characters. Bytes past the new length keep their
// earlier contents, and text longer than 8 is cut to 8.
TEST(ShortStringTest, AssignKeepsStaleCharactersAfterTheNewLength) {
  rt::ShortString<8> s;
  s.Assign("ABCDEFG");
  s.Assign("xy");
  EXPECT_EQ(s.Str(), "xy");
  EXPECT_EQ(s.Bytes[0], 2);
  // The seven-character text never reached the last slot, so it stays 0.
  EXPECT_EQ(std::string(s.Bytes.begin() + 1, s.Bytes.end()), std::string("xyCDEFG\0", 8));
  s.Assign("0123456789");
  EXPECT_EQ(s.Str(), "01234567");
}

// The conversion table agrees with the system's converter for every defined byte.
TEST(Cp1250Test, TableAgreesWithIconv) {
  iconv_t cd = iconv_open("UTF-8", "CP1250");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  int compared = 0;
  for (int b = 1; b < 256; ++b) {
    char in[1] = {static_cast<char>(b)};
    char out[8] = {};
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    // Resetting the converter's state before each byte keeps one byte's failure from carrying into
    // the next.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) continue;  // undefined byte
    EXPECT_EQ(rt::Cp1250ToUtf8(std::string(1, static_cast<char>(b))), std::string(out, op)) << "byte " << b;
    ++compared;
  }
  iconv_close(cd);
  // At least 250 of the 255 non-zero bytes must be compared, so a converter that refuses most
  // bytes cannot pass the test.
  EXPECT_GE(compared, 250);
}

TEST(Cp1250Test, PolishLettersRoundTrip) {
  const std::string utf8 = "Zażółć gęślą jaźń ŁÓDŹ";
  std::string cp = rt::Utf8ToCp1250(utf8);
  // Each of the 22 characters becomes one byte, though most of the Polish letters take two bytes
  // in UTF-8.
  EXPECT_EQ(cp.size(), 22u);
  EXPECT_EQ(static_cast<unsigned char>(cp[2]), 0xBF);  // ż
  EXPECT_EQ(rt::Cp1250ToUtf8(cp), utf8);
  std::u32string wide = rt::Cp1250ToUtf32(cp);
  EXPECT_EQ(wide[2], U'ż');
  // Characters outside the code page and the invalid byte 0xff each become one '?'.
  EXPECT_EQ(rt::Utf8ToCp1250("日本\xff"), "???");
}

// Every lower-case letter of the code page becomes its capital; every other byte stays.
TEST(Cp1250Test, UpperCaseCoversEveryLetterOfTheCodePage) {
  const std::string lower = rt::Utf8ToCp1250("abcdefghijklmnopqrstuvwxyzšśťžźłąşľżŕáâăäĺćçčéęëěíîďđńňóôőöřůúűüýţ");
  const std::string upper = rt::Utf8ToCp1250("ABCDEFGHIJKLMNOPQRSTUVWXYZŠŚŤŽŹŁĄŞĽŻŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖŘŮÚŰÜÝŢ");
  ASSERT_EQ(lower.size(), 66u);
  ASSERT_EQ(lower.find('?'), std::string::npos);
  ASSERT_EQ(upper.find('?'), std::string::npos);
  // A byte found in the lower-case list must become the capital at the same position; every other
  // byte must come back unchanged.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const std::size_t at = lower.find(c);
    const char expected = at == std::string::npos ? c : upper[at];
    EXPECT_EQ(rt::Cp1250UpperCase(std::string(1, c)), std::string(1, expected))
        << "byte " << b << " (" << rt::Cp1250ToUtf8(std::string(1, c)) << ")";
  }
  // A Polish mission title, with the bytes that have no capital in the code page.
  EXPECT_EQ(rt::Cp1250ToUtf8(rt::Cp1250UpperCase(rt::Utf8ToCp1250("Zażółć gęślą jaźń: 5 µm, Straße ÷ 2"))),
            "ZAŻÓŁĆ GĘŚLĄ JAŹŃ: 5 µM, STRAßE ÷ 2");
  // An embedded zero byte neither ends the string nor changes.
  EXPECT_EQ(rt::Cp1250UpperCase(std::string("a\0b", 3)), std::string("A\0B", 3));
}

// Each backslash-separated component is matched to an existing entry regardless of case and takes
// the spelling found on disk. A component with no match, and everything below it, is kept as
// written.
TEST(PathsTest, ComponentsMatchIgnoringCaseAndUnknownOnesStayAsWritten) {
  TempDir dir;
  std::filesystem::create_directory(dir / "graphics");
  testfiles::WriteText(dir / "graphics/I_Spec7.dds", "x");
  EXPECT_EQ(rt::ResolvePath(dir.Folder(), "Graphics\\i_spec7.dds"), dir / "graphics/I_Spec7.dds");
  EXPECT_EQ(rt::ResolvePath(dir.Folder(), "Graphics\\New.dat"), dir / "graphics/New.dat");
  EXPECT_EQ(rt::ResolvePath(dir.Folder(), "Missing\\a.txt"), dir / "Missing/a.txt");

  // The program folder is shared global state, so it is saved here and put back at the end.
  std::string old = rt::ProgramFolder();
  rt::SetProgramFolder(dir / "graphics");
  // SetProgramFolder adds the trailing slash.
  EXPECT_EQ(rt::ProgramFolder(), dir / "graphics/");
  EXPECT_EQ(rt::ProgramPath("i_spec7.DDS"), dir / "graphics/I_Spec7.dds");
  rt::SetProgramFolder(old);
}

TEST(PathsTest, ProgramFolderIsTheExecutablesFolder) {
  std::string exe = std::filesystem::canonical("/proc/self/exe").string();
  EXPECT_EQ(rt::ProgramFolder(), exe.substr(0, exe.rfind('/') + 1));
}

TEST(PathsTest, CurrentPathResolvesAgainstTheWorkingFolder) {
  TempDir dir;
  testfiles::WriteText(dir / "Logo.BMP", "x");
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.Folder());
  // The relative name comes back with the spelling on disk, not a full path.
  EXPECT_EQ(rt::CurrentPath("logo.bmp"), "Logo.BMP");
  std::filesystem::current_path(old);
}

// Empty names, dot names, either separator and absolute paths are all refused with the not-found
// error; dots inside a name are allowed.
TEST(PathsTest, NamesFromDataFilesMustBeOneComponent) {
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "..\\x", "/etc"}) {
    try {
      rt::CheckPathComponent(bad);
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const rt::EInOutError& e) {
      EXPECT_STREQ(e.what(), "File not found");
    }
  }
  for (const char* good : {"ship1.tvm", "a..b", "Mission 3"}) EXPECT_NO_THROW(rt::CheckPathComponent(good));
}
