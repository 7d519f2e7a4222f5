// The menu pictures: panels, arrows and cursor, logos, title and loading pictures, settings
// and exit pictures, the cup, the campaign-end picture, the briefing marker, the backdrop for
// wide screens, the ship-selection panel and the shop logo with its animation frames.
#include <cmath>
#include <string>

#include "Output.h"
#include "Registry.h"
#include "pictures/Art.h"

using namespace datagen;
using namespace datagen::art;

namespace {

constexpr float kPi = 3.14159265f;

void WriteKeyed(Output& out, const std::string& path, Image img, Argb key) {
  img.ApplyColourKey(key);
  if (path.size() > 4 && path.substr(path.size() - 4) == ".bmp")
    out.WriteBmp(path, img);
  else
    out.WriteDds(path, img);
}

void WriteOpaque(Output& out, const std::string& path, Image img) {
  MakeOpaque(img);
  if (path.size() > 4 && path.substr(path.size() - 4) == ".bmp")
    out.WriteBmp(path, img);
  else
    out.WriteDds(path, img);
}

// The pointer: a classic arrow with its tip at the top-left corner (the cursor's hot spot).
Image Pointer(bool mirrored) {
  Image img(64, 64, kTransparent);
  std::vector<Point> outer = {{2, 2}, {2, 54}, {16, 41}, {26, 62}, {36, 57}, {26, 37}, {45, 37}};
  std::vector<Point> inner = {{6, 10}, {6, 45}, {17, 34}, {28, 56}, {31, 54}, {20, 32}, {36, 32}};
  img.FillPolygon(outer, Rgb(20, 10, 10));
  img.FillPolygon(inner, Rgb(235, 70, 55));
  img.FillPolygon({{6, 10}, {6, 30}, {16, 20}}, Rgb(255, 170, 150));
  if (!mirrored) return img;
  Image m(64, 64, kTransparent);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) m.Set(63 - x, y, img.Get(x, y));
  return m;
}

// The light steel name plate of the large panel, at its upper left: the settings screen writes
// each page's title, in dark red at half alpha, on it (from 19 px in and 76 px down, up to
// 130 px wide and 26 px high). Other screens cover the plate with a picture or leave it beside
// their texts.
void TitlePlate(Image& img) {
  constexpr float x = 12, y = 72, w = 150, h = 36;
  img.FillRoundRect(x, y, w, h, 6, Rgb(60, 70, 92));
  Image face(img.Width(), img.Height(), kTransparent);
  face.FillRoundRect(x + 1, y + 1, w - 2, h - 2, 5, Rgb(255, 255, 255));
  for (int j = static_cast<int>(y); j < static_cast<int>(y + h); ++j)
    for (int i = static_cast<int>(x); i < static_cast<int>(x + w); ++i)
      if (int a = AlphaOf(face.Get(i, j)))
        img.Blend(i, j, Mix(Rgb(214, 219, 230), Rgb(192, 199, 213), (static_cast<float>(j) - y) / h),
                  static_cast<float>(a) / 255.0f);
  for (float rx : {x + 5, x + w - 5}) {
    img.FillCircle(rx, y + h / 2, 2.0f, Rgb(110, 118, 135));
    img.FillCircle(rx - 0.6f, y + h / 2 - 0.6f, 0.8f, Rgb(250, 250, 255));
  }
}

}  // namespace

