// graphics\loa<n>.dds: the picture of mission n, shown in the briefing and (faintly) behind
// the end-of-mission summary: a view of the mission's place, with enemies in the sky and the
// mission number. Loaded with the yellow key in the briefing and the red key in the summary,
// so it is opaque and shows neither.
#include <cmath>
#include <string>
#include <vector>

#include "Campaign.h"
#include "Output.h"
#include "Registry.h"
#include "pictures/Art.h"

using namespace datagen;
using namespace datagen::art;

namespace {

// Every picture is 512 by 256; Ridge, Sky and Enemies use these bounds directly, so a different
// size would need all three changed.
constexpr int W = 512, H = 256;

// A ridge line from left to right, filled below; the height is a sum of a few waves.
void Ridge(Image& img, Rng& rng, float base, float amp, Argb top, Argb bottom, float roughness = 1.0f) {
  // Random phases of the three waves, each in 0..6.28 (about one turn), so the ridges differ
  // between missions and between layers of one picture.
  float p1 = rng.Range(0, 6.28f), p2 = rng.Range(0, 6.28f), p3 = rng.Range(0, 6.28f);
  // Wave frequencies: after the division by 3 below, the slow wave covers 0.5 to 1 cycle across
  // the width, the middle 1.3 to 2.7 and the fine one 4 to 6.7.
  float f1 = rng.Range(1.5f, 3.0f), f2 = rng.Range(4.0f, 8.0f), f3 = rng.Range(12.0f, 20.0f);
  for (int x = 0; x < W; ++x) {
    float u = static_cast<float>(x) / W * 6.28f;
    // The weights 0.6, 0.3 and 0.1 add to 1, so with roughness 1 the crest stays within base ±
    // amp; for example base 170 and amp 20 keep it between y 150 and 190. A roughness of 2 lets it
    // reach ± 1.1 amp.
    float y = base - amp * (0.6f * std::sin(u * f1 / 3 + p1) + 0.3f * std::sin(u * f2 / 3 + p2) +
                            0.1f * roughness * std::sin(u * f3 / 3 + p3));
    int y0 = static_cast<int>(y);
    // Fills from the crest to the bottom edge, shading from top at the crest to bottom at row H; a
    // crest above the picture starts at row 0 part way into the shade, and max(1, …) keeps the
    // divisor from reaching zero.
    for (int j = std::max(0, y0); j < H; ++j)
      img.Blend(x, j, Mix(top, bottom, static_cast<float>(j - y0) / std::max(1.0f, static_cast<float>(H - y0))));
  }
}

// Vertical gradient over the whole picture; each scene calls it first, so it covers the black
// base.
void Sky(Image& img, Argb top, Argb horizon) { img.GradientRect(0, 0, W, H, top, horizon); }

void Enemies(Image& img, Rng& rng, int count, float maxY) {
  for (int i = 0; i < count; ++i) {
    // Enemies keep 40 pixels from the side edges and stay between y 20 and maxY; the caller passes
    // 110, which keeps them in the sky above most ridges. Sizes run from 14 to 30.
    float x = rng.Range(40, W - 40), y = rng.Range(20, maxY), s = rng.Range(14, 30);
    DrawSymbol(img, Symbol::Alien, x, y, s);
  }
}

// Draws the mission's place, chosen by n; the default branch covers every n other than 1 to 7. It
// draws from the same rng as the later Enemies call, so adding or removing a random draw here
// moves that mission's enemies.
void Paint(Image& img, int n, Rng& rng) {
  switch (n) {
    case 1:  // desert
      Sky(img, Rgb(90, 120, 190), Rgb(250, 200, 140));
      img.FillCircle(400, 70, 30, Rgb(255, 240, 190));
      Ridge(img, rng, 170, 20, Rgb(210, 150, 90), Rgb(150, 90, 50));
      Ridge(img, rng, 205, 18, Rgb(230, 180, 110), Rgb(170, 110, 60));
      Ridge(img, rng, 240, 10, Rgb(240, 200, 130), Rgb(190, 130, 70));
      break;
    case 2:  // canyon
      Sky(img, Rgb(120, 60, 60), Rgb(250, 170, 110));
      Ridge(img, rng, 200, 10, Rgb(80, 120, 170), Rgb(40, 70, 110));
      // Two cliff walls close in from the left and right edges and leave a gap in the middle,
      // through which the sky and the blue ridge show.
      img.FillPolygon({{0, 0}, {150, 0}, {190, 90}, {160, 170}, {200, 256}, {0, 256}}, Rgb(150, 60, 40));
      img.FillPolygon({{512, 0}, {370, 0}, {330, 100}, {360, 180}, {320, 256}, {512, 256}}, Rgb(130, 50, 35));
      for (int i = 0; i < 12; ++i) {
        float y = 20.0f * static_cast<float>(i) + 10;
        // Twelve darker strata stripes at y 10, 30, … 230 on each wall, each tilted 4 pixels
        // downward and ending near the wall's inner edge.
        img.DrawLine(0, y, 150 + 0.2f * y, y + 4, 2, Rgb(110, 40, 30, 150));
        img.DrawLine(512, y, 360 - 0.1f * y, y + 4, 2, Rgb(100, 35, 25, 150));
      }
      break;
    case 3:  // glacier
      Sky(img, Rgb(140, 170, 210), Rgb(230, 240, 250));
      Ridge(img, rng, 140, 50, Rgb(240, 245, 255), Rgb(150, 180, 210), 2.0f);
      Ridge(img, rng, 200, 20, Rgb(200, 225, 245), Rgb(120, 160, 200));
      for (int i = 0; i < 60; ++i) img.FillCircle(rng.Range(0, W), rng.Range(0, H), rng.Range(0.8f, 2.0f), Rgb(255, 255, 255, 200));
      break;
    case 4:  // orbit
      Sky(img, Rgb(0, 0, 8), Rgb(10, 10, 30));
      Starfield(img, rng, 400, 0, 0, W, H);
      // A planet of radius 720 centred far below the picture: its top is at y 180, so only a
      // shallow arc of its rim shows. The glow (radius 730) and the outline (radius 722) share the
      // centre and sit just outside that rim.
      img.FillCircle(256, 900, 720, Rgb(40, 90, 170));
      img.RadialGradient(0, 150, W, 106, 256, 900, 730, Rgb(120, 200, 255, 120), Rgb(0, 0, 0, 0));
      img.DrawCircle(256, 900, 722, 3, Rgb(160, 220, 255));
      // A station: a body from x 300 to 390 with a hub at its centre (345, 67) and a panel on each
      // side that meets the body's ends at x 300 and 390.
      img.FillRect(300, 60, 90, 14, Rgb(120, 120, 140));
      img.FillCircle(345, 67, 22, Rgb(90, 90, 110));
      img.FillRect(260, 63, 40, 8, Rgb(60, 90, 160));
      img.FillRect(390, 63, 40, 8, Rgb(60, 90, 160));
      break;
    case 5:  // jungle
      Sky(img, Rgb(60, 110, 90), Rgb(170, 210, 150));
      Ridge(img, rng, 150, 25, Rgb(40, 100, 60), Rgb(20, 60, 30));
      for (int i = 0; i < 40; ++i) {
        float x = rng.Range(0, W), y = rng.Range(170, 250), r = rng.Range(12, 28);
        img.FillCircle(x, y, r, Mix(Rgb(20, 90, 40), Rgb(60, 140, 50), rng.Range(0, 1)));
      }
      img.FillRect(0, 236, W, 20, Rgb(40, 70, 50, 200));
      break;
    case 6:  // volcano
      Sky(img, Rgb(30, 10, 10), Rgb(140, 50, 20));
      img.FillPolygon({{120, 256}, {230, 90}, {290, 90}, {400, 256}}, Rgb(50, 30, 30));
      img.RadialGradient(150, 40, 220, 100, 260, 90, 90, Rgb(255, 150, 40, 200), Rgb(0, 0, 0, 0));
      img.DrawLine(255, 95, 230, 256, 6, Rgb(255, 110, 30));
      img.DrawLine(265, 95, 320, 256, 5, Rgb(255, 140, 40));
      Ridge(img, rng, 225, 12, Rgb(40, 25, 25), Rgb(20, 10, 10));
      for (int i = 0; i < 50; ++i) img.FillCircle(rng.Range(180, 340), rng.Range(10, 90), rng.Range(3, 10), Rgb(60, 50, 50, 120));
      break;
    case 7:  // asteroids
      Sky(img, Rgb(5, 5, 15), Rgb(25, 15, 35));
      Starfield(img, rng, 300, 0, 0, W, H);
      for (int i = 0; i < 26; ++i) {
        float x = rng.Range(0, W), y = rng.Range(0, H), r = rng.Range(6, 34);
        img.FillCircle(x, y, r, Rgb(90, 80, 75));
        // Each rock is a dark disc, a lighter disc shifted up and left for the lit side and a
        // small dark crater down and right; for r 20 these are radius 12 at (x−6, y−6) and radius
        // 4 at (x+4, y+2).
        img.FillCircle(x - r * 0.3f, y - r * 0.3f, r * 0.6f, Rgb(130, 120, 110));
        img.FillCircle(x + r * 0.2f, y + r * 0.1f, r * 0.2f, Rgb(60, 55, 50));
      }
      break;
    default:  // hive
      Sky(img, Rgb(40, 10, 50), Rgb(150, 60, 120));
      Ridge(img, rng, 210, 15, Rgb(70, 30, 70), Rgb(30, 10, 30));
      for (int i = 0; i < 7; ++i) {
        // Seven spires spaced 70 apart from x 40 to 460, each jittered by up to 10 pixels, 36 wide
        // at the base and 80 to 180 tall; a green light sits 20 pixels below each tip.
        float x = 40.0f + 70.0f * static_cast<float>(i) + rng.Range(-10, 10), h = rng.Range(80, 180);
        img.FillPolygon({{x - 18, 256}, {x, 256 - h}, {x + 18, 256}}, Rgb(90, 40, 90));
        img.FillCircle(x, 256 - h + 20, 6, Rgb(120, 255, 140));
      }
      img.RadialGradient(0, 0, W, H, 256, 240, 120, Rgb(180, 255, 150, 120), Rgb(0, 0, 0, 0));
      break;
  }
}

}  // namespace

