#pragma once
// Colour keys handed to ITVTextureFactory::LoadTexture: a 32-bit ARGB value whose pixels are
// drawn transparent.
#include <cstdint>

constexpr std::uint32_t ColourKeyDefault = 0xFFFAFFAC;  // most pictures
constexpr std::uint32_t ColourKeyBlack = 0xFF000000;
constexpr std::uint32_t ColourKeyRed = 0xFFFF0000;
constexpr std::uint32_t ColourKeyNone = 0;  // no transparent colour