DATAGEN_GENERATOR(MenuPanels) {
  // The ten panels, each at its natural size; they are drawn stretched to many rectangles.
  // The button shapes (128 x 64, 256 x 64) have light faces: the screens write dim red labels
  // and dark label copies on them.
  const int sizes[][2] = {{512, 512}, {512, 256}, {512, 128}, {512, 64}, {128, 128},
                          {128, 256}, {128, 64},  {256, 128}, {256, 512}, {256, 64}};
  for (const auto& s : sizes) {
    int w = s[0], h = s[1];
    float m = static_cast<float>(std::min(w, h));
    float border = std::clamp(m / 16.0f, 4.0f, 10.0f);
    const bool button = h == 64 && (w == 128 || w == 256);
    Image img(w, h, kTransparent);
    Panel(img, 0, 0, static_cast<float>(w), static_cast<float>(h), std::clamp(m / 6.0f, 8.0f, 24.0f), border,
          button ? kLightBody : kDarkBody);
    if (w == 512 && h == 512) TitlePlate(img);
    WriteKeyed(out, "graphics\\panel_" + std::to_string(w) + "x" + std::to_string(h) + ".dds", img, kKeyYellow);
  }
  // The HUD's message window and the ship-selection panel.
  Image okno(256, 256, kTransparent);
  Panel(okno, 0, 0, 256, 256, 28, 6);
  for (int y = 20; y < 236; y += 4) okno.FillRect(12, y, 232, 1, Rgb(80, 120, 200, 30));
  WriteKeyed(out, "graphics\\panel1.dds", okno, kKeyYellow);

  Image sel(256, 128, kTransparent);
  Panel(sel, 0, 0, 256, 128, 20, 6);
  sel.DrawRect(49, 10, 158, 108, 2, Rgb(230, 80, 60, 200));
  for (int i = 0; i < 3; ++i) {
    float x = 36.0f - 8.0f * static_cast<float>(i);
    sel.FillPolygon({{x, 54}, {x + 8, 64}, {x, 74}}, Rgb(230, 80, 60, 120 + 40 * i));
    float xr = 220.0f + 8.0f * static_cast<float>(i);
    sel.FillPolygon({{xr, 54}, {xr - 8, 64}, {xr, 74}}, Rgb(230, 80, 60, 120 + 40 * i));
  }
  WriteKeyed(out, "graphics\\selection_panel.dds", sel, kKeyYellow);
}

DATAGEN_GENERATOR(MenuArrows) {
  WriteKeyed(out, "graphics\\arrow_right.dds", Pointer(false), kKeyYellow);
  WriteKeyed(out, "graphics\\arrow_left.dds", Pointer(true), kKeyYellow);
}

