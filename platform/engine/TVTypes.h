#pragma once
// Value types and the one error type shared by every engine class.
#include <cstdint>
#include <stdexcept>
#include <string>

struct SDL_Window;

// Flags pass as 0 (false) or -1 (true); any non-zero value counts as true.
using TVFlag = int;

// Packed colour as made by ITVGlobals::MakeColour: 0xAARRGGBB, components clamped to 0..1.
using TVColour = std::uint32_t;

// Colour record: four single-precision components (r, g, b, a), not clamped.
struct TVColourRecord {
  float r = 0, g = 0, b = 0, a = 0;
};

// World-space vector (positions, directions, emitter vectors).
struct TVVector {
  float x = 0, y = 0, z = 0;
};

// Every failing engine operation raises this error; what() is the engine's message.
class ETVError : public std::runtime_error {
public:
  explicit ETVError(const std::string& message) : std::runtime_error(message) {}
};

// Unpacks a packed colour into its four components 0..1.
inline TVColourRecord UnpackColour(TVColour c) {
  return {static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
          static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>((c >> 24) & 0xFF) / 255.0f};
}
