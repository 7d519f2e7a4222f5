// Record files: reads with the fixed error texts, and saves that never leave a damaged file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "Errors.h"
#include "RecordFile.h"
#include "TestFiles.h"

using testfiles::Bytes;
using testfiles::TempDir;

namespace {
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::EInOutError& e) {
    return e.what();
  }
  return "ok";
}
}  // namespace

TEST(RecordFileTest, ReadsTheFirstRecordOfALongerFile) {
  TempDir dir;
  Bytes data = testfiles::PatternBytes(100);
  testfiles::WriteBytes(dir / "r.dat", data);
  Bytes rec(48);
  rt::ReadRecordFile(dir / "r.dat", rec.data(), rec.size());
  EXPECT_EQ(rec, Bytes(data.begin(), data.begin() + 48));
}

TEST(RecordFileTest, ShortFileCopiesWhatItHasThenRaises) {
  TempDir dir;
  testfiles::WriteBytes(dir / "r.dat", Bytes{1, 2, 3});
  Bytes rec(8, 0xEE);
  EXPECT_EQ(ErrorOf([&] { rt::ReadRecordFile(dir / "r.dat", rec.data(), rec.size()); }), "Read beyond end of file");
  EXPECT_EQ(rec, (Bytes{1, 2, 3, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST(RecordFileTest, MissingReadOnlyAndFolderErrors) {
  TempDir dir;
  Bytes rec(8);
  EXPECT_EQ(ErrorOf([&] { rt::ReadRecordFile(dir / "none.dat", rec.data(), 8); }), "File not found");
  EXPECT_EQ(ErrorOf([&] { rt::ReadRecordFile(dir / "none/x.dat", rec.data(), 8); }), "File not found");
  // A folder where the file should be cannot be opened for writing.
  std::filesystem::create_directory(dir / "folder.dat");
  EXPECT_EQ(ErrorOf([&] { rt::ReadRecordFile(dir / "folder.dat", rec.data(), 8); }), "I/O error 21");

  testfiles::WriteBytes(dir / "ro.dat", testfiles::PatternBytes(8));
  chmod((dir / "ro.dat").c_str(), 0444);
  EXPECT_EQ(testfiles::RunUnprivileged([&] { rt::ReadRecordFile(dir / "ro.dat", rec.data(), 8); }),
            "File access denied");
}

// Only a regular file is read: a pipe would keep the reader waiting for good and a device
// might never end. Each read runs in a child that an alarm ends, so a reader that waits fails.
TEST(RecordFileTest, AnythingButARegularFileIsRefusedWithoutWaiting) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "pipe.dat").c_str(), 0666), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "device.dat");
  Bytes rec(8);
  for (const char* name : {"pipe.dat", "device.dat"}) {
    SCOPED_TRACE(name);
    const std::string path = dir / name;
    EXPECT_EQ(testfiles::RunWithTimeLimit(5, [&] { rt::ReadRecordFile(path, rec.data(), rec.size()); }),
              "File access denied");
    EXPECT_EQ(testfiles::RunWithTimeLimit(5, [&] { rt::ReadDataRecord(path, rec.data(), rec.size()); }),
              "File access denied");
  }
  // A record saved where a pipe stands replaces the pipe.
  const std::string pipe = dir / "pipe.dat";
  EXPECT_EQ(testfiles::RunWithTimeLimit(5, [&] { rt::WriteTextFile(pipe, "filler\r\n"); }), "ok");
  ASSERT_TRUE(std::filesystem::is_regular_file(pipe));
  EXPECT_EQ(testfiles::ReadBytes(pipe), (Bytes{'f', 'i', 'l', 'l', 'e', 'r', '\r', '\n'}));
}

