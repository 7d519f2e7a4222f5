// Enemy ships: models\alienship<m>\alienship<m>.tvm (the type named alienship<m>), and the
// shot each one fires: models\alienship<m>\shot1.tvm with its picture shot1.bmp.
#include <cmath>
#include <string>

#include "Aliens.h"
#include "Image.h"
#include "Output.h"
#include "Registry.h"

namespace datagen::media {

namespace {

using glm::vec2;
using glm::vec3;
// Single-precision pi, used to space parts at equal angles around a circle.
constexpr float kPi = 3.14159265f;

Mesh Saucer() {  // 1: grey-green flying saucer
  Mesh m;
  m.Colour(Hex(0x8AA890));
  m.Ellipsoid({0, 0, 0}, {55, 12, 55}, 16, 6);
  m.Colour(Hex(0x80FF90, 1));
  m.Ellipsoid({0, 10, 0}, {22, 18, 22}, 10, 5);
  m.Colour(Hex(0xFFE040));
  // Eight boxes at 45-degree steps on a circle of radius 48; i = 2 gives a = pi / 2 and a box at
  // (0, -2, 48).
  for (int i = 0; i < 8; ++i) {
    const float a = 2 * kPi * i / 8;
    m.Box({48 * std::cos(a), -2, 48 * std::sin(a)}, {8, 6, 8});
  }
  return m;
}

Mesh Crab() {  // 2: red crab with claws forward
  Mesh m;
  m.Colour(Hex(0xC02818));
  m.Ellipsoid({0, 0, 5}, {38, 14, 30}, 10, 5);
  m.Colour(Hex(0xE05030));
  // s takes -1 and then 1, which mirrors each claw and its legs to both sides by negating x.
  for (int s = -1; s <= 1; s += 2) {
    m.Cylinder({s * 30.f, 0, -10}, {s * 40.f, 0, -40}, 8, 6, 6);
    m.Spike({s * 40.f, 0, -40}, {s * 30.f, 0, -62}, 9);
    m.Spike({s * 44.f, 0, -42}, {s * 50.f, 0, -60}, 6);
    // Three legs per side step back along Z, by 12 at the body and 14 at the tip; k = 2 runs from
    // z = 34 to z = 42.
    for (int k = 0; k < 3; ++k) m.Cylinder({s * 30.f, -4, 10.f + 12 * k}, {s * 52.f, -12, 14.f + 14 * k}, 3, 2, 4);
  }
  m.Colour(Hex(0x101010));
  m.Sphere({12, 12, -20}, 5, 6, 4);
  m.Sphere({-12, 12, -20}, 5, 6, 4);
  return m;
}

Mesh Manta() {  // 3: purple manta ray
  Mesh m;
  m.Colour(Hex(0x7040B0));
  m.Extrude({{0, -45}, {30, -15}, {65, 10}, {30, 20}, {8, 45}, {0, 60}, {-8, 45}, {-30, 20}, {-65, 10}, {-30, -15}}, -5, 5);
  m.Colour(Hex(0xD080FF));
  m.Ellipsoid({0, 6, -5}, {14, 8, 30}, 8, 4);
  m.Colour(Hex(0x401870));
  m.Cylinder({0, 0, 55}, {0, 0, 95}, 3, 0.5f, 4);
  return m;
}

Mesh Mine() {  // 4: orange spiked ball
  Mesh m;
  m.Colour(Hex(0xF08020));
  m.Sphere({0, 0, 0}, 28, 10, 6);
  m.Colour(Hex(0x603010));
  // Six axis directions and eight diagonals. The diagonals are not unit length, which is why each
  // one is normalised below.
  const vec3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1},
                       {0.7f, 0.7f, 0}, {-0.7f, 0.7f, 0}, {0.7f, -0.7f, 0}, {-0.7f, -0.7f, 0},
                       {0, 0.7f, 0.7f}, {0, -0.7f, -0.7f}, {0.7f, 0, 0.7f}, {-0.7f, 0, -0.7f}};
  // Normalising puts every spike between 24 and 52 units from the centre. (0.7, 0.7, 0) becomes
  // about (0.707, 0.707, 0), so that spike's base sits near (17, 17, 0).
  for (vec3 d : dirs) m.Spike(glm::normalize(d) * 24.0f, glm::normalize(d) * 52.0f, 7);
  return m;
}

