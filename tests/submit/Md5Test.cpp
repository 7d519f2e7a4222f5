// MD5 against RFC 1321's test suite and the padding boundaries.
#include <gtest/gtest.h>

#include <string>

#include "md5.h"

namespace {

// Hashes the whole text in one call and gives the digest as hex.
std::string Md5Hex(const std::string& text) {
  Digest d;
  DigestOfText(text, d);
  return DigestToHex(d);
}

TEST(Md5, RfcTestSuite) {
  struct Case {
    std::string text, hex;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Md5Hex(c.text), c.hex) << '"' << c.text << '"';
}

// MD5 pads with a 0x80 byte and an 8-byte length. 55 bytes fit in one 64-byte block (55 + 1 + 8 =
// 64), while 56 need a second block. 63, 64, 65 and 128 test the block edges.
TEST(Md5, PaddingBoundaries) {
  struct Case {
    std::size_t length;
    std::string hex;
  };
  const Case cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
      {63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
      {65, "c743a45e0d2e6a95cb859adae0248435"}, {128, "e510683b3f5ffe4093d021808bc6ff70"},
  };
  for (const Case& c : cases) EXPECT_EQ(Md5Hex(std::string(c.length, 'a')), c.hex) << c.length << " bytes";
}

TEST(Md5, FeedingInPiecesGivesTheSameDigest) {
  std::string text(200, '\0');
  // Byte values i * 7 + 3 wrap around, so the text covers many different bytes, zero among them.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = char(i * 7 + 3);
  Digest whole;
  DigestOfText(text, whole);
  // Splits inside, at and just past a block edge, so that Update has to carry partial blocks from
  // one call to the next.
  for (std::size_t split : {1u, 55u, 63u, 64u, 65u, 130u}) {
    DigestContext ctx;
    DigestInit(ctx);
    DigestUpdate(ctx, reinterpret_cast<const std::uint8_t*>(text.data()), split);
    DigestUpdate(ctx, reinterpret_cast<const std::uint8_t*>(text.data()) + split, text.size() - split);
    Digest pieces;
    DigestFinal(ctx, pieces);
    EXPECT_EQ(pieces, whole) << "split at " << split;
  }
}

// After DigestFinal the context must hold no part of the hashed text or state: every byte must be
// zero.
TEST(Md5, ContextHoldsOnlyZerosAfterFinal) {
  DigestContext ctx;
  DigestInit(ctx);
  DigestUpdate(ctx, reinterpret_cast<const std::uint8_t*>("secret"), 6);
  Digest d;
  DigestFinal(ctx, d);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&ctx);
  for (std::size_t i = 0; i < sizeof ctx; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

TEST(Md5, EightBitBytesAreHashedAsTheyAre) {
  // "Zażółć|1234" in Windows-1250.
  EXPECT_EQ(Md5Hex("Za\xbf\xf3\xb3\xe6|1234"), "737e8982592ee226b990a066ead436cc");
}

}  // namespace
