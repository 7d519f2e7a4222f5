#pragma once
// Line-oriented 8-bit text data files, read by one set of rules:
// - a line ends at a line feed; a carriage return before it is not part of the line;
// - a value of fixed capacity N keeps the first N characters of its line;
// - a number is a decimal integer with an optional sign, read after skipping blanks, tabs and
//   line ends: the characters up to the next blank or control character (at most 32) must
//   form it, and the rest of its line is ignored; anything else raises EInOutError 106
//   "Invalid numeric format", as does a number outside the signed 32-bit range;
// - a real number is read the same way: an optional sign, decimal digits with at most one '.'
//   as the separator whatever the locale, and an optional exponent (e or E, an optional sign,
//   digits); at least one digit before the exponent; the characters up to the next blank or
//   control character must form it, and a value beyond the range of a double is an error;
// - a file that ends early is no error: missing texts are empty, missing numbers 0;
// - a missing file raises EInOutError "File not found"; anything but a regular file in its
//   place is refused (OpenRegularFile). The errors name the file and the step that failed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <limits>

namespace rt {

class TextReader {
public:
  explicit TextReader(const std::string& nativePath);
  // True once every byte has been consumed.
  bool Eof() const;
  // Reads the next line (without its line end), keeping at most `capacity` characters;
  // at the end of the file returns "".
  std::string ReadLine(std::size_t capacity = std::numeric_limits<std::size_t>::max());
  void SkipLine();
  // Reads one decimal integer by the rules above, then skips the rest of its line.
  // At the end of the file returns 0.
  std::int32_t ReadInt();
  // Reads one real number by the rules above, then skips the rest of its line.
  // At the end of the file returns 0.
  double ReadReal();

private:
  // Skips blanks, tabs and line ends; false at the end of the file.
  bool SkipBlanks();
  // Raises "Invalid numeric format", naming the file and the line of the number (`what`).
  [[noreturn]] void InvalidNumber(const char* what) const;
  std::string path_;
  std::string data_;
  std::size_t pos_ = 0;
};

}  // namespace rt
