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
  // The number is the run of characters up to the next blank or control character.
  constexpr std::size_t kMaxToken = 32;
  std::size_t end = pos_;
  while (end < data_.size() && end - pos_ < kMaxToken) {
    auto c = static_cast<unsigned char>(data_[end]);
    if (c <= ' ' || c == 0x7F) break;
    ++end;
  }
  std::size_t p = pos_;
  bool negative = false;
  if (data_[p] == '+' || data_[p] == '-') {
    negative = data_[p] == '-';
    ++p;
  }
  if (p == end) RaiseInvalidNumber();
  std::int64_t value = 0;
  for (; p < end; ++p) {
    char c = data_[p];
    if (c < '0' || c > '9') RaiseInvalidNumber();
    value = value * 10 + (c - '0');
    if (value > 2147483648LL) RaiseInvalidNumber();
  }
  if (negative) value = -value;
  if (value > 2147483647LL) RaiseInvalidNumber();
  pos_ = end;
  SkipLine();
  return static_cast<std::int32_t>(value);
}

}  // namespace rt