Mesh Beetle() {  // 5: green shelled beetle
  Mesh m;
  m.Colour(Hex(0x2E8B3A));
  m.Ellipsoid({0, 4, 8}, {34, 18, 42}, 10, 6);
  m.Colour(Hex(0x103818));
  m.Box({0, 18, 8}, {3, 6, 80});
  m.Colour(Hex(0x60C040));
  m.Ellipsoid({0, 0, -36}, {16, 10, 14}, 8, 4);
  m.Colour(Hex(0xA0E060));
  m.Spike({6, 2, -46}, {14, 2, -70}, 3);
  m.Spike({-6, 2, -46}, {-14, 2, -70}, 3);
  return m;
}

Mesh Catamaran() {  // 6: blue twin-hull
  Mesh m;
  m.Colour(Hex(0x2050D0));
  m.Cylinder({30, 0, 40}, {30, 0, -35}, 12, 10, 8);
  m.Cylinder({-30, 0, 40}, {-30, 0, -35}, 12, 10, 8);
  m.Cylinder({30, 0, -35}, {30, 0, -60}, 10, 0, 8);
  m.Cylinder({-30, 0, -35}, {-30, 0, -60}, 10, 0, 8);
  m.Colour(Hex(0xB0C8FF));
  m.Box({0, 4, 5}, {60, 6, 30});
  m.Colour(Hex(0x40F0FF));
  m.Sphere({0, 10, 5}, 10, 8, 4);
  return m;
}

Mesh Dart() {  // 7: yellow triangle dart
  Mesh m;
  m.Colour(Hex(0xF0D020));
  m.Extrude({{0, -65}, {45, 40}, {0, 25}, {-45, 40}}, -6, 6);
  m.Colour(Hex(0x303030));
  m.Extrude({{0, -40}, {14, 10}, {-14, 10}}, 6, 14);
  m.Colour(Hex(0xFF6010));
  m.Box({30, 0, 36}, {10, 10, 10});
  m.Box({-30, 0, 36}, {10, 10, 10});
  return m;
}

Mesh Ring() {  // 8: cyan ring ship
  Mesh m;
  m.Colour(Hex(0x30D0E0));
  // Twelve 30-degree segments on a circle of radius 45, each running from angle a0 to a1. A sphere
  // sits at each segment's start, so every joint gets one.
  for (int i = 0; i < 12; ++i) {
    const float a0 = 2 * kPi * i / 12, a1 = 2 * kPi * (i + 1) / 12;
    m.Cylinder({45 * std::cos(a0), 0, 45 * std::sin(a0)}, {45 * std::cos(a1), 0, 45 * std::sin(a1)}, 7, 7, 6, false);
    m.Sphere({45 * std::cos(a0), 0, 45 * std::sin(a0)}, 8, 6, 4);
  }
  m.Colour(Hex(0xF0F0F0));
  m.Sphere({0, 0, 0}, 14, 8, 5);
  // Three spokes 120 degrees apart run from the centre sphere out to radius 42.
  for (int i = 0; i < 3; ++i) {
    const float a = 2 * kPi * i / 3;
    m.Cylinder({0, 0, 0}, {42 * std::cos(a), 0, 42 * std::sin(a)}, 3, 3, 4);
  }
  return m;
}

Mesh Squid() {  // 9: pink squid, tentacles trailing
  Mesh m;
  m.Colour(Hex(0xF070B0));
  m.Ellipsoid({0, 0, -15}, {22, 20, 38}, 10, 6);
  m.Cylinder({0, 0, -45}, {0, 0, -70}, 14, 0, 8);
  m.Colour(Hex(0xC04080));
  // Six tentacles at 60-degree steps around the Z axis spread from radius 10 at z = 15 to radius
  // 22 at z = 65.
  for (int i = 0; i < 6; ++i) {
    const float a = 2 * kPi * i / 6;
    m.Cylinder({10 * std::cos(a), 10 * std::sin(a), 15}, {22 * std::cos(a), 22 * std::sin(a), 65}, 5, 1, 4);
  }
  m.Colour(Hex(0xFFFF80));
  m.Sphere({14, 8, -30}, 5, 6, 4);
  m.Sphere({-14, 8, -30}, 5, 6, 4);
  return m;
}

