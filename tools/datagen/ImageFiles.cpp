/*
 * Turns an in-memory Image into complete file bytes for DDS, BMP or JPEG, returned as a vector for
 * the caller to store. DDS and BMP headers are built field by field with the little-endian
 * Put16/Put32 helpers, and the pixels follow. JPEG goes through stb_image_write, which is given a
 * packed RGB copy of the pixels and returns its output through a callback. The encoders keep no
 * state between calls.
 */
#include "ImageFiles.h"

#include "Image.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace datagen {

namespace {
// Appends the low 16 bits of v, low byte first, and drops any higher bits. Put32(b, 0x12345678)
// yields the bytes 78 56 34 12.
void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
}  // namespace

std::vector<std::uint8_t> EncodeDds(const Image& img) {
  const auto w = static_cast<std::uint32_t>(img.Width()), h = static_cast<std::uint32_t>(img.Height());
  std::vector<std::uint8_t> b;
  // 128 is the 4-byte magic plus the 124-byte header written below, and each pixel then takes 4
  // bytes.
  b.reserve(128 + static_cast<std::size_t>(w) * h * 4);
  for (char c : {'D', 'D', 'S', ' '}) b.push_back(static_cast<std::uint8_t>(c));
  Put32(b, 124);     // header size
  Put32(b, 0x100F);  // CAPS | HEIGHT | WIDTH | PITCH | PIXELFORMAT
  Put32(b, h);
  Put32(b, w);
  Put32(b, w * 4);  // pitch
  Put32(b, 0);      // depth
  Put32(b, 0);      // mip-map count
  for (int i = 0; i < 11; ++i) Put32(b, 0);
  Put32(b, 32);    // pixel format size
  Put32(b, 0x41);  // RGB | ALPHAPIXELS
  Put32(b, 0);     // FourCC
  Put32(b, 32);
  Put32(b, 0x00FF0000);
  Put32(b, 0x0000FF00);
  Put32(b, 0x000000FF);
  Put32(b, 0xFF000000);
  Put32(b, 0x1000);  // caps: TEXTURE
  for (int i = 0; i < 4; ++i) Put32(b, 0);
  for (Argb p : img.Pixels()) Put32(b, p);  // little-endian 0xAARRGGBB = B, G, R, A
  return b;
}

std::vector<std::uint8_t> EncodeBmp24(const Image& img) {
  const auto w = static_cast<std::uint32_t>(img.Width()), h = static_cast<std::uint32_t>(img.Height());
  // Each BMP row is padded to a multiple of 4 bytes. For w = 5, the 15 bytes round up to (15 + 3)
  // & ~3 = 16.
  const std::uint32_t row = (w * 3 + 3) & ~3u;
  const std::uint32_t dataSize = row * h;
  std::vector<std::uint8_t> b;
  b.reserve(54 + dataSize);
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + dataSize);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, w);
  Put32(b, h);
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);  // BI_RGB
  Put32(b, dataSize);
  Put32(b, 2835);  // 72 dpi
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  // Counts y down from h - 1 to 0, so the bottom image row is stored first. Testing before the
  // decrement lets the unsigned counter stop at zero without wrapping.
  for (std::uint32_t y = h; y-- > 0;) {
    for (std::uint32_t x = 0; x < w; ++x) {
      Argb p = img.Get(static_cast<int>(x), static_cast<int>(y));
      b.push_back(static_cast<std::uint8_t>(BlueOf(p)));
      b.push_back(static_cast<std::uint8_t>(GreenOf(p)));
      b.push_back(static_cast<std::uint8_t>(RedOf(p)));
    }
    for (std::uint32_t pad = w * 3; pad < row; ++pad) b.push_back(0);
  }
  return b;
}

std::vector<std::uint8_t> EncodeJpg(const Image& img, int quality) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(img.Pixels().size() * 3);
  for (Argb p : img.Pixels()) {
    rgb.push_back(static_cast<std::uint8_t>(RedOf(p)));
    rgb.push_back(static_cast<std::uint8_t>(GreenOf(p)));
    rgb.push_back(static_cast<std::uint8_t>(BlueOf(p)));
  }
  std::vector<std::uint8_t> out;
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) {
        // stb_image_write may hand over the JPEG in several chunks, so each chunk is appended to
        // the vector passed as the context.
        auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
        o->insert(o->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &out, img.Width(), img.Height(), 3, rgb.data(), quality);
  return out;
}

}  // namespace datagen
