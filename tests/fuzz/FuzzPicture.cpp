// Any picture file (DDS, BMP, JPG and the other formats the decoder takes) decodes to a
// picture of its stated size or raises the engine's error.
#include "TVTypes.h"
#include "core/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    tvcore::Image image = tvcore::DecodeImage(data, size, "fuzz");
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
      __builtin_trap();
    tvcore::ApplyColourKey(image, 0xFFFAFFAC);
  } catch (const ETVError&) {
  }
  return 0;
}
