#pragma once
// The programs' 8-bit text data files (language, mission, shop and help texts): Windows-1250
// bytes (the Polish code page), lines ended by CR LF. Texts are written here in UTF-8 and
// converted; a character the code page lacks is a generator bug and throws.
#include <string>
#include <string_view>
#include <vector>

namespace datagen {

std::string ToCp1250(std::string_view utf8);

class TextFileBuilder {
public:
  // Appends one line (UTF-8 in, converted). A line must not hold a line break.
  TextFileBuilder& Line(std::string_view utf8);
  TextFileBuilder& Line(long long number);
  // The file's bytes.
  const std::string& Bytes() const { return bytes_; }
  int Lines() const { return lines_; }

private:
  std::string bytes_;
  int lines_ = 0;
};

}  // namespace datagen
