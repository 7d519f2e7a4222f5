// Mission items: the three powerups (animated actors), the primary weapons' bullets for each
// level, the rocket, the shield with its five animation frames, and the particle pictures.
#include <cmath>
#include <string>

#include "Image.h"
#include "Model.h"
#include "Output.h"
#include "Registry.h"

namespace datagen::media {

namespace {

using glm::vec2;
using glm::vec3;
constexpr float kPi = 3.14159265f;

// Builds a closed loop of n thin cylinder segments of radius thick, centred on c in the plane
// spanned by axisA and axisB; segment i runs from angle 2πi/n to 2π(i+1)/n, so n = 16 gives
// 22.5-degree segments and a ring of radius r.
void Ring(Mesh& m, vec3 c, float r, float thick, int n, vec3 axisA, vec3 axisB) {
  for (int i = 0; i < n; ++i) {
    const float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
    m.Cylinder(c + r * (std::cos(a0) * axisA + std::sin(a0) * axisB),
               c + r * (std::cos(a1) * axisA + std::sin(a1) * axisB), thick, thick, 5, false);
  }
}

// Powerup k: 1 armour (a blue crystal in a ring), 2 weapon (a red power core with fins),
// 3 specials (a green star around a white orb). Joint 0 turns the outer part, joint 1 the
// inner part the other way while it bobs.
void Powerup(int k, Mesh& m, std::vector<SkeletonJoint>& joints, Animation& anim) {
  // Joint "spin" is the root (parent -1) and "core" has joint 0 as its parent; both sit at the
  // origin, so the animation tracks below address them by index 0 and 1.
  joints = {{"spin", -1, {0, 0, 0}}, {"core", 0, {0, 0, 0}}};
  switch (k) {
    case 1:
      // Geometry added after Joint(n) is bound to joint n until the next Joint call, so the order
      // of calls decides which parts turn with which joint.
      m.Joint(1);
      m.Colour(Hex(0x3080FF));
      // Two four-sided cones of base radius 28 meet base to base at the origin, giving a crystal
      // that spans y = -45 to 45.
      m.Cylinder({0, 0, 0}, {0, 45, 0}, 28, 0, 4);
      m.Cylinder({0, 0, 0}, {0, -45, 0}, 28, 0, 4);
      m.Joint(0);
      m.Colour(Hex(0xC0E0FF));
      Ring(m, {0, 0, 0}, 50, 5, 16, {1, 0, 0}, {0, 0, 1});
      m.Colour(Hex(0xFFFFFF));
      m.Box({0, 0, 0}, {8, 8, 8});
      break;
    case 2:
      m.Joint(1);
      m.Colour(Hex(0xFF5020));
      m.Cylinder({0, -40, 0}, {0, 0, 0}, 6, 24, 8);
      m.Cylinder({0, 0, 0}, {0, 40, 0}, 24, 6, 8);
      m.Joint(0);
      m.Colour(Hex(0xFFD040));
      for (int i = 0; i < 4; ++i) {
        // Four fins at quarter turns, each 38 units out in the X-Z plane.
        const float a = kPi / 2 * i;
        m.Box({38 * std::cos(a), 0, 38 * std::sin(a)}, {14, 50, 14});
      }
      break;
    default: {
      m.Joint(1);
      m.Colour(Hex(0xF0FFF0));
      m.Sphere({0, 0, 0}, 18, 8, 5);
      m.Joint(0);
      m.Colour(Hex(0x30E060));
      std::vector<vec2> star;
      for (int i = 0; i < 10; ++i) {
        // Ten outline points alternate between radius 55 (even i, the five tips) and 22 (odd i,
        // the notches), 36 degrees apart, starting at 90 degrees so the first tip lies on the
        // outline's +Y.
        const float a = kPi / 2 + 2 * kPi * i / 10, r = i % 2 ? 22.0f : 55.0f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
      }
      // The 2D outline is extruded 16 units thick (from -8 to 8) under a 90-degree turn about X;
      // Pop must follow so later geometry is not turned as well.
      m.Push(RotateDeg({1, 0, 0}, 90));
      m.Extrude(star, -8, 8);
      m.Pop();
      break;
    }
  }
  anim.name = "spin";
  anim.tracks = {SpinTrack(0, {0, 1, 0}, 0.4f),
                 SpinTrack(1, {0, 1, 0}, 0.4f, -1.0f)};
  // Joint 1 gets a bob track besides its spin track, so it both counter-turns and moves along Y.
  Track bob = BobTrack(1, {0, 0, 0}, {0, 1, 0}, 0.4f, 6.0f);
  anim.tracks.push_back(bob);
}

// Bullet of weapon w (0 laser, 1 plasma, 2 gauss, 3 machinegun) at level l (1..4), lying
// along Z (the game turns it onto the flight axis).
Mesh Bullet(int w, int l) {
  Mesh m;
  // Size grows by a quarter per level: l = 1 gives s = 1.0 and l = 4 gives s = 1.75.
  const float s = 1.0f + 0.25f * (l - 1);
  switch (w) {
    case 0:
      m.Colour(Hex(0xFFFFFF));
      m.Cylinder({0, 0, -18 * s}, {0, 0, 18 * s}, 1.6f * s, 1.6f * s, 6);
      m.Colour(Hex(0xFF2040));
      m.Star3({0, 0, 0}, {7 * s, 7 * s, 44 * s});
      if (l >= 3) {
        m.Colour(Hex(0xFF80A0));
        m.Cylinder({0, 0, -12 * s}, {0, 0, 12 * s}, 3.0f * s, 3.0f * s, 6);
      }
      break;
    case 1:
      m.Colour(Hex(0x40FFC0));
      m.Ellipsoid({0, 0, 0}, {6 * s, 6 * s, 11 * s}, 8, 5);
      m.Colour(Hex(0xD0FFF0));
      m.Sphere({0, 0, -3 * s}, 3.5f * s, 6, 4);
      m.Colour(Hex(0x20A0FF));
      if (l >= 2) Ring(m, {0, 0, 0}, 8 * s, 1.2f, 10, {1, 0, 0}, {0, 1, 0});
      if (l >= 4) Ring(m, {0, 0, 4 * s}, 6 * s, 1.0f, 10, {1, 0, 0}, {0, 1, 0});
      break;
    case 2:
      m.Colour(Hex(0xA0C8FF));
      m.Cylinder({0, 0, 0}, {0, 0, -20 * s}, 4 * s, 0, 4);
      m.Cylinder({0, 0, 0}, {0, 0, 12 * s}, 4 * s, 0, 4);
      m.Colour(Hex(0xFFFFFF));
      // One ring per level, stepping 5 units toward -Z from z = 8: l = 4 puts rings at 8, 3, -2
      // and -7.
      for (int i = 0; i < l; ++i) Ring(m, {0, 0, 8.0f - 5.0f * i}, 6 * s, 0.8f, 8, {1, 0, 0}, {0, 1, 0});
      break;
    default:
      m.Colour(Hex(0xFFD020));
      m.Cylinder({0, 0, 8 * s}, {0, 0, -6 * s}, 2.2f * s, 2.2f * s, 6);
      m.Cylinder({0, 0, -6 * s}, {0, 0, -12 * s}, 2.2f * s, 0, 6);
      m.Colour(Hex(0xFF8010));
      // The tail length 6 * l does not scale with s: at l = 4 it reaches from 8s to 8s + 24.
      m.Cylinder({0, 0, 8 * s}, {0, 0, 8 * s + 6 * l}, 1.6f * s, 0.3f, 6, false);
      break;
  }
  return m;
}

// The rocket, nose toward +Y (the game lays it down with RotateX 90 and aims it with RotateY 90).
Mesh Rocket() {
  Mesh m;
  m.Colour(Hex(0xE8E8E8));
  m.Cylinder({0, -35, 0}, {0, 25, 0}, 7, 7, 8);
  m.Colour(Hex(0xE02020));
  m.Cylinder({0, 25, 0}, {0, 45, 0}, 7, 0, 8);
  m.Colour(Hex(0x404048));
  for (int i = 0; i < 4; ++i) {
    // Fins at 45, 135, 225 and 315 degrees; each Push is paired with a Pop so the turns do not add
    // up from fin to fin.
    m.Push(RotateDeg({0, 1, 0}, 45.0f + 90.0f * i));
    m.Box({10, -28, 0}, {14, 16, 2});
    m.Pop();
  }
  m.Colour(Hex(0xFFA020));
  m.Cylinder({0, -35, 0}, {0, -40, 0}, 5, 3, 8);
  return m;
}

Image ShieldFrame(int k) {
  const int S = 128;
  Image img(S, S, Rgb(20, 80, 160, 40));
  // k runs 1..5, so band steps 0, 0.2, 0.4, 0.6, 0.8 and the glow band moves down the picture from
  // frame to frame.
  const float band = (k - 1) / 5.0f;
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // Hexagonal cells: distance to the nearest cell centre of a staggered grid.
      const float cy = std::floor(y / 14.0f);
      // Odd rows shift by half a cell (8 of 16 pixels) to stagger the grid.
      const float off = static_cast<int>(cy) % 2 ? 8.0f : 0.0f;
      const float cx = std::floor((x + off) / 16.0f);
      const float dx = (x + off) - (cx * 16 + 8), dy = y - (cy * 14 + 7);
      // edge is 0 at a cell centre and about 1 at its border; values above 0.8 mark the cell
      // outline.
      const float edge = std::max(std::fabs(dx) / 8.0f, std::fabs(dy) / 7.0f);
      // Adding 1 keeps the fmod argument positive. The glow peaks where t = 0.5: for k = 1 at y =
      // 64, for k = 2 at y/S = 0.7, about y = 90.
      float t = std::fmod(static_cast<float>(y) / S - band + 1.0f, 1.0f);
      const float glow = std::exp(-40.0f * (t - 0.5f) * (t - 0.5f));
      // Alpha runs from 50 to 200 with the glow, and outline pixels gain 90 more, capped at 255.
      int a = 50 + static_cast<int>(150 * glow);
      if (edge > 0.8f) a = std::min(255, a + 90);
      const int r = 60 + static_cast<int>(120 * glow), g = 170 + static_cast<int>(80 * glow);
      img.Set(x, y, Rgb(r, std::min(255, g), 255, a));
    }
  return img;
}

Image Particle(int kind) {
  Image img(64, 64, Rgb(0, 0, 0, 0));
  // Each kind gets its own fixed seed, so a picture comes out the same on every run.
  Rng rng(500u + kind);
  switch (kind) {
    case 0:  // smoke: grey puffs
      for (int i = 0; i < 7; ++i)
        img.RadialGradient(0, 0, 64, 64, rng.Range(20, 44), rng.Range(20, 44), rng.Range(12, 20),
                           Rgb(110, 110, 110, 150), Rgb(110, 110, 110, 0));
      break;
    case 1:  // fire: yellow core, orange and red edge
      img.RadialGradient(0, 0, 64, 64, 32, 32, 31, Rgb(255, 80, 10, 230), Rgb(200, 20, 0, 0));
      img.RadialGradient(0, 0, 64, 64, 32, 32, 16, Rgb(255, 240, 120, 255), Rgb(255, 160, 20, 0));
      break;
    case 2:  // tribal: sharp shards of debris
      for (int i = 0; i < 6; ++i) {
        const float a = rng.Range(0, 6.28f), r = rng.Range(14, 28);
        // Each shard is a triangle from the centre to a point at radius r and to a second point at
        // 0.6r, 0.4 radians further round.
        img.FillPolygon({{32, 32}, {32 + r * std::cos(a), 32 + r * std::sin(a)},
                         {32 + r * 0.6f * std::cos(a + 0.4f), 32 + r * 0.6f * std::sin(a + 0.4f)}},
                        Rgb(255, 200, 120, 230));
      }
      img.RadialGradient(0, 0, 64, 64, 32, 32, 10, Rgb(255, 255, 220, 255), Rgb(255, 200, 100, 0));
      break;
    case 3:  // engine: pale blue-white glow
      img.RadialGradient(0, 0, 64, 64, 32, 32, 31, Rgb(120, 170, 255, 200), Rgb(40, 60, 255, 0));
      img.RadialGradient(0, 0, 64, 64, 32, 32, 10, Rgb(255, 255, 255, 255), Rgb(180, 200, 255, 0));
      break;
    case 4:  // star: a small white point with four rays
      img.RadialGradient(0, 0, 64, 64, 32, 32, 8, Rgb(255, 255, 255, 255), Rgb(200, 220, 255, 0));
      img.DrawLine(32, 8, 32, 56, 1.5f, Rgb(220, 230, 255, 160));
      img.DrawLine(8, 32, 56, 32, 1.5f, Rgb(220, 230, 255, 160));
      break;
    default:  // ring: a thin bright circle
      img.DrawCircle(32, 32, 28, 4, Rgb(220, 240, 255, 230));
      img.DrawCircle(32, 32, 24, 2, Rgb(150, 200, 255, 120));
      break;
  }
  return img;
}

}  // namespace

}  // namespace datagen::media

