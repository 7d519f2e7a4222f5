/*
 * Runs this build's datagen binary through the shell to write a data set into a folder, and gives
 * tests the readers they use on it. Generate makes a one-off set in a new temporary folder and
 * keeps datagen's error output in a log beside it. SharedSet makes one set per datagen binary,
 * letting parallel test processes take turns through an exclusive flock on a lock file beside the
 * set; it regenerates only when a stamp of the binary's size and write time differs. ReadAll and
 * ListFiles read the results, and Resolve maps a backslash game path onto disk, matching each
 * component case-insensitively when no exact match exists.
 */
#include "Generation.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "TestFiles.h"

namespace datagen_test {

namespace fs = std::filesystem;

fs::path Generate(const std::string& only) {
  // The folder without its trailing '/'; the log goes beside it, not into the set.
  const std::string dir = fs::path(testfiles::MakeTempDir("datagen")).parent_path().string();
  // The binary and folder are single-quoted so spaces in them survive the shell; stderr goes to
  // dir + ".log".
  std::string cmd = std::string("'") + SKV_GAME_DIR + "/datagen' '" + dir + "'";
  if (!only.empty()) cmd += " --only '" + only + "'";
  cmd += " 2>'" + dir + ".log'";
  // gtest evaluates the streamed message only when the expectation fails, so the log is read only
  // then; it is removed in both cases.
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << [&] {
    auto log = ReadAll(dir + ".log");
    return std::string(log.begin(), log.end());
  }();
  std::filesystem::remove(dir + ".log");
  return dir;
}

// A missing or unreadable file gives an empty vector, because the stream yields no characters;
// SharedSet relies on this when no .stamp exists yet.
std::vector<std::uint8_t> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names starting with '.' are skipped, which keeps SharedSet's .stamp out of comparisons with a
// fresh set; sorting makes two listings comparable whatever order the directory walk takes.
std::vector<std::string> ListFiles(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(fs::relative(e.path(), root).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

// The shared set is generated once per build of datagen and reused by every test process:
// a lock file serialises the processes that ctest runs in parallel, and a stamp names the
// datagen binary (size and time) that made the set.
const fs::path& SharedSet() {
  // As a function-local static, the lambda runs once per process, on the first call.
  static const fs::path folder = [] {
    fs::path root = fs::path(SKV_GAME_DIR).parent_path() / "datagen_test_set";
    fs::path bin = fs::path(SKV_GAME_DIR) / "datagen";
    std::string stamp = std::to_string(fs::file_size(bin)) + " " +
                        std::to_string(fs::last_write_time(bin).time_since_epoch().count());
    int lock = open((root.string() + ".lock").c_str(), O_CREAT | O_RDWR, 0644);
    EXPECT_GE(lock, 0);
    // Blocks until no other process holds the lock. The stamp check and the regeneration both
    // happen under it, so one process generates the set while the others wait and then find the
    // new stamp.
    flock(lock, LOCK_EX);
    auto old = ReadAll(root / ".stamp");
    if (std::string(old.begin(), old.end()) != stamp) {
      fs::remove_all(root);
      fs::create_directories(root);
      std::string cmd = "'" + bin.string() + "' '" + root.string() + "' 2>/dev/null";
      EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
      // The stamp is written only after generation, so an interrupted run leaves an old or missing
      // stamp and the next process regenerates.
      std::ofstream(root / ".stamp") << stamp;
    }
    flock(lock, LOCK_UN);
    close(lock);
    return root;
  }();
  return folder;
}

// Example: "Graphics\\i_spec7.dds" on a disk holding graphics/i_spec7.dds. "Graphics" does not
// exist exactly, so the folder scan matches "graphics" by lower-case comparison, and then
// "i_spec7.dds" matches exactly.
fs::path Resolve(const fs::path& root, const std::string& gamePath) {
  fs::path cur = root;
  std::size_t start = 0;
  while (start <= gamePath.size()) {
    std::size_t end = gamePath.find('\\', start);
    if (end == std::string::npos) end = gamePath.size();
    std::string part = gamePath.substr(start, end - start);
    start = end + 1;
    if (fs::exists(cur / part)) {
      cur /= part;
      continue;
    }
    auto lower = [](std::string s) {
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return s;
    };
    bool found = false;
    if (fs::is_directory(cur))
      for (const auto& e : fs::directory_iterator(cur))
        if (lower(e.path().filename().string()) == lower(part)) {
          cur = e.path();
          found = true;
          break;
        }
    if (!found) return {};
  }
  return cur;
}

}  // namespace datagen_test
