#pragma once
// The look shared by the game's 2D pictures: panels, icon tiles and symbols, ship silhouettes,
// starfields and the product emblem. Everything draws into an Image at a given place and size,
// so the same symbol serves the shop icon, the help page and the HUD.
#include <cstdint>

#include "Image.h"
#include "Text.h"

namespace datagen::art {

// Palette.
constexpr Argb kSteel = Rgb(150, 165, 190);
constexpr Argb kSteelDark = Rgb(40, 48, 66);
constexpr Argb kPanelTop = Rgb(26, 34, 58);
constexpr Argb kPanelBottom = Rgb(8, 10, 20);
constexpr Argb kAccent = Rgb(230, 70, 60);
constexpr Argb kGlow = Rgb(255, 190, 120);
constexpr Argb kWhite = Rgb(245, 245, 250);

// The body of a panel: a vertical gradient under a faint grid.
struct PanelBody {
  Argb Top, Bottom, Grid;
};
// Dark bodies carry the light texts of the screens; light bodies are the faces of buttons,
// whose dim red labels and dark label copies need a light ground to be read.
constexpr PanelBody kDarkBody{kPanelTop, kPanelBottom, Rgb(120, 150, 220, 14)};
constexpr PanelBody kLightBody{Rgb(238, 240, 245), Rgb(212, 217, 228), Rgb(90, 105, 140, 18)};

// A framed panel: rounded corners (outside transparent), a gradient body, a metal border of
// `border` pixels with a lighter outer edge, and small rivets in the corners when there is room.
void Panel(Image& img, float x, float y, float w, float h, float radius, float border,
           const PanelBody& body = kDarkBody);

// The fonts of the pictures.
Font TitleFont(float size);  // bold sans
Font BodyFont(float size);   // regular sans

// Every symbol the icons, help pages and HUD draw, each inside the square (cx +- s/2, cy +- s/2).
enum class Symbol {
  Laser, Plasma, Gauss, MachineGun,                                      // primary weapons
  LifeRegen, ArmourRegen, LifeCap, ArmourCap, DamageBoost, ReactiveArmour, // ship systems
  Shield, ShockWave, Beam, Blast, Rocket, HomingRocket, HeavyRocket, HeavyHomingRocket, // secondaries
  Insignia,
  Invulnerability, TimeStop, CeaseFire, Annihilation, Repair,            // ship specials
  Empty, Heart, Mouse, Keyboard, Radar, Clock, Trophy, Exit, Speaker, Monitor, Globe, Powerup,
  Turret, Alien, Boss, Coin, Flag, Book,
};
void DrawSymbol(Image& img, Symbol s, float cx, float cy, float size);

// Tile colour of an icon by its group.
Argb TileColour(Symbol s);
// A complete icon: coloured rounded tile with bevel, and the symbol on it.
void IconTile(Image& img, Symbol s, float x, float y, float size);

// Top view of ship type t (1..5; 0 draws a generic fighter), nose pointing up, centred at
// (cx, cy), `size` the length of the ship.
void DrawShipTop(Image& img, int type, float cx, float cy, float size, float angleDeg = 0.0f);
// Base colour of ship type t.
Argb ShipColour(int type);

// Stars of random size and brightness over the rectangle.
void Starfield(Image& img, Rng& rng, int count, int x, int y, int w, int h);
// The SKARVELIN emblem: a ring with a stylised fighter and the name, centred, diameter d.
void Emblem(Image& img, float cx, float cy, float d, bool withName);

// A picture loaded with colour keys it must not show by accident: every pixel becomes opaque
// and pixels that equal one of the keys are nudged by one step.
void MakeOpaque(Image& img);

}  // namespace datagen::art
