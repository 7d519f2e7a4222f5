#pragma once
// Little-endian numeric fields at fixed byte offsets of a raw record. Records are kept as
// their stored bytes so that padding and stale bytes are written back exactly; these helpers
// read and write single fields in place.
#include <cstdint>
#include <cstring>

namespace rt {

inline std::int32_t GetInt32(const std::uint8_t* p) {
  std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                    std::uint32_t(p[3]) << 24;
  return static_cast<std::int32_t>(v);
}

inline void PutInt32(std::uint8_t* p, std::int32_t value) {
  auto v = static_cast<std::uint32_t>(value);
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline double GetFloat64(const std::uint8_t* p) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

inline void PutFloat64(std::uint8_t* p, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// A signed 32-bit little-endian field used like an int: read it, assign it, add to it.
// Arithmetic wraps as the stored 32-bit integer does.
class Int32Ref {
public:
  explicit Int32Ref(std::uint8_t* p) : p_(p) {}
  operator std::int32_t() const { return GetInt32(p_); }
  Int32Ref& operator=(std::int32_t v) {
    PutInt32(p_, v);
    return *this;
  }
  Int32Ref& operator=(const Int32Ref& other) { return *this = static_cast<std::int32_t>(other); }
  Int32Ref& operator+=(std::int32_t v) {
    return *this = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetInt32(p_)) + static_cast<std::uint32_t>(v));
  }
  Int32Ref& operator-=(std::int32_t v) {
    return *this = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetInt32(p_)) - static_cast<std::uint32_t>(v));
  }

private:
  std::uint8_t* p_;
};

}  // namespace rt
