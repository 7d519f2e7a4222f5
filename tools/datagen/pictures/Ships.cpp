// Ship pictures: graphics\s1..s5.dds (the ship-selection picture of each type) and the ship
// logos graphics\ship0..5.dds shown in the briefing (ship 0: no ship chosen yet, the squadron
// badge). The logos are loaded with two different colour keys (yellow and red), so they are
// opaque badges that show neither key colour.
#include <string>

#include "Output.h"
#include "Registry.h"
#include "pictures/Art.h"

using namespace datagen;
using namespace datagen::art;

namespace {
constexpr const char* kShipNames[6] = {"SKARVELIN", "DELTA", "SPECTRE", "BLADE", "THOR", "TRINITY"};
}

DATAGEN_GENERATOR(ShipPictures) {
  for (int t = 1; t <= 5; ++t) {
    Image img(256, 128, kTransparent);
    for (int i = 0; i < 6; ++i) {
      float y = 40.0f + 10.0f * static_cast<float>(i);
      img.DrawLine(10, y, 90 - 8.0f * static_cast<float>(i % 3), y, 2, WithAlpha(ShipColour(t), 110));
    }
    DrawShipTop(img, t, 150, 64, 124, 90);
    img.ApplyColourKey(kKeyYellow);
    out.WriteDds("graphics\\s" + std::to_string(t) + ".dds", img);
  }
}

// The briefing draws the logo over the top of its side panel and writes the weapon and
// equipment lines with their icons over the logo's lower half, so the ship and its name fill
// the upper half and the lower half stays dark and plain.
DATAGEN_GENERATOR(ShipLogos) {
  for (int t = 0; t <= 5; ++t) {
    Rng rng(0x5EED0100 + static_cast<std::uint64_t>(t));
    Image img(256, 256, Rgb(6, 8, 16));
    Argb c = ShipColour(t);
    img.GradientRect(0, 0, 256, 256, Rgb(14, 18, 34), Rgb(4, 5, 10));
    img.RadialGradient(0, 0, 256, 130, 128, 60, 120, Shade(c, 0.5f), Rgb(0, 0, 0, 0));
    Starfield(img, rng, 50, 0, 0, 256, 120);
    if (t == 0)
      Emblem(img, 128, 58, 100, false);
    else
      DrawShipTop(img, t, 128, 56, 100, 0);
    Font f = FitText(TitleFont(20), kShipNames[t], 200);
    DrawTextOutlined(img, f, kShipNames[t], 128, 106, kWhite, Shade(c, 0.5f), Align::Centre);
    img.FillRect(28, 132, 200, 2, Shade(c, 0.8f));
    img.DrawRect(0, 0, 256, 256, 5, kSteel);
    img.DrawRect(5, 5, 246, 246, 2, Shade(c, 0.7f));
    MakeOpaque(img);
    out.WriteDds("graphics\\ship" + std::to_string(t) + ".dds", img);
  }
}
