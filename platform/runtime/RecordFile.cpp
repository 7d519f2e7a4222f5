#include "RecordFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "Errors.h"

namespace rt {

namespace {

class Fd {
public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting the errno of a failed close (0 on success).
  int Close() {
    int rc = close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : errno;
  }

private:
  int fd_;
};

// Writes everything or returns the errno that stopped it.
int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

// The file the replacement goes to: a symbolic link is followed so that the link stays.
std::string ReplacementTarget(const std::string& nativePath) {
  char buf[PATH_MAX];
  if (realpath(nativePath.c_str(), buf) != nullptr) return buf;
  return nativePath;
}

constexpr char kTempSuffix[] = ".tmpXXXXXX";
// A temporary file at most this many seconds old may belong to a save that has made it but
// not yet locked it.
constexpr time_t kTempGraceSeconds = 10;

// Whether `name` is a temporary file that a save of `base` makes: base + ".tmp" + the six
// letters or digits that mkostemp puts in place of the X's.
bool IsTemporaryOf(const std::string& name, const std::string& base) {
  const std::size_t stem = base.size() + 4;
  if (name.size() != stem + 6 || name.compare(0, base.size(), base) != 0 ||
      name.compare(base.size(), 4, ".tmp") != 0)
    return false;
  for (std::size_t i = stem; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// Removes the temporary files that earlier saves of `target` left behind when they were
// stopped between making the file and renaming it. A save holds a lock on its temporary file
// until it has renamed it, so a locked file (or one too new to be locked yet) belongs to a
// save in progress, perhaps of another process, and stays. Failures are ignored: the save
// itself has already succeeded.
void RemoveStaleTemporaries(const std::string& target) {
  const auto slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
  if (dir == nullptr) return;
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryOf(name, base)) continue;
    const std::string path = folder + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (st.st_mtime > now - kTempGraceSeconds) continue;
    Fd fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0 || flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    unlink(path.c_str());
  }
  closedir(dir);
}

void ReplaceFile(const std::string& nativePath, const char* data, std::size_t size) {
  std::string target = ReplacementTarget(nativePath);
  mode_t mode = 0666;
  struct stat st;
  if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // An existing file that may not be written stays as it is: the save is refused, as
    // writing it in place would be. (Anything but a regular file, such as a pipe, whose open
    // would wait for a reader, is replaced by the new file.)
    int probe = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (probe < 0) RaiseIOError(errno);
    close(probe);
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }

  std::vector<char> tmpName(target.begin(), target.end());
  tmpName.insert(tmpName.end(), kTempSuffix, kTempSuffix + sizeof kTempSuffix);  // includes the terminator
  Fd fd(mkostemp(tmpName.data(), O_CLOEXEC));
  if (fd.get() < 0) RaiseIOError(errno);
  // The lock marks the file as a save in progress until the rename (see
  // RemoveStaleTemporaries); it lives on a second descriptor so that the file can be closed,
  // and its close checked, before the rename.
  flock(fd.get(), LOCK_EX);
  Fd lock(fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));

  int err = WriteAll(fd.get(), data, size);
  if (err == 0 && fchmod(fd.get(), mode) != 0) err = errno;
  if (err == 0 && fsync(fd.get()) != 0) err = errno;
  int closeErr = fd.Close();
  if (err == 0) err = closeErr;
  if (err == 0 && rename(tmpName.data(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    unlink(tmpName.data());
    RaiseIOError(err);
  }
  lock.Close();
  RemoveStaleTemporaries(target);
  // Make the new name lasting too; the content is already safe, so a failure here is no error.
  auto slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
}

// Opens the file with `mode` and reads its first `size` bytes into `buffer`.
void ReadOpened(const std::string& nativePath, int mode, void* buffer, std::size_t size) {
  Fd fd(OpenRegularFile(nativePath, mode));
  auto* out = static_cast<char*>(buffer);
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd.get(), out + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseIOError(errno, nativePath, "reading it");
    }
    if (n == 0)
      RaiseReadBeyondEnd(nativePath,
                         "reading its first " + std::to_string(size) + " bytes: it ends after " + std::to_string(got));
    got += static_cast<std::size_t>(n);
  }
}

}  // namespace

int OpenRegularFile(const std::string& nativePath, int mode) {
  // Without O_NONBLOCK the open of a pipe would wait for a writer.
  const int fd = open(nativePath.c_str(), mode | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) RaiseIOError(errno, nativePath, "opening it");
  struct stat st;
  int err = fstat(fd, &st) != 0 ? errno : 0;
  if (err == 0 && S_ISDIR(st.st_mode)) err = EISDIR;  // as reading a folder fails
  if (err != 0) {
    close(fd);
    RaiseIOError(err, nativePath, "opening it");
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    RaiseIOError(EACCES, nativePath, "opening it: it is not a regular file");
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

void ReadRecordFile(const std::string& nativePath, void* buffer, std::size_t size) {
  ReadOpened(nativePath, O_RDWR, buffer, size);
}

void ReadDataRecord(const std::string& nativePath, void* buffer, std::size_t size) {
  ReadOpened(nativePath, O_RDONLY, buffer, size);
}

void WriteRecordFile(const std::string& nativePath, const void* buffer, std::size_t size) {
  ReplaceFile(nativePath, static_cast<const char*>(buffer), size);
}

void WriteTextFile(const std::string& nativePath, const std::string& content) {
  ReplaceFile(nativePath, content.data(), content.size());
}

}  // namespace rt
