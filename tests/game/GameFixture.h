#pragma once
// A small program folder for the game's tests, made by the tests: the stored records, the
// language file, the intro video, every picture of the engine set-up and the menu textures
// (tiny pictures of one colour each, or two colours side by side) and every sound and music
// item. The tests run with this folder as the program folder and the current directory.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "uConfig.h"

namespace gamefixture {

struct Rgba {
  std::uint8_t r, g, b, a;
};

// Uncompressed 32-bit DDS, w x h; the left half in `left`, the right half in `right`.
void WriteDds(const std::string& path, int w, int h, Rgba left, Rgba right);
// 24-bit BMP of one colour.
void WriteBmp(const std::string& path, int w, int h, Rgba colour);

// Colours of the pictures the logo and title screens draw.
constexpr Rgba kLogoLeft{0, 0, 255, 255};    // "velmuk", left half: blue
constexpr Rgba kLogoRight{0, 255, 0, 255};   // "velmuk", right half: green
constexpr Rgba kTitle{255, 0, 0, 255};       // "play": red

// Colours of the menu scene's files: the star sphere's picture and the background model.
constexpr Rgba kNightSky{20, 40, 160, 255};
constexpr Rgba kMenuBackground{40, 170, 60, 255};
// Colour of the shop logo's animation frames.
constexpr Rgba kShopLogo{230, 120, 20, 255};
// Writes the menu scene's models and pictures, the credits strip, the 22 help pages
// ("Help title <n>", "Help subtitle", "Line 1" .. "Line 7"), missions 1 and 2, the shop
// file and the shop logo's frames.
void WriteMenuSceneFiles(const std::string& folder);

// The configuration of the fixture: English, a window of 1024 x 768.
TGameConfig DefaultConfig();

// Builds the whole data set into `folder` (with a trailing '/'), once per folder.
void BuildDataSet(const std::string& folder);

// The lines of the engine log, "" when there is none.
std::vector<std::string> LogLines(const std::string& folder);

}  // namespace gamefixture
