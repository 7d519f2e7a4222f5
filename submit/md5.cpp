/*
 * Computes MD5 digests: DigestInit sets a starting state, DigestUpdate collects bytes in Buffer
 * and runs DigestTransform on every full 64-byte block, and DigestFinal pads, appends the bit
 * count and writes State out as the digest. DigestOfText chains these three over one text and
 * DigestToHex renders the result. The Step and Mix helpers are the per-operation arithmetic of
 * DigestTransform, and all sums wrap modulo 2^32 through unsigned arithmetic.
 */
#include "md5.h"

#include <cstring>

namespace {

// Shift amounts of the four rounds.
constexpr unsigned S11 = 7, S12 = 12, S13 = 17, S14 = 22;
constexpr unsigned S21 = 5, S22 = 9, S23 = 14, S24 = 20;
constexpr unsigned S31 = 4, S32 = 11, S33 = 16, S34 = 23;
constexpr unsigned S41 = 6, S42 = 10, S43 = 15, S44 = 21;

// DigestFinal feeds a prefix of 1 to 64 of these bytes, so reads stay inside the array; all bytes
// after the first are zero.
const std::uint8_t kPadding[64] = {0x80};

}  // namespace

// Bitwise choice: each bit comes from y where x has a 1 and from z where it has a 0; DigestMixG
// chooses between x and y by the bits of z.
std::uint32_t DigestMixF(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (~x & z); }
std::uint32_t DigestMixG(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & z) | (y & ~z); }
std::uint32_t DigestMixH(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
std::uint32_t DigestMixI(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

void DigestRotateLeft(std::uint32_t& x, unsigned n) {
  // Masking to 0..31 and skipping zero keep the right shift below 32, since shifting a 32-bit
  // value by 32 is undefined; n = 0 leaves x as it was.
  n &= 31;
  if (n) x = (x << n) | (x >> (32 - n));
}

void DigestStepF(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, unsigned s,
                 std::uint32_t ac) {
  a += DigestMixF(b, c, d) + x + ac;
  DigestRotateLeft(a, s);
  a += b;
}
void DigestStepG(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, unsigned s,
                 std::uint32_t ac) {
  a += DigestMixG(b, c, d) + x + ac;
  DigestRotateLeft(a, s);
  a += b;
}
void DigestStepH(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, unsigned s,
                 std::uint32_t ac) {
  a += DigestMixH(b, c, d) + x + ac;
  DigestRotateLeft(a, s);
  a += b;
}
void DigestStepI(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, unsigned s,
                 std::uint32_t ac) {
  a += DigestMixI(b, c, d) + x + ac;
  DigestRotateLeft(a, s);
  a += b;
}

void DigestDecode(const std::uint8_t* input, std::uint32_t* output) {
  for (std::size_t i = 0; i < 16; ++i)
    output[i] = std::uint32_t(input[4 * i]) | (std::uint32_t(input[4 * i + 1]) << 8) |
                (std::uint32_t(input[4 * i + 2]) << 16) | (std::uint32_t(input[4 * i + 3]) << 24);
}

void DigestEncode(const std::uint32_t* input, std::uint8_t* output, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    output[4 * i] = std::uint8_t(input[i]);
    output[4 * i + 1] = std::uint8_t(input[i] >> 8);
    output[4 * i + 2] = std::uint8_t(input[i] >> 16);
    output[4 * i + 3] = std::uint8_t(input[i] >> 24);
  }
}

void DigestTransform(const std::uint8_t* block, std::uint32_t* state) {
  // Works on copies; the passed state changes only in the additions at the end, which chain this
  // block to the next.
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], x[16];
  DigestDecode(block, x);

  // Round 1
  DigestStepF(a, b, c, d, x[0], S11, 0xd76aa478);
  // Later steps shift the roles one place each time, (d,a,b,c), (c,d,a,b), (b,c,d,a), so each
  // variable is updated every fourth step.
  DigestStepF(d, a, b, c, x[1], S12, 0xe8c7b756);
  DigestStepF(c, d, a, b, x[2], S13, 0x242070db);
  DigestStepF(b, c, d, a, x[3], S14, 0xc1bdceee);
  DigestStepF(a, b, c, d, x[4], S11, 0xf57c0faf);
  DigestStepF(d, a, b, c, x[5], S12, 0x4787c62a);
  DigestStepF(c, d, a, b, x[6], S13, 0xa8304613);
  DigestStepF(b, c, d, a, x[7], S14, 0xfd469501);
  DigestStepF(a, b, c, d, x[8], S11, 0x698098d8);
  DigestStepF(d, a, b, c, x[9], S12, 0x8b44f7af);
  DigestStepF(c, d, a, b, x[10], S13, 0xffff5bb1);
  DigestStepF(b, c, d, a, x[11], S14, 0x895cd7be);
  DigestStepF(a, b, c, d, x[12], S11, 0x6b901122);
  DigestStepF(d, a, b, c, x[13], S12, 0xfd987193);
  DigestStepF(c, d, a, b, x[14], S13, 0xa679438e);
  DigestStepF(b, c, d, a, x[15], S14, 0x49b40821);

  // Round 2
  DigestStepG(a, b, c, d, x[1], S21, 0xf61e2562);
  // Round 2 takes the words from x[1] in steps of 5 modulo 16; rounds 3 and 4 start at x[5] and
  // x[0] with steps of 3 and 7.
  DigestStepG(d, a, b, c, x[6], S22, 0xc040b340);
  DigestStepG(c, d, a, b, x[11], S23, 0x265e5a51);
  DigestStepG(b, c, d, a, x[0], S24, 0xe9b6c7aa);
  DigestStepG(a, b, c, d, x[5], S21, 0xd62f105d);
  DigestStepG(d, a, b, c, x[10], S22, 0x02441453);
  DigestStepG(c, d, a, b, x[15], S23, 0xd8a1e681);
  DigestStepG(b, c, d, a, x[4], S24, 0xe7d3fbc8);
  DigestStepG(a, b, c, d, x[9], S21, 0x21e1cde6);
  DigestStepG(d, a, b, c, x[14], S22, 0xc33707d6);
  DigestStepG(c, d, a, b, x[3], S23, 0xf4d50d87);
  DigestStepG(b, c, d, a, x[8], S24, 0x455a14ed);
  DigestStepG(a, b, c, d, x[13], S21, 0xa9e3e905);
  DigestStepG(d, a, b, c, x[2], S22, 0xfcefa3f8);
  DigestStepG(c, d, a, b, x[7], S23, 0x676f02d9);
  DigestStepG(b, c, d, a, x[12], S24, 0x8d2a4c8a);

  // Round 3
  DigestStepH(a, b, c, d, x[5], S31, 0xfffa3942);
  DigestStepH(d, a, b, c, x[8], S32, 0x8771f681);
  DigestStepH(c, d, a, b, x[11], S33, 0x6d9d6122);
  DigestStepH(b, c, d, a, x[14], S34, 0xfde5380c);
  DigestStepH(a, b, c, d, x[1], S31, 0xa4beea44);
  DigestStepH(d, a, b, c, x[4], S32, 0x4bdecfa9);
  DigestStepH(c, d, a, b, x[7], S33, 0xf6bb4b60);
  DigestStepH(b, c, d, a, x[10], S34, 0xbebfbc70);
  DigestStepH(a, b, c, d, x[13], S31, 0x289b7ec6);
  DigestStepH(d, a, b, c, x[0], S32, 0xeaa127fa);
  DigestStepH(c, d, a, b, x[3], S33, 0xd4ef3085);
  DigestStepH(b, c, d, a, x[6], S34, 0x04881d05);
  DigestStepH(a, b, c, d, x[9], S31, 0xd9d4d039);
  DigestStepH(d, a, b, c, x[12], S32, 0xe6db99e5);
  DigestStepH(c, d, a, b, x[15], S33, 0x1fa27cf8);
  DigestStepH(b, c, d, a, x[2], S34, 0xc4ac5665);

  // Round 4
  DigestStepI(a, b, c, d, x[0], S41, 0xf4292244);
  DigestStepI(d, a, b, c, x[7], S42, 0x432aff97);
  DigestStepI(c, d, a, b, x[14], S43, 0xab9423a7);
  DigestStepI(b, c, d, a, x[5], S44, 0xfc93a039);
  DigestStepI(a, b, c, d, x[12], S41, 0x655b59c3);
  DigestStepI(d, a, b, c, x[3], S42, 0x8f0ccc92);
  DigestStepI(c, d, a, b, x[10], S43, 0xffeff47d);
  DigestStepI(b, c, d, a, x[1], S44, 0x85845dd1);
  DigestStepI(a, b, c, d, x[8], S41, 0x6fa87e4f);
  DigestStepI(d, a, b, c, x[15], S42, 0xfe2ce6e0);
  DigestStepI(c, d, a, b, x[6], S43, 0xa3014314);
  DigestStepI(b, c, d, a, x[13], S44, 0x4e0811a1);
  DigestStepI(a, b, c, d, x[4], S41, 0xf7537e82);
  DigestStepI(d, a, b, c, x[11], S42, 0xbd3af235);
  DigestStepI(c, d, a, b, x[2], S43, 0x2ad7d2bb);
  DigestStepI(b, c, d, a, x[9], S44, 0xeb86d391);

  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  std::memset(x, 0, sizeof x);
}

