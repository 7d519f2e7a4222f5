#pragma once
// Small file fixtures for tests: private temporary folders, whole-file reads and writes, and
// running a piece of code in a child process under conditions a test cannot set for itself
// (no superuser rights, a file size limit that makes writes fail as on a full disk).
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testfiles {

using Bytes = std::vector<std::uint8_t>;

// Makes a new empty folder skv_<tag>_XXXXXX under the system's temporary folder; its name is
// unique even among test programs that run at the same time. Throws, naming the folder and
// the reason, when it cannot be made. The caller removes it.
inline std::filesystem::path MakeUniqueFolder(const std::string& tag) {
  std::string tmpl = (std::filesystem::temp_directory_path() / ("skv_" + tag + "_XXXXXX")).string();
  if (mkdtemp(tmpl.data()) == nullptr)
    throw std::runtime_error("cannot make the temporary folder " + tmpl + ": " + std::strerror(errno));
  return tmpl;
}

// A temporary folder that is removed with its content when the object goes.
class TempDir {
public:
  explicit TempDir(const std::string& tag = "test") : path_(MakeUniqueFolder(tag).string()) {
    // Reachable for the unprivileged child of RunUnprivileged.
    chmod(path_.c_str(), 0777);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // The folder with a trailing '/'.
  std::string Folder() const { return path_ + "/"; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Names of the entries in the folder.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
    return names;
  }

private:
  std::string path_;
};

// A fresh empty temporary folder, with a trailing '/', that lasts until the test program ends
// and is then removed with its content: for fixtures that hand a path on to the code under test.
inline std::string MakeTempDir(const std::string& tag) {
  // Removes every folder made here when the program ends.
  struct Folders {
    std::vector<std::filesystem::path> Paths;
    ~Folders() {
      for (const auto& p : Paths) {
        std::error_code ec;
        std::filesystem::remove_all(p, ec);
      }
    }
  };
  static Folders folders;
  folders.Paths.push_back(MakeUniqueFolder(tag));
  return folders.Paths.back().string() + "/";
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write fixture " + path);
}

inline void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, Bytes(text.begin(), text.end()));
}

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Deterministic non-trivial bytes: every byte value appears, none of the records is all zero.
inline Bytes PatternBytes(std::size_t size, std::uint8_t salt = 0) {
  Bytes b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 37 + 11 + salt);
  return b;
}

// Runs `body` in a forked child after `prepare` and returns what the child reported: the
// text of the exception `body` threw, "ok" when it returned, or "setup failed" when
// `prepare` returned false.
inline std::string RunInChild(const std::function<bool()>& prepare, const std::function<void()>& body) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string result;
    if (!prepare()) {
      result = "setup failed";
    } else {
      try {
        body();
        result = "ok";
      } catch (const std::exception& e) {
        result = e.what();
      }
    }
    ssize_t ignored = write(fds[1], result.data(), result.size());
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return out;
}

// The superuser ignores file permission bits, so a read-only file is only read-only for an
// ordinary user: the child gives up its rights (user "nobody") before running `body`.
inline std::string RunUnprivileged(const std::function<void()>& body) {
  return RunInChild(
      [] {
        if (geteuid() != 0) return true;
        return setgid(65534) == 0 && setuid(65534) == 0;
      },
      body);
}

// Runs `body` with the process's file size limit at `maxBytes`: a write past it fails with
// EFBIG, exactly as a file system that has run out of room fails a write.
inline std::string RunWithFileSizeLimit(std::size_t maxBytes, const std::function<void()>& body) {
  return RunInChild(
      [maxBytes] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{static_cast<rlim_t>(maxBytes), static_cast<rlim_t>(maxBytes)};
        return setrlimit(RLIMIT_FSIZE, &lim) == 0;
      },
      body);
}

// Waits up to `seconds` for the child process to end; its wait status, or -1 when it still
// runs.
inline int WaitForExit(pid_t pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

// Runs `body` for at most `seconds`: a body that blocks (say, in a read that never returns)
// is ended by the alarm, and the result is then "".
inline std::string RunWithTimeLimit(unsigned seconds, const std::function<void()>& body) {
  return RunInChild(
      [seconds] {
        signal(SIGALRM, SIG_DFL);
        alarm(seconds);
        return true;
      },
      body);
}

// Runs `body` with room for at most `extraBytes` more of address space than the process
// has now: an allocation beyond that fails (std::bad_alloc, or the end of the child under a
// sanitizer, which reports "" then).
inline std::string RunWithMemoryLimit(std::size_t extraBytes, const std::function<void()>& body) {
  return RunInChild(
      [extraBytes] {
        std::ifstream status("/proc/self/status");
        std::string line;
        std::size_t kib = 0;
        while (std::getline(status, line))
          if (line.rfind("VmSize:", 0) == 0) kib = std::stoul(line.substr(7));
        if (kib == 0) return false;
        const rlim_t limit = static_cast<rlim_t>(kib * 1024 + extraBytes);
        rlimit lim{limit, limit};
        return setrlimit(RLIMIT_AS, &lim) == 0;
      },
      body);
}

}  // namespace testfiles