DATAGEN_GENERATOR(MenuLogos) {
  // velmuk: the maker's logo, a square drawn as wide as the screen with its bottom quarter
  // cut off, so the logo sits in the upper three quarters.
  {
    constexpr float k = 2;  // drawn at 1024 x 1024, the size it is shown at on a 1024 screen
    Image img(1024, 1024, Rgb(0, 0, 0));
    img.RadialGradient(0, 0, 1024, 1024, 256 * k, 190 * k, 300 * k, Rgb(40, 40, 60), Rgb(0, 0, 0));
    img.FillCircle(256 * k, 170 * k, 92 * k, Rgb(200, 200, 210));
    img.FillCircle(256 * k, 170 * k, 80 * k, Rgb(20, 20, 28));
    img.FillPolygon({{196 * k, 120 * k}, {224 * k, 120 * k}, {256 * k, 200 * k}, {288 * k, 120 * k}, {316 * k, 120 * k},
                     {268 * k, 230 * k}, {244 * k, 230 * k}},
                    Rgb(230, 230, 240));
    DrawText(img, TitleFont(64 * k), "VELMUK", 256 * k, 268 * k, Rgb(235, 235, 245), Align::Centre);
    DrawText(img, BodyFont(22 * k), "g  a  m  e     s  t  u  d  i  o", 256 * k, 342 * k, Rgb(160, 160, 175), Align::Centre);
    WriteOpaque(out, "graphics\\velmuk.dds", img);
  }
  // velmuksmall ("vs"): the small maker logo in the corner of menus and summaries.
  {
    Image img(256, 128, kTransparent);
    img.FillCircle(52, 64, 40, Rgb(200, 200, 210));
    img.FillCircle(52, 64, 34, Rgb(20, 20, 28));
    img.FillPolygon({{27, 42}, {39, 42}, {52, 76}, {65, 42}, {77, 42}, {57, 88}, {47, 88}}, Rgb(230, 230, 240));
    DrawTextOutlined(img, TitleFont(36), "VELMUK", 100, 42, Rgb(235, 235, 245), Rgb(10, 10, 16));
    WriteKeyed(out, "graphics\\velmuksmall.dds", img, kKeyYellow);
  }
  // skarvlogo: the product emblem, drawn large and faint behind the main menu.
  {
    Image img(512, 512, kTransparent);
    Emblem(img, 256, 256, 500, true);
    WriteKeyed(out, "graphics\\skarvlogo.dds", img, kKeyYellow);
  }
  // play: the title picture, as wide as the screen; the lower quarter is cut off on screen.
  {
    constexpr float k = 2;  // drawn at 1024 x 1024, the size it is shown at on a 1024 screen
    constexpr int n = 1024;
    Rng rng(0x5EED0001);
    Image img(n, n, Rgb(0, 0, 0));
    img.GradientRect(0, 0, n, n, Rgb(4, 6, 20), Rgb(36, 12, 40));
    Starfield(img, rng, 2000, 0, 0, n, n);
    img.RadialGradient(0, 0, n, n, 380 * k, 470 * k, 330 * k, Rgb(200, 80, 40), Rgb(0, 0, 0, 0));
    img.FillCircle(380 * k, 520 * k, 250 * k, Rgb(60, 30, 30));
    img.RadialGradient(260, 540, n, 484, 380 * k, 520 * k, 250 * k, Rgb(140, 70, 50, 140), Rgb(0, 0, 0, 0));
    img.DrawCircle(380 * k, 520 * k, 252 * k, 4 * k, Rgb(255, 150, 90));
    DrawShipTop(img, 1, 150 * k, 230 * k, 150 * k, 50);
    DrawShipTop(img, 3, 250 * k, 300 * k, 70 * k, 55);
    DrawShipTop(img, 4, 95 * k, 330 * k, 60 * k, 45);
    Font f = FitText(TitleFont(70 * k), "SKARVELIN", 960);
    DrawTextOutlined(img, f, "SKARVELIN", 256 * k, 40 * k, Rgb(255, 235, 220), Rgb(150, 20, 20), Align::Centre);
    img.FillRect(140, static_cast<int>(40 * k) + LineHeight(f), 744, 6, Rgb(230, 70, 60));
    WriteOpaque(out, "graphics\\play.dds", img);
  }
  // loading: the bar shown while the engine starts and missions load.
  {
    Image img(256, 64, Rgb(0, 0, 0));
    Panel(img, 0, 0, 256, 64, 12, 4);
    img.FillRoundRect(14, 38, 228, 12, 6, Rgb(10, 12, 20));
    img.GradientRect(16, 40, 150, 8, Rgb(255, 120, 60), Rgb(230, 40, 40), false);
    DrawText(img, TitleFont(22), "SKARVELIN", 128, 8, Rgb(235, 235, 245), Align::Centre);
    img.Flatten(Rgb(0, 0, 0));
    out.WriteDds("graphics\\loading.dds", img);
  }
  // credits, const: a heading banner and a work-in-progress sign.
  {
    Image img(256, 64, kTransparent);
    Panel(img, 0, 0, 256, 64, 12, 4);
    DrawTextOutlined(img, TitleFont(30), "CREDITS", 128, 14, Rgb(255, 220, 200), Rgb(120, 20, 20), Align::Centre);
    WriteKeyed(out, "graphics\\credits.dds", img, kKeyYellow);
    Image c(256, 128, kTransparent);
    c.FillRoundRect(0, 0, 256, 128, 10, Rgb(20, 20, 20));
    for (int i = -4; i < 14; ++i) {
      float x = static_cast<float>(i) * 32.0f;
      c.FillPolygon({{x, 4}, {x + 16, 4}, {x + 40, 28}, {x + 24, 28}}, Rgb(240, 190, 30));
      c.FillPolygon({{x, 100}, {x + 16, 100}, {x + 40, 124}, {x + 24, 124}}, Rgb(240, 190, 30));
    }
    c.FillRectRaw(0, 0, 256, 4, kTransparent);
    DrawText(c, TitleFont(22), "UNDER", 128, 36, Rgb(240, 190, 30), Align::Centre);
    DrawText(c, TitleFont(22), "CONSTRUCTION", 128, 64, Rgb(240, 190, 30), Align::Centre);
    WriteKeyed(out, "graphics\\const.dds", c, kKeyYellow);
  }
}