// With no DigestUpdate data, DigestFinal gives the digest of the empty message: an update of
// length 0 copies and transforms nothing.
void DigestInit(DigestContext& context) {
  context.State[0] = 0x67452301;
  context.State[1] = 0xefcdab89;
  context.State[2] = 0x98badcfe;
  context.State[3] = 0x10325476;
  context.Count[0] = context.Count[1] = 0;
  std::memset(context.Buffer, 0, sizeof context.Buffer);
}

void DigestUpdate(DigestContext& context, const std::uint8_t* input, std::size_t length) {
  // Bytes already waiting in Buffer, read from the bit count before it grows: bits / 8 modulo 64.
  std::size_t index = (context.Count[0] >> 3) & 0x3F;
  // Bit count modulo 2^64, carried into the high word.
  std::uint64_t bits = (std::uint64_t(context.Count[1]) << 32 | context.Count[0]) + (std::uint64_t(length) << 3);
  context.Count[0] = std::uint32_t(bits);
  context.Count[1] = std::uint32_t(bits >> 32);
  // Example: 10 bytes waiting and length 100 give partLen 54; those bytes complete and transform
  // the buffer, the loop does not run since 54 + 63 is not below 100, and the last 46 bytes wait
  // from index 0.
  std::size_t partLen = 64 - index;
  std::size_t i = 0;
  if (length >= partLen) {
    std::memcpy(&context.Buffer[index], input, partLen);
    DigestTransform(context.Buffer, context.State);
    // Whole blocks are transformed straight from input without copying; i stops at the first byte
    // of the tail.
    for (i = partLen; i + 63 < length; i += 64) DigestTransform(&input[i], context.State);
    index = 0;
  }
  if (length > i) std::memcpy(&context.Buffer[index], &input[i], length - i);
}

void DigestFinal(DigestContext& context, Digest& digest) {
  std::uint8_t bits[8];
  // Encoded before padding, because the two updates below advance Count.
  DigestEncode(context.Count, bits, 2);
  std::size_t index = (context.Count[0] >> 3) & 0x3F;
  // Padding brings the waiting bytes to 56 so the 8 length bytes close a block: 3 waiting give
  // padLen 53 and one last block, 60 waiting give padLen 60, 128 bytes and two blocks.
  std::size_t padLen = index < 56 ? 56 - index : 120 - index;
  DigestUpdate(context, kPadding, padLen);
  DigestUpdate(context, bits, 8);
  DigestEncode(context.State, digest.data(), 4);
  std::memset(&context, 0, sizeof context);
}

void DigestOfText(std::string_view text, Digest& digest) {
  DigestContext context;
  DigestInit(context);
  DigestUpdate(context, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  DigestFinal(context, digest);
}

std::string DigestToHex(const Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(32);
  // Example: byte 0xA7 becomes "a7".
  for (std::uint8_t b : digest) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0x0F];
  }
  return hex;
}
