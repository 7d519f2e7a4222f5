#pragma once
// The text-width helper of the screens.
#include <cstdint>
#include <string_view>

// Width of a text in the engine's "Astron Boy" font of point size `size`, in screen pixels,
// for centring: the window system's width of the text in that face and size, times 0.6
// (the engine draws its fonts at 0.6 of the window system's size), rounded to the nearest
// integer. Measured on the main form's drawing surface.
std::int32_t MeasureText(std::int32_t size, std::string_view text);
