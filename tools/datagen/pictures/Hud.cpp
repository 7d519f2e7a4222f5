// The mission HUD's pictures: the time bar (background, fill, border, marker), the radar, the
// heat gauge, the life and armour bars with their icons, the gun pictures and the bullet trail.
#include <cmath>
#include <string>

#include "Output.h"
#include "Registry.h"
#include "pictures/Art.h"

using namespace datagen;
using namespace datagen::art;

namespace {
constexpr float kPi = 3.14159265f;

void Keyed(Output& out, const std::string& path, Image img) {
  img.ApplyColourKey(kKeyYellow);
  out.WriteDds(path, img);
}
}  // namespace

DATAGEN_GENERATOR(HudTimeBar) {
  // Drawn 64 x 512 at the right edge of the screen (the right 14 pixels lie off screen); the
  // fill grows downwards with the mission time and the marker rides on its end.
  Image bkg(64, 512, kTransparent);
  bkg.FillRoundRect(8, 0, 30, 512, 10, Rgb(10, 14, 26));
  for (int y = 20; y < 512; y += 50) bkg.FillRect(12, y, 22, 1, Rgb(80, 100, 150));
  Keyed(out, "graphics\\time_bkg.dds", bkg);
  Image fill(64, 512, kTransparent);
  for (int y = 0; y < 512; ++y)
    fill.FillRect(12, y, 22, 1, Mix(Rgb(80, 200, 255), Rgb(255, 70, 50), static_cast<float>(y) / 511.0f));
  fill.FillRect(14, 0, 4, 512, Rgb(255, 255, 255, 90));
  Keyed(out, "graphics\\time_fill.dds", fill);
  Image border(64, 512, kTransparent);
  border.FillRoundRect(6, 0, 34, 512, 12, kSteel);
  border.ClearRoundRect(10, 4, 26, 504, 8);
  Keyed(out, "graphics\\time_border.dds", border);
  Image button(64, 32, kTransparent);
  button.FillPolygon({{0, 4}, {14, 16}, {0, 28}}, Rgb(255, 220, 90));
  button.FillRoundRect(6, 11, 34, 10, 4, Rgb(255, 220, 90));
  button.FillRoundRect(8, 13, 30, 6, 3, Rgb(255, 250, 210));
  Keyed(out, "graphics\\time_button.dds", button);
}

DATAGEN_GENERATOR(HudRadar) {
  // Drawn 256 x 256 from (W-256, -25). The dots of the ship and the enemies land around
  // x 98..152 and y 45..170 of the picture; the disc stays left of the time bar at the screen's
  // right edge (x 206 and beyond).
  Image img(256, 256, kTransparent);
  const float cx = 128, cy = 118, r = 74;
  img.FillCircle(cx, cy, r + 6, kSteel);
  img.FillCircle(cx, cy, r, Rgb(6, 30, 16));
  img.RadialGradient(0, 0, 256, 256, cx, cy, r, Rgb(20, 90, 40, 160), Rgb(0, 0, 0, 0));
  for (float rr : {r / 3, 2 * r / 3}) img.DrawCircle(cx, cy, rr, 1.5f, Rgb(60, 200, 100, 150));
  img.DrawLine(cx - r, cy, cx + r, cy, 1.2f, Rgb(60, 200, 100, 120));
  img.DrawLine(cx, cy - r, cx, cy + r, 1.2f, Rgb(60, 200, 100, 120));
  for (int i = 0; i < 24; ++i) {
    float a = -kPi / 2 + static_cast<float>(i) * 0.04f;
    img.DrawLine(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), 3, Rgb(90, 255, 140, 60 - 2 * i));
  }
  Keyed(out, "graphics\\radar_tlo.dds", img);
}