DATAGEN_GENERATOR(MissionPictures) {
  for (int n = 1; n <= campaign::kMissionCount; ++n) {
    // A fixed seed for each mission, so every run draws the same picture for the same n.
    Rng rng(0x5EED0200 + static_cast<std::uint64_t>(n));
    Image img(W, H, Rgb(0, 0, 0));
    Paint(img, n, rng);
    // Mission n gets 3 + n enemies, so the count grows from 4 in mission 1.
    Enemies(img, rng, 3 + n, 110);
    DrawShipTop(img, 1, 90, 200, 60, 70);
    // The mission number in a badge in the top left corner.
    img.FillCircle(34, 34, 26, Rgb(10, 12, 22, 210));
    img.DrawCircle(34, 34, 26, 3, kAccent);
    // The number is drawn centred on the badge's x; y 17 places a 30-size title font inside the
    // badge of radius 26 centred at (34, 34).
    DrawText(img, TitleFont(30), std::to_string(n), 34, 17, kWhite, Align::Centre);
    img.DrawRect(0, 0, W, H, 3, Rgb(20, 24, 34));
    // Done after all translucent drawing, so the badge and the stars are already blended in when
    // the picture is made opaque.
    MakeOpaque(img);
    out.WriteDds("graphics\\loa" + std::to_string(n) + ".dds", img);
  }
}
