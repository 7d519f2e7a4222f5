#pragma once
// The design display size that the screens lay out for.
#include <cstdint>

// Layout units: 2D positions and hit boxes are display pixels from the top-left corner of a
// display of this size, compared unscaled with the pointer position. A few pictures and panels
// follow GameConfig.Width and GameConfig.Height instead.
constexpr std::int32_t DesignWidth = 1024;
constexpr std::int32_t DesignHeight = 768;
