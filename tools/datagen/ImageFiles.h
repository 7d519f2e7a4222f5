#pragma once
// Picture file encoders:
// - DDS: uncompressed 32-bit, "DDS " + 124-byte header (CAPS|HEIGHT|WIDTH|PITCH|PIXELFORMAT,
//   pitch = width * 4), pixel format RGB|ALPHAPIXELS with masks R 0x00FF0000, G 0x0000FF00,
//   B 0x000000FF, A 0xFF000000; pixels stored top row first as bytes B, G, R, A.
// - BMP: 24-bit BITMAPINFOHEADER, bottom row first, rows padded to 4 bytes; alpha dropped.
// - JPG: baseline JPEG through stb_image_write; alpha dropped.
#include <cstdint>
#include <vector>

namespace datagen {

class Image;

std::vector<std::uint8_t> EncodeDds(const Image& img);
std::vector<std::uint8_t> EncodeBmp24(const Image& img);
std::vector<std::uint8_t> EncodeJpg(const Image& img, int quality);

}  // namespace datagen
