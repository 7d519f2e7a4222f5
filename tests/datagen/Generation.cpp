#include "Generation.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace datagen_test {

namespace fs = std::filesystem;

fs::path Generate(const std::string& only) {
  std::string tmpl = (fs::temp_directory_path() / "skv_datagen_XXXXXX").string();
  char* dir = mkdtemp(tmpl.data());
  EXPECT_NE(dir, nullptr);
  std::string cmd = std::string("'") + SKV_GAME_DIR + "/datagen' '" + tmpl + "'";
  if (!only.empty()) cmd += " --only '" + only + "'";
  cmd += " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return tmpl;
}

std::vector<std::uint8_t> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ListFiles(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

const fs::path& SharedSet() {
  // One full generation per build of datagen, shared by every test process (each test runs in
  // a process of its own): the first process generates under a file lock, the others wait and
  // reuse the folder while its stamp is newer than the datagen program.
  static const fs::path path = [] {
    const fs::path dir = fs::path(SKV_GAME_DIR).parent_path() / "datagen_shared_set";
    const fs::path stamp = dir.string() + ".stamp";
    const fs::path exe = fs::path(SKV_GAME_DIR) / "datagen";
    const std::string lock = dir.string() + ".lock";
    const int fd = open(lock.c_str(), O_CREAT | O_RDWR, 0644);
    EXPECT_GE(fd, 0) << lock;
    if (fd >= 0) flock(fd, LOCK_EX);
    std::error_code ec;
    const bool fresh = fs::exists(stamp) && fs::last_write_time(stamp, ec) >= fs::last_write_time(exe, ec);
    if (!fresh) {
      fs::remove_all(dir, ec);
      fs::remove(stamp, ec);
      fs::create_directories(dir);
      const std::string cmd = "'" + exe.string() + "' '" + dir.string() + "' 2>/dev/null";
      if (std::system(cmd.c_str()) == 0) std::ofstream(stamp) << "complete\n";
      else ADD_FAILURE() << cmd;
    }
    if (fd >= 0) {
      flock(fd, LOCK_UN);
      close(fd);
    }
    return dir;
  }();
  return path;
}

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
