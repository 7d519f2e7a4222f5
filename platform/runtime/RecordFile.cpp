#include "RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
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

void ReplaceFile(const std::string& nativePath, const char* data, std::size_t size) {
  std::string target = ReplacementTarget(nativePath);
  mode_t mode = 0666;
  struct stat st;
  if (stat(target.c_str(), &st) == 0) {
    // An existing file that may not be written stays as it is: the save is refused, as
    // writing it in place would be.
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
  const char suffix[] = ".tmpXXXXXX";
  tmpName.insert(tmpName.end(), suffix, suffix + sizeof suffix);  // includes the terminator
  Fd fd(mkostemp(tmpName.data(), O_CLOEXEC));
  if (fd.get() < 0) RaiseIOError(errno);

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
  Fd fd(open(nativePath.c_str(), mode | O_CLOEXEC));
  if (fd.get() < 0) RaiseIOError(errno);
  auto* out = static_cast<char*>(buffer);
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd.get(), out + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseIOError(errno);
    }
    if (n == 0) RaiseReadBeyondEnd();
    got += static_cast<std::size_t>(n);
  }
}

}  // namespace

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
