#pragma once
// An array indexed First..Last, as the records and tables of the game number their slots
// (slots 1..20, cooldowns 0..14). Every index is checked: an index outside the range is a
// programming error or an unchecked value from a data file, and raises std::out_of_range
// instead of reading or writing past the table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace rt {

template <class T, std::int64_t First, std::int64_t Last>
class RangeArray {
  static_assert(First <= Last);

public:
  static constexpr std::int64_t Low = First;
  static constexpr std::int64_t High = Last;
  static constexpr std::size_t Count = static_cast<std::size_t>(Last - First + 1);

  T& operator[](std::int64_t i) { return items_[Offset(i)]; }
  const T& operator[](std::int64_t i) const { return items_[Offset(i)]; }

  static constexpr bool Contains(std::int64_t i) { return i >= First && i <= Last; }
  void fill(const T& value) { items_.fill(value); }

  // Elements in index order, First first.
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

private:
  static std::size_t Offset(std::int64_t i) {
    if (!Contains(i)) throw std::out_of_range("index " + std::to_string(i) + " outside " + std::to_string(First) +
                                              ".." + std::to_string(Last));
    return static_cast<std::size_t>(i - First);
  }

  std::array<T, Count> items_{};
};

}  // namespace rt