DATAGEN_GENERATOR(MenuSymbols) {
  // exit, puchar (cup), set_1 language, set_2 sound, set_3 graphics: 128 x 128 over frames.
  struct Pic {
    const char* Path;
    Symbol S;
  };
  for (const Pic& p : {Pic{"graphics\\exit.dds", Symbol::Exit}, Pic{"graphics\\puchar.dds", Symbol::Trophy},
                       Pic{"graphics\\set_1.dds", Symbol::Globe}, Pic{"graphics\\set_2.dds", Symbol::Speaker},
                       Pic{"graphics\\set_3.dds", Symbol::Monitor}}) {
    Image img(128, 128, kTransparent);
    DrawSymbol(img, p.S, 64, 64, 104);
    WriteKeyed(out, p.Path, img, kKeyYellow);
  }
  // set_tlo: the faint header picture of the settings pages. Its left part is left clear: the
  // page title stands there on the light plate of the page panel.
  {
    Image img(512, 128, kTransparent);
    img.FillRoundRect(0, 0, 512, 128, 16, Rgb(255, 255, 255));
    img.GradientRect(0, 0, 512, 128, Rgb(60, 80, 130), Rgb(10, 15, 30), false);
    img.FillRectRaw(0, 0, 200, 128, kTransparent);
    for (int i = 0; i < 12; ++i) {
      float x = 300.0f + 18.0f * static_cast<float>(i);
      img.DrawLine(x, 120, x + 60, 8, 3, Rgb(120, 150, 220, 120));
    }
    img.DrawCircle(440, 64, 46, 8, Rgb(150, 170, 210, 160));
    for (int i = 0; i < 8; ++i) {
      float a = kPi / 4 * static_cast<float>(i);
      img.FillCircle(440 + 50 * std::cos(a), 64 + 50 * std::sin(a), 9, Rgb(150, 170, 210, 160));
    }
    WriteKeyed(out, "graphics\\set_tlo.dds", img, kKeyYellow);
  }
  // trans: the briefing's flashing transmission marker (black is transparent).
  {
    Image img(128, 128, kTransparent);
    img.DrawLine(64, 120, 64, 60, 5, Rgb(200, 210, 230));
    img.FillPolygon({{44, 122}, {84, 122}, {64, 96}}, Rgb(200, 210, 230));
    img.FillCircle(64, 56, 8, Rgb(255, 90, 70));
    for (float r : {22.0f, 38.0f, 54.0f})
      for (int side : {-1, 1})
        for (int i = 0; i < 10; ++i) {
          float a0 = -kPi / 5 + 2 * kPi / 5 * static_cast<float>(i) / 10, a1 = -kPi / 5 + 2 * kPi / 5 * static_cast<float>(i + 1) / 10;
          img.DrawLine(64 + static_cast<float>(side) * r * std::cos(a0), 56 + r * std::sin(a0),
                       64 + static_cast<float>(side) * r * std::cos(a1), 56 + r * std::sin(a1), 4, Rgb(255, 120, 90));
        }
    img.ApplyColourKey(kKeyBlack);
    out.WriteBmp("graphics\\trans.bmp", img);
  }
  // help_keyb, help_mouse: the controls (red is transparent).
  {
    Image k(256, 128, kTransparent);
    DrawSymbol(k, Symbol::Keyboard, 128, 64, 240);
    k.ApplyColourKey(kKeyRed);
    out.WriteBmp("graphics\\help_keyb.bmp", k);
    Image m(128, 128, kTransparent);
    DrawSymbol(m, Symbol::Mouse, 64, 64, 120);
    m.ApplyColourKey(kKeyRed);
    out.WriteBmp("graphics\\help_mouse.bmp", m);
  }
}

