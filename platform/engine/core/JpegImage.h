#pragma once
// JPEG pictures decoded by libjpeg-turbo, the decoder that Debian keeps and fuzzes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Image.h"

namespace tvcore {

// True when the data starts with a JPEG's start-of-image marker.
bool IsJpeg(const std::uint8_t* data, std::size_t size);

// Decodes a JPEG held in memory (baseline or progressive; grey, YCbCr, RGB or CMYK) to RGBA;
// raises ETVError with `name` in the message when it is not one the decoder can read, or
// when its header claims more pixels than `size` bytes can hold (checked before anything is
// allocated for them). Damage inside the compressed data is no error: the decoder keeps what
// it could read, as viewers do.
Image DecodeJpeg(const std::uint8_t* data, std::size_t size, const std::string& name);

}  // namespace tvcore