Mesh Crystal() {  // 10: white-blue crystal bipyramid
  Mesh m;
  m.Colour(Hex(0xB8E0FF));
  m.Cylinder({0, 0, 0}, {0, 45, 0}, 30, 0, 6);
  m.Cylinder({0, 0, 0}, {0, -45, 0}, 30, 0, 6);
  m.Colour(Hex(0x4080FF));
  // Three spikes at 120-degree steps in the Y = 0 plane, each 55 units long.
  for (int i = 0; i < 3; ++i) {
    const float a = 2 * kPi * i / 3;
    m.Cylinder({0, 0, 0}, {55 * std::cos(a), 0, 55 * std::sin(a)}, 8, 0, 4);
  }
  return m;
}

Mesh Hammerhead() {  // 11: dark red hammerhead
  Mesh m;
  m.Colour(Hex(0x801818));
  m.Cylinder({0, 0, 50}, {0, 0, -30}, 12, 16, 8);
  m.Colour(Hex(0xA03020));
  m.Box({0, 0, -40}, {100, 14, 18});
  m.Colour(Hex(0xFFD000));
  m.Sphere({50, 0, -40}, 9, 6, 4);
  m.Sphere({-50, 0, -40}, 9, 6, 4);
  m.Colour(Hex(0x501010));
  m.Extrude({{0, 30}, {35, 60}, {0, 50}, {-35, 60}}, -3, 3);
  return m;
}

Mesh Cross() {  // 12: lime X-wing cross
  Mesh m;
  m.Colour(Hex(0x90E020));
  m.Cylinder({0, 0, 40}, {0, 0, -50}, 10, 6, 8);
  m.Colour(Hex(0x507010));
  for (int i = 0; i < 4; ++i) {
    // Each arm is built in one local frame and then rotated about Z by 45, 135, 225 or 315
    // degrees, with Push and Pop around it.
    m.Push(RotateDeg({0, 0, 1}, 45.0f + 90.0f * i));
    m.Box({30, 0, 20}, {55, 4, 24});
    m.Colour(Hex(0xFF4040));
    m.Cylinder({58, 0, 30}, {58, 0, -20}, 4, 4, 6);
    // Restores the wing colour for the next arm's box, which comes right after the next Push.
    m.Colour(Hex(0x507010));
    m.Pop();
  }
  return m;
}

Mesh Drone() {  // 13: steel cube drone with a red eye
  Mesh m;
  m.Colour(Hex(0x8890A0));
  m.Box({0, 0, 0}, {50, 50, 50});
  m.Colour(Hex(0x505862));
  m.Box({0, 0, 0}, {70, 12, 12});
  m.Box({0, 0, 0}, {12, 70, 12});
  m.Colour(Hex(0xFF1010));
  m.Sphere({0, 0, -26}, 12, 8, 5);
  return m;
}

Mesh Bat() {  // 14: black-violet bat wing
  Mesh m;
  m.Colour(Hex(0x2A1838));
  m.Extrude({{0, -35}, {25, -20}, {70, -30}, {55, 0}, {70, 25}, {35, 15}, {0, 35}, {-35, 15},
             {-70, 25}, {-55, 0}, {-70, -30}, {-25, -20}},
            -4, 4);
  m.Colour(Hex(0x9040E0));
  m.Ellipsoid({0, 6, -5}, {12, 10, 28}, 8, 4);
  m.Colour(Hex(0x40FF40));
  m.Sphere({6, 10, -28}, 4, 6, 4);
  m.Sphere({-6, 10, -28}, 4, 6, 4);
  return m;
}

