// The icons of the shop, the briefing and the HUD: i1..i4 primary weapons, i5..i10 ship
// systems, i11..i18 secondary weapons, i19 the insignia, i_spec1..5 the ship specials, i_pusty
// an empty slot; and the frames the HUD and the shop put behind and around them.
#include <string>

#include "Output.h"
#include "Registry.h"
#include "pictures/Art.h"

using namespace datagen;
using namespace datagen::art;

namespace {

constexpr Symbol kIcons[19] = {
    Symbol::Laser,        Symbol::Plasma,      Symbol::Gauss,       Symbol::MachineGun,     Symbol::LifeRegen,
    Symbol::ArmourRegen,  Symbol::LifeCap,     Symbol::ArmourCap,   Symbol::DamageBoost,    Symbol::ReactiveArmour,
    Symbol::Shield,       Symbol::ShockWave,   Symbol::Beam,        Symbol::Blast,          Symbol::Rocket,
    Symbol::HomingRocket, Symbol::HeavyRocket, Symbol::HeavyHomingRocket, Symbol::Insignia};

constexpr Symbol kSpecials[5] = {Symbol::Invulnerability, Symbol::TimeStop, Symbol::CeaseFire, Symbol::Annihilation,
                                 Symbol::Repair};

// An icon: the symbol with a dark outline in its group's colour, inside a ring of that colour,
// on a see-through ground. The shop draws the goods a pilot does not own as black shadows of
// their icons on light slots, and a see-through ground lets that shadow show the symbol.
Image Icon(Symbol s) {
  const Argb tile = TileColour(s);
  Image symbol(64, 64, kTransparent);
  DrawSymbol(symbol, s, 32, 32, 50);
  Image img(64, 64, kTransparent);
  img.FillRoundRect(1, 1, 62, 62, 10, Shade(tile, 0.45f));
  img.FillRoundRect(2, 2, 60, 60, 9, Mix(tile, kWhite, 0.35f));
  img.ClearRoundRect(6, 6, 52, 52, 6);
  constexpr int kOutline = 2;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      bool near = false;
      for (int dy = -kOutline; dy <= kOutline && !near; ++dy)
        for (int dx = -kOutline; dx <= kOutline && !near; ++dx) {
          const int sx = x + dx, sy = y + dy;
          near = sx >= 0 && sy >= 0 && sx < 64 && sy < 64 && dx * dx + dy * dy <= kOutline * kOutline + 1 &&
                 AlphaOf(symbol.Get(sx, sy)) > 96;
        }
      if (near) img.Set(x, y, Shade(tile, 0.35f));
    }
  img.Draw(symbol, 0, 0);
  img.ApplyColourKey(kKeyYellow);
  return img;
}

// A frame with a transparent (black) middle, for pictures keyed on black.
Image Frame(Argb rim, Argb inner, int thickness) {
  Image img(64, 64, kTransparent);
  img.FillRoundRect(0, 0, 64, 64, 8, rim);
  img.FillRoundRect(1, 1, 62, 62, 7, Mix(rim, kWhite, 0.35f));
  img.FillRoundRect(2, 2, 60, 60, 6, rim);
  const auto t = static_cast<float>(thickness), side = static_cast<float>(64 - 2 * thickness);
  if (AlphaOf(inner) == 0)
    img.ClearRoundRect(t, t, side, side, 4);
  else
    img.FillRoundRect(t, t, side, side, 4, inner);
  return img;
}

}  // namespace

DATAGEN_GENERATOR(Icons) {
  for (int k = 1; k <= 19; ++k) out.WriteDds("graphics\\i" + std::to_string(k) + ".dds", Icon(kIcons[k - 1]));
  for (int k = 1; k <= 5; ++k) out.WriteDds("graphics\\i_spec" + std::to_string(k) + ".dds", Icon(kSpecials[k - 1]));
  Image empty(64, 64, kTransparent);
  empty.FillRoundRect(4, 4, 56, 56, 8, Rgb(30, 34, 44, 200));
  DrawSymbol(empty, Symbol::Empty, 32, 32, 56);
  empty.ApplyColourKey(kKeyYellow);
  out.WriteDds("graphics\\i_pusty.dds", empty);
}

DATAGEN_GENERATOR(IconFrames) {
  // i_tlo: the shop's frame around each good, and the HUD's slot frame (black = see-through).
  // Its inside is light: the shop shows the goods a pilot does not own as black shadows of
  // their icons on it.
  Image tlo = Frame(kSteel, Rgb(226, 230, 238), 4);
  tlo.ApplyColourKey(kKeyBlack);
  out.WriteBmp("graphics\\i_tlo.bmp", tlo);
  // i_tlo1: the primary weapon box of the HUD; i_tlo10 the same box while the gun is hot.
  Image tlo1 = Frame(kSteel, Rgb(16, 26, 52), 3);
  tlo1.ApplyColourKey(kKeyBlack);
  out.WriteBmp("graphics\\i_tlo1.bmp", tlo1);
  Image tlo10 = Frame(Rgb(255, 150, 60), Rgb(150, 30, 10), 3);
  tlo10.RadialGradient(3, 3, 58, 58, 32, 32, 40, Rgb(255, 120, 40, 160), Rgb(0, 0, 0, 0));
  tlo10.ApplyColourKey(kKeyYellow);
  out.WriteDds("graphics\\i_tlo10.dds", tlo10);
  // i_tlo2: the mark of the selected secondary weapon; i_tlo20 the same while it cools down.
  Image tlo2 = Frame(Rgb(90, 230, 120), Rgb(20, 70, 36), 4);
  tlo2.ApplyColourKey(kKeyBlack);
  out.WriteBmp("graphics\\i_tlo2.bmp", tlo2);
  Image tlo20 = Frame(Rgb(240, 90, 60), Rgb(70, 20, 16), 4);
  tlo20.ApplyColourKey(kKeyBlack);
  out.WriteBmp("graphics\\i_tlo20.bmp", tlo20);
}
