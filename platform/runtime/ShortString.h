#pragma once
// Length-prefixed 8-bit strings of fixed capacity, as stored in the records: a length byte
// then N character bytes. The stored bytes are kept exactly as they are: stale characters
// after the length survive a load/save round trip, and a length byte larger than N is kept
// but read as N.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rt {

template <std::size_t N>
struct ShortString {
  static_assert(N <= 255);
  std::array<std::uint8_t, N + 1> Bytes{};  // Bytes[0] is the length

  std::size_t Length() const { return std::min<std::size_t>(Bytes[0], N); }
  std::string Str() const { return std::string(reinterpret_cast<const char*>(Bytes.data() + 1), Length()); }
  // Copies the new text's length byte and characters over the start of the field (at most N);
  // the character bytes after the new length keep what they held.
  void Assign(std::string_view text) {
    std::size_t n = std::min(text.size(), N);
    Bytes[0] = static_cast<std::uint8_t>(n);
    std::memcpy(Bytes.data() + 1, text.data(), n);
  }
  static constexpr std::size_t Capacity = N;
};

// Reads/writes a ShortString<N> at a byte offset of a raw record.
template <std::size_t N>
ShortString<N> GetShortString(const std::uint8_t* record) {
  ShortString<N> s;
  std::memcpy(s.Bytes.data(), record, N + 1);
  return s;
}
template <std::size_t N>
void PutShortString(std::uint8_t* record, const ShortString<N>& s) {
  std::memcpy(record, s.Bytes.data(), N + 1);
}

// Windows-1250 (the Polish code page) 8-bit text to Unicode, for drawing.
std::u32string Cp1250ToUtf32(std::string_view text);
std::string Cp1250ToUtf8(std::string_view text);
// UTF-8 to Windows-1250; characters the code page lacks become '?'.
std::string Utf8ToCp1250(std::string_view text);
// Windows-1250 text in upper case: every lower-case letter of the code page (a-z, ą, ć, ę, ł,
// ń, ó, ś, ź, ż and the other Central European letters) becomes its capital; ß, µ and every
// other byte stay as they are.
std::string Cp1250UpperCase(std::string_view text);

}  // namespace rt