DATAGEN_GENERATOR(MediaItems) {
  using namespace datagen::media;
  for (int k = 1; k <= 3; ++k) {
    Mesh m;
    std::vector<SkeletonJoint> joints;
    Animation anim;
    Powerup(k, m, joints, anim);
    out.Write("models\\powerups\\powerup" + std::to_string(k) + ".tva",
              WriteActorGlb(m, "powerup" + std::to_string(k), joints, {anim}));
  }
  Mesh shield;
  // Alpha 0.6 in the colour, together with the blending, double-sided material below, makes the
  // shield sphere see-through from inside and out.
  shield.Colour(Hex(0xFFFFFF, 0.6f));
  shield.Sphere({0, 0, 0}, 400, 16, 10);
  Material sm;
  sm.doubleSided = true;
  sm.blend = true;
  out.Write("models\\powerups\\shield.tvm", WriteMeshGlb(shield, "shield", sm));
  // The literal "0" gives shield01 to shield05; it only works while k has one digit.
  for (int k = 1; k <= 5; ++k)
    out.WriteDds("models\\powerups\\shield0" + std::to_string(k) + ".dds", ShieldFrame(k));

  static const char* kWeapons[] = {"laser", "plasma", "gauss", "machinegun"};
  Material glow;
  glow.doubleSided = true;
  glow.emissive = {0.7f, 0.7f, 0.7f};
  for (int w = 0; w < 4; ++w)
    for (int l = 1; l <= 4; ++l) {
      // For example w = 2, l = 3 gives "gausslv3", written as models\guns\gausslv3.tvm.
      const std::string name = std::string(kWeapons[w]) + "lv" + std::to_string(l);
      out.Write("models\\guns\\" + name + ".tvm", WriteMeshGlb(Bullet(w, l), name, glow));
    }
  // The rocket gets no material argument, unlike the glowing bullets.
  out.Write("models\\guns\\rakieta.tvm", WriteMeshGlb(Rocket(), "rakieta"));

  static const char* kParticles[] = {"smoke", "fire", "tribal", "eng", "star", "ring"};
  // Index i is passed as the kind, so the order of kParticles must match the cases of Particle.
  for (int i = 0; i < 6; ++i)
    out.WriteDds(std::string("graphics\\") + kParticles[i] + ".dds", Particle(i));
}
