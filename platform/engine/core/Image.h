#pragma once
// Pictures decoded on the CPU: DDS (uncompressed 16/24/32-bit and DXT1/3/5, top mip level
// only) by our own reader, JPG through libjpeg-turbo (JpegImage.h), BMP/PNG/TGA through
// stb_image. Rows run top to bottom, RGBA8.
#include <cstdint>
#include <string>
#include <vector>

namespace tvcore {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

// The longest side of a picture that the decoders take, in pixels.
constexpr int kMostPictureSide = 16384;
// Raises the loaders' error for a picture that cannot be read: ETVError "Cannot load texture
// \"<name>\": <why>".
[[noreturn]] void BadPicture(const std::string& name, const std::string& why);

// Decodes a picture held in memory; raises ETVError with `name` in the message when the data
// is not a picture it can read (short, corrupt or unsupported).
Image DecodeImage(const std::uint8_t* data, std::size_t size, const std::string& name);
// Reads and decodes a file (native path); a missing file raises ETVError.
Image LoadImageFile(const std::string& path);
// Makes every pixel whose colour equals the colour key (0xAARRGGBB; red, green and blue are
// compared) fully transparent. A key of 0 means "no colour key".
void ApplyColourKey(Image& image, std::uint32_t colourKey);

}  // namespace tvcore