// The error texts are fixed and name no file; the error carries the file and the failed step.
TEST(RecordFileTest, ErrorsCarryTheFileAndTheStep) {
  TempDir dir;
  testfiles::WriteBytes(dir / "short.dat", Bytes{1, 2, 3});
  std::filesystem::create_symlink("/dev/null", dir / "device.dat");
  struct Case {
    const char* file;
    const char* text;
    const char* step;
  } cases[] = {{"none.dat", "File not found", "opening it"},
               {"short.dat", "Read beyond end of file", "reading its first 8 bytes: it ends after 3"},
               {"device.dat", "File access denied", "opening it: it is not a regular file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Bytes rec(8);
    try {
      rt::ReadDataRecord(dir / c.file, rec.data(), rec.size());
      ADD_FAILURE() << "no error";
    } catch (const rt::EInOutError& e) {
      EXPECT_STREQ(e.what(), c.text);
      EXPECT_EQ(e.FileName, dir / c.file);
      EXPECT_EQ(e.Step, c.step);
    }
  }
}

// Data files of the installation (map records) are read without write access, so a
// read-only installation serves; they read like records otherwise.
TEST(RecordFileTest, DataRecordsAreReadFromReadOnlyFiles) {
  TempDir dir;
  testfiles::WriteBytes(dir / "map.dat", testfiles::PatternBytes(12));
  chmod((dir / "map.dat").c_str(), 0444);
  Bytes rec(8);
  EXPECT_EQ(testfiles::RunUnprivileged([&] { rt::ReadDataRecord(dir / "map.dat", rec.data(), 8); }), "ok");
  rt::ReadDataRecord(dir / "map.dat", rec.data(), 8);
  EXPECT_EQ(rec, testfiles::PatternBytes(8));
  Bytes longer(13);
  EXPECT_EQ(ErrorOf([&] { rt::ReadDataRecord(dir / "map.dat", longer.data(), 13); }), "Read beyond end of file");
  EXPECT_EQ(ErrorOf([&] { rt::ReadDataRecord(dir / "none.dat", rec.data(), 8); }), "File not found");
}

TEST(RecordFileTest, WriteReplacesTheWholeFileAndKeepsItsMode) {
  TempDir dir;
  testfiles::WriteBytes(dir / "r.dat", testfiles::PatternBytes(100));
  chmod((dir / "r.dat").c_str(), 0640);
  Bytes rec = testfiles::PatternBytes(48, 5);
  rt::WriteRecordFile(dir / "r.dat", rec.data(), rec.size());
  EXPECT_EQ(testfiles::ReadBytes(dir / "r.dat"), rec);
  struct stat st;
  ASSERT_EQ(stat((dir / "r.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"r.dat"});

  rt::WriteTextFile(dir / "t.txt", "hello\r\n");
  EXPECT_EQ(testfiles::ReadBytes(dir / "t.txt"), (Bytes{'h', 'e', 'l', 'l', 'o', '\r', '\n'}));
}

TEST(RecordFileTest, FailedWritesLeaveTheOldFileWholeAndNoTemporaryFile) {
  TempDir dir;
  Bytes old = testfiles::PatternBytes(48);
  Bytes rec = testfiles::PatternBytes(48, 9);
  testfiles::WriteBytes(dir / "r.dat", old);

  // Disk full: the write stops after 20 bytes.
  EXPECT_EQ(testfiles::RunWithFileSizeLimit(20, [&] { rt::WriteRecordFile(dir / "r.dat", rec.data(), rec.size()); }),
            "Disk full");
  EXPECT_EQ(testfiles::ReadBytes(dir / "r.dat"), old);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"r.dat"});

  // A read-only file is not replaced.
  chmod((dir / "r.dat").c_str(), 0444);
  EXPECT_EQ(testfiles::RunUnprivileged([&] { rt::WriteRecordFile(dir / "r.dat", rec.data(), rec.size()); }),
            "File access denied");
  EXPECT_EQ(testfiles::ReadBytes(dir / "r.dat"), old);

  // A read-only folder takes no temporary file.
  chmod((dir / "r.dat").c_str(), 0666);
  std::filesystem::create_directory(dir / "ro");
  testfiles::WriteBytes(dir / "ro/r.dat", old);
  chmod((dir / "ro").c_str(), 0555);
  EXPECT_EQ(testfiles::RunUnprivileged([&] { rt::WriteRecordFile(dir / "ro/r.dat", rec.data(), rec.size()); }),
            "File access denied");
  EXPECT_EQ(testfiles::ReadBytes(dir / "ro/r.dat"), old);
  chmod((dir / "ro").c_str(), 0777);

  EXPECT_EQ(ErrorOf([&] { rt::WriteRecordFile(dir / "nofolder/r.dat", rec.data(), rec.size()); }), "File not found");
  EXPECT_EQ(dir.Entries().size(), 2u);
}

// A save stopped between writing its temporary file and the rename leaves the file behind;
// the next save of the same store removes such leftovers, but never a file that a save in
// progress still holds (locked, or made a moment ago) nor the files of other stores.
TEST(RecordFileTest, SaveRemovesTemporaryFilesThatEarlierSavesLeft) {
  TempDir dir;
  testfiles::WriteBytes(dir / "r.dat", Bytes{1});
  auto make = [&](const std::string& name, bool old) {
    testfiles::WriteBytes(dir / name, Bytes{9});
    if (old) {
      const timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, (dir / name).c_str(), times, 0), 0);
    }
  };
  for (const char* name : {"r.dat.tmpAb3xYz", "r.dat.tmp000000", "r.dat.tmpQWERTY"}) make(name, true);
  make("r.dat.tmpFresh1", false);   // its save may still be running
  make("r.dat.tmpLocked", true);    // a save in progress holds it
  make("q.dat.tmpAb3xYz", true);    // another store's
  make("r.dat.tmpToolong", true);   // not a name a save makes
  make("r.dat.tmp", true);
  const int held = open((dir / "r.dat.tmpLocked").c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  rt::WriteRecordFile(dir / "r.dat", Bytes{2}.data(), 1);
  close(held);

  auto entries = dir.Entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"q.dat.tmpAb3xYz", "r.dat", "r.dat.tmp", "r.dat.tmpFresh1",
                                               "r.dat.tmpLocked", "r.dat.tmpToolong"}));
  EXPECT_EQ(testfiles::ReadBytes(dir / "r.dat"), Bytes{2});
}
