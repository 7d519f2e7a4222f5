// Player ships: models\ship<t>\fighter.tvm and the damage skins models\ship<t>\0.dds .. 4.dds.
#include "Ships.h"

#include <cmath>
#include <string>

#include "Image.h"
#include "Output.h"
#include "Registry.h"

namespace datagen::media {

namespace {

using glm::vec2;
using glm::vec3;

// A fin standing on the XZ plane: outline given as (height, z) pairs, centred on x.
void Fin(Mesh& m, vec3 at, const std::vector<vec2>& outline, float thickness, float tiltDeg = 0) {
  // Turning 90 + tiltDeg degrees about Z makes the outline's first coordinate the height and runs
  // the thickness along X; tiltDeg leans the fin sideways. Push needs its Pop, or later primitives
  // in m would keep the transform.
  m.Push(Translate(at) * RotateDeg({0, 0, 1}, 90.0f + tiltDeg));
  m.Extrude(outline, -thickness / 2, thickness / 2);
  m.Pop();
}

void Nozzle(Mesh& m, vec3 tail, float r, float len, glm::vec4 hull) {
  m.Colour(hull);
  // The casing runs forward from the tail by len and narrows to 85%. The narrower glow ring spans
  // 2 inside to 4 behind the tail, so it shows in the mouth. The glow colour stays set afterwards,
  // so callers set a colour again before adding parts.
  m.Cylinder(tail - vec3(0, 0, len), tail, r, r * 0.85f, 8);
  m.Colour(Hex(0xFFB040));
  m.Cylinder(tail - vec3(0, 0, 2), tail + vec3(0, 0, 4), r * 0.7f, r * 0.6f, 8);
}

Mesh Delta() {
  Mesh m;
  const auto white = Hex(0xE8EEF8), blue = Hex(0x2F6FE0), dark = Hex(0x203048);
  m.Colour(white);
  // The nose cone runs from z = -110 to -250 and the body from -110 to 190; with the nozzles
  // ending at 204, the ship spans 454 units.
  m.Cylinder({0, 20, -110}, {0, 22, -250}, 34, 0, 10);
  m.Cylinder({0, 20, -110}, {0, 22, 190}, 34, 30, 10);
  m.Colour(blue);
  m.Extrude({{0, -110}, {225, 165}, {150, 190}, {0, 150}, {-150, 190}, {-225, 165}}, 8, 22);
  m.Colour(white);
  Fin(m, {0, 40, 0}, {{0, 110}, {80, 180}, {85, 200}, {0, 195}}, 8);
  m.Colour(Hex(0x60E0FF));
  m.Ellipsoid({0, 48, -95}, {20, 16, 48}, 10, 6);
  Nozzle(m, {61, 22, 200}, 20, 90, dark);
  Nozzle(m, {-61, 22, 200}, 20, 90, dark);
  m.Colour(Hex(0xFF3030));
  m.Box({222, 14, 160}, {8, 10, 30});
  m.Box({-222, 14, 160}, {8, 10, 30});
  return m;
}

Mesh Spectre() {
  Mesh m;
  const auto hull = Hex(0x5A4A78), edge = Hex(0x2A2238), glow = Hex(0xC040FF);
  m.Colour(hull);
  m.Extrude({{0, -245}, {45, -60}, {160, 70}, {120, 110}, {35, 95}, {0, 120}, {-35, 95},
             {-120, 110}, {-160, 70}, {-45, -60}},
            -24, 8);
  m.Colour(edge);
  m.Extrude({{0, -200}, {30, -40}, {0, 60}, {-30, -40}}, 8, 26);
  m.Colour(Hex(0xFF3050));
  m.Ellipsoid({0, 22, -110}, {14, 10, 40}, 8, 5);
  m.Colour(glow);
  m.Box({150, -8, 72}, {14, 10, 40});
  m.Box({-150, -8, 72}, {14, 10, 40});
  m.Colour(edge);
  // Tilts of -25 and +25 mirror the two fins.
  Fin(m, {70, 0, 60}, {{0, 40}, {55, 95}, {0, 100}}, 6, -25);
  Fin(m, {-70, 0, 60}, {{0, 40}, {55, 95}, {0, 100}}, 6, 25);
  Nozzle(m, {6, -22, 105}, 9, 40, edge);
  Nozzle(m, {-6, -22, 105}, 9, 40, edge);
  return m;
}

Mesh Blade() {
  Mesh m;
  const auto green = Hex(0x30C060), pale = Hex(0xD0F0D8), dark = Hex(0x1C3A28);
  m.Colour(pale);
  m.Cylinder({0, 22, -150}, {0, 22, -270}, 24, 0, 8);
  m.Colour(green);
  m.Cylinder({0, 22, -150}, {0, 22, 205}, 24, 30, 8);
  m.Extrude({{0, -40}, {185, 0}, {195, 40}, {0, 70}, {-195, 40}, {-185, 0}}, 16, 24);
  m.Colour(pale);
  m.Box({190, 20, 20}, {12, 14, 110});
  m.Box({-190, 20, 20}, {12, 14, 110});
  m.Colour(green);
  Fin(m, {30, 36, 0}, {{0, 130}, {70, 190}, {72, 205}, {0, 200}}, 6, -15);
  Fin(m, {-30, 36, 0}, {{0, 130}, {70, 190}, {72, 205}, {0, 200}}, 6, 15);
  m.Colour(Hex(0xF0F060));
  m.Ellipsoid({0, 44, -120}, {15, 14, 42}, 8, 5);
  // The single nozzle runs from z = 199 to 244, behind the fuselage end at 205.
  Nozzle(m, {0, 22, 244}, 30, 45, dark);
  return m;
}

Mesh Thor() {
  Mesh m;
  const auto red = Hex(0xC8381E), orange = Hex(0xF08A24), steel = Hex(0x5A5A62);
  m.Colour(red);
  m.Box({0, 22, -20}, {120, 60, 300});
  m.Cylinder({0, 22, -170}, {0, 18, -245}, 52, 18, 8);
  m.Colour(orange);
  m.Extrude({{60, -60}, {175, 0}, {175, 80}, {60, 100}, {-60, 100}, {-175, 80}, {-175, 0}, {-60, -60}}, 10, 28);
  m.Colour(steel);
  m.Cylinder({100, 22, -90}, {100, 22, 170}, 34, 34, 8);
  m.Cylinder({-100, 22, -90}, {-100, 22, 170}, 34, 34, 8);
  m.Box({175, 6, -20}, {18, 18, 170});
  m.Box({-175, 6, -20}, {18, 18, 170});
  m.Colour(Hex(0xFFE070));
  m.Ellipsoid({0, 58, -110}, {30, 16, 50}, 8, 5);
  Nozzle(m, {0, 22, 236}, 36, 112, steel);
  m.Colour(Hex(0xFF6020));
  m.Cylinder({100, 22, 170}, {100, 22, 176}, 26, 22, 8);
  m.Cylinder({-100, 22, 170}, {-100, 22, 176}, 26, 22, 8);
  return m;
}

Mesh Trinity() {
  Mesh m;
  const auto black = Hex(0x202024), gold = Hex(0xE0B040), crimson = Hex(0xB01020);
  m.Colour(black);
  m.Cylinder({0, 0, -110}, {0, 0, -275}, 26, 0, 12);
  m.Cylinder({0, 0, -110}, {0, 0, 150}, 26, 22, 12);
  // Three wings at 120 degrees around the flight axis.
  for (int k = 0; k < 3; ++k) {
    const float a = 90.0f + 120.0f * k;
    // The outer turn is 0, 120 or 240 degrees, so wing 0 stands upright in crimson and the other
    // two are spread around the flight axis. The inner 90-degree turn stands the outline up as Fin
    // does, and the two Pops undo the pushes in reverse order.
    m.Push(RotateDeg({0, 0, 1}, a - 90.0f));
    m.Colour(k == 0 ? crimson : gold);
    m.Push(RotateDeg({0, 0, 1}, 90.0f));
    m.Extrude({{0, -60}, {150, 60}, {160, 110}, {20, 120}, {0, 130}}, -5, 5);
    m.Pop();
    m.Pop();
  }
  m.Colour(Hex(0xFF2020));
  m.Ellipsoid({0, 16, -120}, {14, 12, 40}, 8, 5);
  // Side engines on the two lower wings, where the exhaust emitters sit.
  m.Colour(gold);
  m.Cylinder({72, 0, 30}, {72, 0, 139}, 18, 16, 8);
  m.Cylinder({-72, 0, 30}, {-72, 0, 139}, 18, 16, 8);
  m.Colour(Hex(0xFF4030));
  m.Cylinder({72, 0, 136}, {72, 0, 142}, 12, 10, 8);
  m.Cylinder({-72, 0, 136}, {-72, 0, 142}, 12, 10, 8);
  return m;
}

// Damage skin k (0 clean .. 4 wrecked) of ship type t: light panels with the type's stripes,
// more scorch marks and glowing cracks at every stage.
Image Skin(int t, int k) {
  Image img(256, 256, Rgb(236, 236, 236));
  // Grid lines every 32 pixels, each 2 wide and centred on the boundary, including both edges at i
  // = 0 and 256; rivets sit at (26, 26) inside each cell.
  for (int i = 0; i <= 256; i += 32) {
    img.FillRect(i - 1, 0, 2, 256, Rgb(176, 176, 184));
    img.FillRect(0, i - 1, 256, 2, Rgb(176, 176, 184));
  }
  for (int y = 16; y < 256; y += 32)
    for (int x = 16; x < 256; x += 32) img.FillCircle(x + 10.0f, y + 10.0f, 1.5f, Rgb(150, 150, 160));
  const unsigned c = ShipColour(t);
  const Argb accent = Rgb((c >> 16) & 255, (c >> 8) & 255, c & 255);
  switch (t) {
    case 1: img.FillPolygon({{0, 200}, {128, 120}, {256, 200}, {256, 220}, {128, 140}, {0, 220}}, accent); break;
    case 2: img.FillRect(120, 0, 16, 256, accent); break;
    case 3: img.FillRect(0, 110, 256, 12, accent); img.FillRect(0, 134, 256, 12, accent); break;
    // Bands 20 wide and 48 apart slant 256 pixels across the height; starting at x = -256 lets
    // them reach the lower left corner as well.
    case 4: for (int x = -256; x < 256; x += 48) img.FillPolygon({{float(x), 256}, {float(x + 20), 256}, {float(x + 276), 0}, {float(x + 256), 0}}, accent); break;
    default: img.DrawCircle(128, 128, 60, 10, accent); img.FillCircle(128, 128, 20, Rgb(220, 170, 50)); break;
  }
  // Each (t, k) pair with t in 1..5 and k in 0..4 gets its own seed, so a skin is the same on
  // every run. All later stages draw from this one generator in order, so changing one stage's
  // count moves every mark after it.
  Rng rng(1000u + 10u * t + k);
  // Scorch marks grow by 7 per stage, from 0 at k = 0 to 28 at k = 4, and their largest radius
  // grows by 5 per stage, reaching 34.
  for (int i = 0; i < k * 7; ++i) {
    const float x = rng.Range(10, 246), y = rng.Range(10, 246), r = rng.Range(8, 14 + 5 * k);
    img.RadialGradient(0, 0, 256, 256, x, y, r, Rgb(30, 26, 24, 230), Rgb(30, 26, 24, 0));
  }
  // Cracks start at stage 2: 3, 6 and 9 for k = 2, 3 and 4. Each one is a four-step random walk
  // that moves at most 22 pixels per axis per step.
  for (int i = 0; i < (k >= 2 ? 3 * (k - 1) : 0); ++i) {
    float x = rng.Range(20, 236), y = rng.Range(20, 236);
    for (int s = 0; s < 4; ++s) {
      const float nx = x + rng.Range(-22, 22), ny = y + rng.Range(-22, 22);
      img.DrawLine(x, y, nx, ny, 2.5f, Rgb(255, 120, 30));
      x = nx;
      y = ny;
    }
  }
  // Holes appear only from stage 3: 6 at k = 3 and 8 at k = 4.
  for (int i = 0; i < (k >= 3 ? 2 * k : 0); ++i)
    img.FillCircle(rng.Range(20, 236), rng.Range(20, 236), rng.Range(3, 7), Rgb(10, 10, 10));
  img.ApplyColourKey(kKeyYellow);
  return img;
}

}  // namespace

unsigned ShipColour(int type) {
  switch (type) {
    case 1: return 0x2F6FE0;
    case 2: return 0x8A4AD8;
    case 3: return 0x30C060;
    case 4: return 0xE04A20;
    // Type 5 and any value outside 1..4 get this colour.
    default: return 0xE0B040;
  }
}

Mesh BuildShip(int type) {
  Mesh m;
  switch (type) {
    case 1: m = Delta(); break;
    case 2: m = Spectre(); break;
    case 3: m = Blade(); break;
    case 4: m = Thor(); break;
    // Any type other than 1..4 builds Trinity.
    default: m = Trinity(); break;
  }
  // Runs after the whole mesh is built, so every part gets UVs.
  m.ProjectUvTop();
  return m;
}

}  // namespace datagen::media

DATAGEN_GENERATOR(MediaShips) {
  using namespace datagen::media;
  for (int t = 1; t <= kShipTypes; ++t) {
    const std::string dir = "models\\ship" + std::to_string(t) + "\\";
    out.Write(dir + "fighter.tvm", WriteMeshGlb(BuildShip(t), "fighter" + std::to_string(t)));
    // Skins 0.dds to 4.dds go next to the model in the same folder.
    for (int k = 0; k <= 4; ++k) out.WriteDds(dir + std::to_string(k) + ".dds", Skin(t, k));
  }
}
