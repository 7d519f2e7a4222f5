#include "TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "Errors.h"

namespace rt {

TextReader::TextReader(const std::string& nativePath) {
  int fd = open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseIOError(errno);
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      RaiseIOError(err);
    }
    if (n == 0) break;
    data_.append(buf, static_cast<std::size_t>(n));
  }
  close(fd);
}

bool TextReader::Eof() const { return pos_ >= data_.size(); }

std::string TextReader::ReadLine(std::size_t capacity) {
  if (Eof()) return {};
  std::size_t end = data_.find('\n', pos_);
  std::size_t next = end == std::string::npos ? data_.size() : end + 1;
  if (end == std::string::npos) end = data_.size();
  std::size_t lineEnd = end;
  if (lineEnd > pos_ && data_[lineEnd - 1] == '\r') --lineEnd;
  std::string line = data_.substr(pos_, std::min(lineEnd - pos_, capacity));
  pos_ = next;
  return line;
}

void TextReader::SkipLine() { ReadLine(0); }

std::int32_t TextReader::ReadInt() {
  while (pos_ < data_.size()) {
    char c = data_[pos_];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
    ++pos_;
  }
  if (Eof()) return 0;
  std::size_t p = pos_;
  bool negative = false;
  if (data_[p] == '+' || data_[p] == '-') {
    negative = data_[p] == '-';
    ++p;
  }
  std::int64_t value = 0;
  std::size_t digits = 0;
  while (p < data_.size() && data_[p] >= '0' && data_[p] <= '9') {
    value = value * 10 + (data_[p] - '0');
    if (value > 2147483648LL) RaiseInvalidNumber();
    ++p;
    ++digits;
  }
  if (digits == 0) RaiseInvalidNumber();
  if (negative) value = -value;
  if (value > 2147483647LL) RaiseInvalidNumber();
  pos_ = p;
  SkipLine();
  return static_cast<std::int32_t>(value);
}

}  // namespace rt