DATAGEN_GENERATOR(HudGauges) {
  // Heat gauge: background and fill, 100 x 6 on screen (no colour key).
  Image lt(128, 8, Rgb(20, 20, 30));
  lt.FillRect(0, 0, 128, 1, Rgb(90, 90, 110));
  lt.FillRect(0, 7, 128, 1, Rgb(5, 5, 8));
  MakeOpaque(lt);
  out.WriteBmp("graphics\\lasertlo.bmp", lt);
  Image l(128, 8, kTransparent);
  l.GradientRect(0, 0, 128, 8, Rgb(255, 220, 60), Rgb(255, 40, 30), false);
  l.FillRect(0, 1, 128, 2, Rgb(255, 255, 255, 120));
  MakeOpaque(l);
  out.WriteBmp("graphics\\laser.bmp", l);
  // Life and armour bars: the bar is drawn from its bottom upwards with the picture upside
  // down, so the first rows of the picture are the bar's base.
  Image tlo(32, 128, kTransparent);
  tlo.FillRoundRect(0, 0, 32, 128, 6, kSteel);
  tlo.FillRoundRect(3, 3, 26, 122, 4, Rgb(8, 10, 18));
  Keyed(out, "graphics\\pas_tlo.dds", tlo);
  for (int armour = 0; armour < 2; ++armour) {
    Image bar(32, 128, kTransparent);
    Argb base = armour ? Rgb(40, 140, 255) : Rgb(230, 40, 40);
    for (int y = 0; y < 128; ++y) bar.FillRect(5, y, 22, 1, Mix(Shade(base, 0.6f), Mix(base, kWhite, 0.3f), static_cast<float>(y) / 127.0f));
    bar.FillRect(9, 0, 4, 128, Rgb(255, 255, 255, 80));
    for (int y = 8; y < 128; y += 12) bar.FillRect(5, y, 22, 1, Rgb(0, 0, 0, 90));
    Keyed(out, armour ? "graphics\\pas_armo.dds" : "graphics\\pas_life.dds", bar);
  }
  Image life(32, 32, kTransparent);
  DrawSymbol(life, Symbol::Heart, 16, 16, 34);
  Keyed(out, "graphics\\ico_life.dds", life);
  Image shield(32, 32, kTransparent);
  shield.FillPolygon({{5, 3}, {27, 3}, {27, 15}, {16, 30}, {5, 15}}, Rgb(230, 240, 255));
  shield.FillPolygon({{8, 6}, {24, 6}, {24, 15}, {16, 26}, {8, 15}}, Rgb(40, 140, 255));
  Keyed(out, "graphics\\ico_shield.dds", shield);
}

DATAGEN_GENERATOR(HudGuns) {
  // s_gun_*: side pictures of the four primary guns, with their name.
  struct Gun {
    const char* Path;
    const char* Name;
    Symbol S;
  };
  for (const Gun& g : {Gun{"graphics\\s_gun_laser.dds", "LASER", Symbol::Laser},
                       Gun{"graphics\\s_gun_plasma.dds", "PLASMA", Symbol::Plasma},
                       Gun{"graphics\\s_gun_gauss.dds", "GAUSS", Symbol::Gauss},
                       Gun{"graphics\\s_gun_machinegun.dds", "MACHINEGUN", Symbol::MachineGun}}) {
    Image img(256, 64, kTransparent);
    img.FillRoundRect(4, 20, 150, 26, 8, Rgb(120, 126, 140));
    img.FillRoundRect(8, 24, 142, 8, 4, Rgb(190, 196, 210));
    img.FillRect(150, 28, 40, 10, Rgb(90, 96, 110));
    img.FillRoundRect(30, 40, 24, 20, 4, Rgb(70, 74, 86));
    DrawSymbol(img, g.S, 214, 32, 56);
    DrawTextOutlined(img, FitText(TitleFont(14), g.Name, 120), g.Name, 80, 2, kWhite, Rgb(0, 0, 0), Align::Centre);
    Keyed(out, g.Path, img);
  }
  // tentacles: the glowing trail behind bullets.
  Image t(128, 32, kTransparent);
  for (int x = 0; x < 128; ++x) {
    float f = static_cast<float>(x) / 127.0f;
    float h = 2 + 12 * f;
    t.FillRect(x, static_cast<int>(16 - h / 2), 1, static_cast<int>(h), Mix(Rgb(255, 120, 40, 0), Rgb(255, 230, 160), f));
  }
  Keyed(out, "graphics\\tentacles.dds", t);
}