// The shot of alien ship m: crossed glowing planes, long bolts for odd m and round orbs for
// even m, in the colour of its picture.
Mesh Shot(int m) {
  Mesh s;
  const unsigned c = ShotColour(m);
  s.Colour(Hex(c));
  // Odd m gives a shape longer along Z (28 against 10), and even m gives 16 in all three
  // directions. So m = 3 is a bolt and m = 4 an orb.
  if (m % 2) s.Star3({0, 0, 0}, {10, 10, 28});
  else s.Star3({0, 0, 0}, {16, 16, 16});
  return s;
}

Image ShotPicture(int m) {
  const unsigned c = ShotColour(m);
  // Splits 0xRRGGBB into its three channels by shifting and masking.
  const Argb col = Rgb((c >> 16) & 255, (c >> 8) & 255, c & 255);
  Image img(64, 64, Rgb(0, 0, 0));
  // Two radial gradients centred on (32, 32), with radii 31 and 12. The inner one ends in the shot
  // colour with zero alpha.
  img.RadialGradient(0, 0, 64, 64, 32, 32, 31, col, Rgb(0, 0, 0));
  img.RadialGradient(0, 0, 64, 64, 32, 32, 12, Rgb(255, 255, 255), WithAlpha(col, 0));
  // m % 3 picks the decoration: 0 gives a ring of radius 26, 1 a cross through the centre and 2
  // nothing. So m = 3, 4 and 5 get a ring, a cross and nothing.
  if (m % 3 == 0) img.DrawCircle(32, 32, 26, 3, Shade(col, 1.2f));
  if (m % 3 == 1) {
    img.DrawLine(32, 4, 32, 60, 3, Shade(col, 1.3f));
    img.DrawLine(4, 32, 60, 32, 3, Shade(col, 1.3f));
  }
  img.Flatten(Rgb(0, 0, 0));
  return img;
}

}  // namespace

unsigned ShotColour(int m) {
  static constexpr unsigned kColours[kAlienShips] = {
      0x60FF60, 0xFF4020, 0xC060FF, 0xFFA020, 0x80FF40, 0x40A0FF, 0xFFFF40,
      0x40FFFF, 0xFF60C0, 0xA0D0FF, 0xFF2020, 0xC0FF20, 0xFF3030, 0xB040FF};
  // m = 1 maps to index 0, and the modulo wraps larger m back onto the table, so m = 15 shares the
  // colour of m = 1.
  return kColours[(m - 1) % kAlienShips];
}

Mesh BuildAlien(int m) {
  switch (m) {
    case 1: return Saucer();
    case 2: return Crab();
    case 3: return Manta();
    case 4: return Mine();
    case 5: return Beetle();
    case 6: return Catamaran();
    case 7: return Dart();
    case 8: return Ring();
    case 9: return Squid();
    case 10: return Crystal();
    case 11: return Hammerhead();
    case 12: return Cross();
    case 13: return Drone();
    // Ship 14, and any m outside 1..13, gets the bat.
    default: return Bat();
  }
}

}  // namespace datagen::media

DATAGEN_GENERATOR(MediaAliens) {
  using namespace datagen::media;
  // For m = 3, the files are models\alienship3\alienship3.tvm, models\alienship3\shot1.tvm and
  // models\alienship3\shot1.bmp, and Output turns the backslashes into slashes.
  for (int m = 1; m <= kAlienShips; ++m) {
    const std::string name = "alienship" + std::to_string(m);
    const std::string dir = "models\\" + name + "\\";
    out.Write(dir + name + ".tvm", WriteMeshGlb(BuildAlien(m), name));
    // Only the shot model gets this material, double-sided with emissive 0.6; the ship model is
    // written without one.
    Material glow;
    glow.doubleSided = true;
    glow.emissive = {0.6f, 0.6f, 0.6f};
    // Each ship has its own folder, so the repeated names shot1.tvm and shot1.bmp never trip
    // Output's written-twice check.
    out.Write(dir + "shot1.tvm", WriteMeshGlb(Shot(m), name + "_shot", glow));
    out.WriteBmp(dir + "shot1.bmp", ShotPicture(m));
  }
}
