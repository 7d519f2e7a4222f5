#pragma once
// The MD5 message digest (RFC 1321) and its hexadecimal rendering. The routines follow the
// RFC's reference implementation: initialise, update and finalise over a working record.
// Texts are hashed as the bytes they hold; no character conversion takes place.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct DigestContext {
  std::uint32_t State[4];   // chaining values A, B, C, D
  std::uint32_t Count[2];   // message length in bits modulo 2^64, low word first
  std::uint8_t Buffer[64];  // the part of the current block fed in so far
};

using Digest = std::array<std::uint8_t, 16>;

std::uint32_t DigestMixF(std::uint32_t x, std::uint32_t y, std::uint32_t z);
std::uint32_t DigestMixG(std::uint32_t x, std::uint32_t y, std::uint32_t z);
std::uint32_t DigestMixH(std::uint32_t x, std::uint32_t y, std::uint32_t z);
std::uint32_t DigestMixI(std::uint32_t x, std::uint32_t y, std::uint32_t z);
void DigestRotateLeft(std::uint32_t& x, unsigned n);
void DigestStepF(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, unsigned s,
                 std::uint32_t ac);
void DigestStepG(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, unsigned s,
                 std::uint32_t ac);
void DigestStepH(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, unsigned s,
                 std::uint32_t ac);
void DigestStepI(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, unsigned s,
                 std::uint32_t ac);
// 64 bytes to 16 words, little-endian.
void DigestDecode(const std::uint8_t* input, std::uint32_t* output);
// `count` words to 4 * count bytes, little-endian.
void DigestEncode(const std::uint32_t* input, std::uint8_t* output, std::size_t count);
// The four rounds on one 64-byte block, added into the state.
void DigestTransform(const std::uint8_t* block, std::uint32_t* state);
void DigestInit(DigestContext& context);
void DigestUpdate(DigestContext& context, const std::uint8_t* input, std::size_t length);
// Pads, appends the length, writes the digest, then zeroes the whole context.
void DigestFinal(DigestContext& context, Digest& digest);

// The digest of the text's bytes.
void DigestOfText(std::string_view text, Digest& digest);
// 32 lower-case hexadecimal digits, high nibble first.
std::string DigestToHex(const Digest& digest);
