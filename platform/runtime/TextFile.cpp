/*
 * Loads the whole file into memory when constructed, then parses it with a single cursor, pos_,
 * that every read advances. Line reads take text up to the next line feed. ReadInt and ReadReal
 * first skip blanks and line ends, check one token by hand, and then drop the rest of that line,
 * so each number consumes its own line. Parse errors report the line number of the cursor at the
 * moment they are raised.
 */
#include "TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>

#include "Errors.h"
#include "RecordFile.h"

namespace rt {

// Reads in 64 KiB chunks until read returns 0, retrying a read cut short by a signal; on a read
// error the descriptor is closed before the error is raised.
TextReader::TextReader(const std::string& nativePath) : path_(nativePath) {
  int fd = OpenRegularFile(nativePath, O_RDONLY);
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      RaiseIOError(err, path_, "reading it");
    }
    if (n == 0) break;
    data_.append(buf, static_cast<std::size_t>(n));
  }
  close(fd);
}

bool TextReader::Eof() const { return pos_ >= data_.size(); }

void TextReader::InvalidNumber(const char* what) const {
  const auto line = 1 + std::count(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(pos_), '\n');
  RaiseInvalidNumber(path_, std::string("reading ") + what + " from line " + std::to_string(line));
}

std::string TextReader::ReadLine(std::size_t capacity) {
  if (Eof()) return {};
  std::size_t end = data_.find('\n', pos_);
  std::size_t next = end == std::string::npos ? data_.size() : end + 1;
  if (end == std::string::npos) end = data_.size();
  std::size_t lineEnd = end;
  // Only a carriage return directly before the line end is dropped. When `capacity` cuts the text
  // short, pos_ still moves past the whole line.
  if (lineEnd > pos_ && data_[lineEnd - 1] == '\r') --lineEnd;
  std::string line = data_.substr(pos_, std::min(lineEnd - pos_, capacity));
  pos_ = next;
  return line;
}

// A capacity of 0 consumes the line and keeps none of it.
void TextReader::SkipLine() { ReadLine(0); }

bool TextReader::SkipBlanks() {
  while (pos_ < data_.size()) {
    char c = data_[pos_];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
    ++pos_;
  }
  return !Eof();
}

std::int32_t TextReader::ReadInt() {
  if (!SkipBlanks()) return 0;
  // The number is the run of characters up to the next blank or control character.
  constexpr std::size_t kMaxToken = 32;
  std::size_t end = pos_;
  // The scan stops after 32 characters; anything after that is dropped with the rest of the line
  // by SkipLine.
  while (end < data_.size() && end - pos_ < kMaxToken) {
    auto c = static_cast<unsigned char>(data_[end]);
    if (c <= ' ' || c == 0x7F) break;
    ++end;
  }
  std::size_t p = pos_;
  bool negative = false;
  // data_[p] exists here because SkipBlanks returned true.
  if (data_[p] == '+' || data_[p] == '-') {
    negative = data_[p] == '-';
    ++p;
  }
  if (p == end) InvalidNumber("a whole number");
  std::int64_t value = 0;
  for (; p < end; ++p) {
    char c = data_[p];
    if (c < '0' || c > '9') InvalidNumber("a whole number");
    value = value * 10 + (c - '0');
    // The bound 2147483648 lets "-2147483648" through: it is negated and then passes the check
    // below, while "2147483648" fails there. The bound also keeps the int64 accumulator from
    // overflowing.
    if (value > 2147483648LL) InvalidNumber("a whole number");
  }
  if (negative) value = -value;
  if (value > 2147483647LL) InvalidNumber("a whole number");
  pos_ = end;
  // A line such as "12 apples" therefore yields 12.
  SkipLine();
  return static_cast<std::int32_t>(value);
}

double TextReader::ReadReal() {
  if (!SkipBlanks()) return 0.0;
  std::size_t end = pos_;
  while (end < data_.size()) {
    auto c = static_cast<unsigned char>(data_[end]);
    if (c <= ' ' || c == 0x7F) break;
    ++end;
  }
  // Checked by hand first: from_chars alone would also take "inf", "nan" and hex forms.
  const char* const first = data_.data() + pos_;
  const char* const last = data_.data() + end;
  const char* p = first;
  // The sign is read here and from_chars is given only the body, which starts at `body`; the sign
  // is applied at the end.
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  const char* const body = p;
  auto digits = [&p, last] {
    const char* from = p;
    while (p < last && *p >= '0' && *p <= '9') ++p;
    return p - from;
  };
  // Digits are counted on both sides of the '.', so ".5" and "5." are accepted but "." alone is
  // not.
  auto mantissa = digits();
  if (p < last && *p == '.') {
    ++p;
    mantissa += digits();
  }
  if (mantissa == 0) InvalidNumber("a number");
  if (p < last && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p < last && (*p == '+' || *p == '-')) ++p;
    if (digits() == 0) InvalidNumber("a number");
  }
  if (p != last) InvalidNumber("a number");
  double value = 0.0;
  const auto [stop, ec] = std::from_chars(body, last, value, std::chars_format::general);
  // An out-of-range error code or a non-finite result raises the same numeric-format error.
  if (ec != std::errc() || stop != last || !std::isfinite(value)) InvalidNumber("a number");
  pos_ = end;
  SkipLine();
  return negative ? -value : value;
}

}  // namespace rt