DATAGEN_GENERATOR(MenuEndPicture) {
  // end.bmp: behind the campaign-end texts, which stand over its middle; the picture is dark
  // there and carries its colour at the edges. The row of ships keeps below the last note
  // line, which ends about 216 pixels down the picture.
  Rng rng(0x5EED0002);
  Image img(512, 256, Rgb(0, 0, 0));
  img.GradientRect(0, 0, 512, 256, Rgb(10, 10, 30), Rgb(50, 20, 40));
  Starfield(img, rng, 300, 0, 0, 512, 256);
  img.RadialGradient(0, 0, 512, 256, 256, 300, 260, Rgb(255, 170, 80, 160), Rgb(0, 0, 0, 0));
  img.FillCircle(256, 420, 190, Rgb(30, 60, 110));
  img.DrawCircle(256, 420, 192, 4, Rgb(255, 200, 120));
  for (int i = 0; i < 5; ++i) {
    float x = 60.0f + 98.0f * static_cast<float>(i);
    DrawShipTop(img, i + 1, x, 237, 34, 0);
  }
  img.FillRect(0, 0, 512, 256, Rgb(0, 0, 0, 60));
  MakeOpaque(img);
  out.WriteBmp("graphics\\end.bmp", img);
}

DATAGEN_GENERATOR(MenuBackdrop) {
  // t1280.bmp: laid over the whole screen on displays wider than 1024; red is transparent, so
  // only a dark vignette frames the menus.
  Image img(640, 512, kKeyRed);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 640; ++x) {
      float dx = std::abs(static_cast<float>(x) - 320.0f) / 320.0f, dy = std::abs(static_cast<float>(y) - 256.0f) / 256.0f;
      float d = std::max(dx, dy);
      if (d > 0.9f) img.Set(x, y, Mix(Rgb(20, 24, 40), Rgb(4, 4, 8), (d - 0.9f) * 10.0f));
    }
  out.WriteBmp("graphics\\t1280.bmp", img);
}

DATAGEN_GENERATOR(ShopLogo) {
  // skar.dds and the four animation frames graphics\Anim01\1..4.dds: the shop's sign with a
  // turning gear and a row of wares; "ARSENAL" is the shop's name in both languages.
  for (int frame = 0; frame <= 4; ++frame) {
    Image img(512, 256, kTransparent);
    float turn = static_cast<float>(frame) * kPi / 16;
    float cx = 90, cy = 128;
    for (int i = 0; i < 10; ++i) {
      float a = turn + 2 * kPi / 10 * static_cast<float>(i);
      img.DrawLine(cx + 50 * std::cos(a), cy + 50 * std::sin(a), cx + 74 * std::cos(a), cy + 74 * std::sin(a), 16,
                   Rgb(170, 175, 190));
    }
    img.FillCircle(cx, cy, 58, Rgb(170, 175, 190));
    img.FillCircle(cx, cy, 30, Rgb(40, 44, 56));
    DrawSymbol(img, Symbol::Rocket, cx, cy, 50);
    Font f = FitText(TitleFont(72), "ARSENAL", 320);
    Argb glow = frame == 0 ? Rgb(255, 120, 90) : Mix(Rgb(255, 90, 70), Rgb(255, 220, 150), static_cast<float>(frame - 1) / 3.0f);
    DrawTextOutlined(img, f, "ARSENAL", 330, 70, glow, Rgb(60, 10, 10), Align::Centre);
    // Wares, as pictures (the sign serves both languages).
    const Symbol wares[] = {Symbol::Laser, Symbol::ArmourCap, Symbol::Shield, Symbol::HomingRocket};
    for (int i = 0; i < 4; ++i) IconTile(img, wares[i], 218.0f + 76.0f * static_cast<float>(i), 168, 56);
    img.FillRect(200, 155, 300, 2, WithAlpha(glow, 200));
    if (frame == 0)
      WriteKeyed(out, "graphics\\skar.dds", img, kKeyYellow);
    else
      WriteKeyed(out, "graphics\\Anim01\\" + std::to_string(frame) + ".dds", img, kKeyYellow);
  }
}
