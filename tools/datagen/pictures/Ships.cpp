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

DATAGEN_GENERATOR(ShipLogos) {
  for (int t = 0; t <= 5; ++t) {
    Rng rng(0x5EED0100 + static_cast<std::uint64_t>(t));
    Image img(256, 256, Rgb(6, 8, 16));
    Argb c = ShipColour(t);
    img.RadialGradient(0, 0, 256, 256, 128, 110, 170, Shade(c, 0.45f), Rgb(6, 8, 16));
    Starfield(img, rng, 80, 0, 0, 256, 256);
    img.DrawRect(0, 0, 256, 256, 6, kSteel);
    img.DrawRect(6, 6, 244, 244, 2, Shade(c, 0.8f));
    if (t == 0)
      Emblem(img, 128, 118, 180, false);
    else
      DrawShipTop(img, t, 128, 112, 170, 0);
    Font f = FitText(TitleFont(34), kShipNames[t], 220);
    img.FillRect(8, 206, 240, 42, Rgb(0, 0, 0, 150));
    DrawTextOutlined(img, f, kShipNames[t], 128, 208, kWhite, Shade(c, 0.6f), Align::Centre);
    MakeOpaque(img);
    out.WriteDds("graphics\\ship" + std::to_string(t) + ".dds", img);
  }
}
