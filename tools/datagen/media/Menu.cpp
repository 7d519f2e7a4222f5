// The menu scene: the background (models\mainmenu\mainmenu.tvm), the pilot figure in five
// animations (models\mainmenu\Spawacz_anim<t>.tva, one per ship type), the ship-selection
// carousel (models\selection\selection.tvm) and the pictures of the star sphere and the two
// credits logo spheres (graphics\night.dds, crlogo.dds, crlogo2.dds).
#include <cmath>
#include <string>

#include "Image.h"
#include "Model.h"
#include "Output.h"
#include "Registry.h"
#include "Ships.h"
#include "Text.h"

namespace datagen::media {

namespace {

using glm::vec2;
using glm::vec3;
constexpr float kPi = 3.14159265f;

// The space dock around the menu camera: a deck with landing pads where the menu ships and
// the pilot's hangar are fastened, a ring truss with pylons and beacons around it.
Mesh Background() {
  Mesh m;
  std::vector<vec2> oct;
  for (int i = 0; i < 8; ++i) oct.push_back({820 * std::cos(2 * kPi * (i + 0.5f) / 8), 820 * std::sin(2 * kPi * (i + 0.5f) / 8)});
  m.Colour(Hex(0x3A4250));
  m.Extrude(oct, -140, -115);
  m.Colour(Hex(0x566274));
  for (int i = -6; i <= 6; ++i) {
    m.Box({i * 120.f, -114, 0}, {6, 2, 1500});
    m.Box({0, -114, i * 120.f}, {1500, 2, 6});
  }
  // Hangar bay of the pilot and his ship: a raised pad and a back wall with a light strip.
  m.Colour(Hex(0x707C90));
  m.Cylinder({-185, -140, 385}, {-185, -105, 385}, 170, 160, 12);
  m.Colour(Hex(0xF0C020));
  for (int i = 0; i < 12; ++i) {
    const float a = 2 * kPi * i / 12;
    m.Box({-185 + 150 * std::cos(a), -104, 385 + 150 * std::sin(a)}, {18, 2, 18});
  }
  m.Colour(Hex(0x2C3440));
  m.Box({-185, 40, 580}, {420, 300, 30});
  m.Colour(Hex(0x40C0FF));
  m.Box({-185, 150, 562}, {380, 12, 6});
  // Landing pads of the two menu ships.
  for (float z : {300.0f, -170.0f}) {
    m.Colour(Hex(0x606A78));
    m.Cylinder({750, -140, z}, {750, -20, z}, 60, 50, 8);
    m.Cylinder({750, -20, z}, {750, 0, z}, 170, 170, 12);
    m.Colour(Hex(0xFF6020));
    for (int i = 0; i < 8; ++i) {
      const float a = 2 * kPi * i / 8;
      m.Box({750 + 160 * std::cos(a), 2, z + 160 * std::sin(a)}, {16, 4, 16});
    }
  }
  // Ring truss with pylons and beacons.
  m.Colour(Hex(0x8894A8));
  for (int i = 0; i < 24; ++i) {
    const float a0 = 2 * kPi * i / 24, a1 = 2 * kPi * (i + 1) / 24;
    m.Cylinder({1150 * std::cos(a0), -130, 1150 * std::sin(a0)}, {1150 * std::cos(a1), -130, 1150 * std::sin(a1)}, 22, 22, 6, false);
    m.Cylinder({1150 * std::cos(a0), 420, 1150 * std::sin(a0)}, {1150 * std::cos(a1), 420, 1150 * std::sin(a1)}, 12, 12, 6, false);
  }
  for (int i = 0; i < 8; ++i) {
    const float a = 2 * kPi * i / 8;
    const vec3 base(1150 * std::cos(a), -130, 1150 * std::sin(a));
    m.Colour(Hex(0x8894A8));
    m.Cylinder(base, base + vec3(0, 550, 0), 26, 18, 6);
    m.Cylinder(base, vec3(820 * std::cos(a), -128, 820 * std::sin(a)), 16, 16, 6);
    m.Colour(i % 2 ? Hex(0xFF3030) : Hex(0x30FF60));
    m.Sphere(base + vec3(0, 570, 0), 30, 8, 5);
  }
  return m;
}

struct Figure {
  Mesh mesh;
  std::vector<SkeletonJoint> joints;
  std::vector<vec3> global;
  int Joint(const std::string& name, int parent, vec3 at) {
    joints.push_back({name, parent, at - (parent >= 0 ? global[parent] : vec3(0.0f))});
    global.push_back(at);
    mesh.Joint(static_cast<int>(joints.size() - 1));
    return static_cast<int>(joints.size() - 1);
  }
};

enum FigureJoint { kHips, kChest, kHead, kShoulderL, kElbowL, kShoulderR, kElbowR, kHipL, kKneeL, kHipR, kKneeR };

// The pilot in a flight suit of the ship type's colour, feet at the origin, facing -Z.
Figure Pilot(int type) {
  Figure f;
  Mesh& m = f.mesh;
  const glm::vec4 suit = Hex(ShipColour(type)), dark = Hex(0x303038), white = Hex(0xF0F0F0);
  f.Joint("hips", -1, {0, 95, 0});
  m.Colour(dark);
  m.Box({0, 97, 0}, {42, 20, 24});
  f.Joint("chest", kHips, {0, 110, 0});
  m.Colour(suit);
  m.Box({0, 138, 0}, {48, 56, 26});
  m.Colour(white);
  m.Box({0, 150, -14}, {20, 14, 4});
  f.Joint("head", kChest, {0, 168, 0});
  m.Colour(white);
  m.Sphere({0, 184, 0}, 15, 10, 6);
  m.Colour(Hex(0x202830));
  m.Box({0, 186, -12}, {22, 9, 8});
  f.Joint("shoulder_left", kChest, {30, 162, 0});
  m.Colour(suit);
  m.Cylinder({30, 162, 0}, {32, 128, 0}, 7, 6, 6);
  f.Joint("elbow_left", kShoulderL, {32, 128, 0});
  m.Cylinder({32, 128, 0}, {33, 100, 0}, 6, 5, 6);
  m.Colour(dark);
  m.Sphere({33, 95, 0}, 6, 6, 4);
  f.Joint("shoulder_right", kChest, {-30, 162, 0});
  m.Colour(suit);
  m.Cylinder({-30, 162, 0}, {-32, 128, 0}, 7, 6, 6);
  f.Joint("elbow_right", kShoulderR, {-32, 128, 0});
  m.Cylinder({-32, 128, 0}, {-33, 100, 0}, 6, 5, 6);
  m.Colour(dark);
  m.Sphere({-33, 95, 0}, 6, 6, 4);
  f.Joint("hip_left", kHips, {12, 88, 0});
  m.Colour(suit);
  m.Cylinder({12, 88, 0}, {12, 48, 0}, 9, 8, 6);
  f.Joint("knee_left", kHipL, {12, 48, 0});
  m.Cylinder({12, 48, 0}, {12, 10, 0}, 8, 7, 6);
  m.Colour(dark);
  m.Box({12, 5, -5}, {14, 10, 26});
  f.Joint("hip_right", kHips, {-12, 88, 0});
  m.Colour(suit);
  m.Cylinder({-12, 88, 0}, {-12, 48, 0}, 9, 8, 6);
  f.Joint("knee_right", kHipR, {-12, 48, 0});
  m.Cylinder({-12, 48, 0}, {-12, 10, 0}, 8, 7, 6);
  m.Colour(dark);
  m.Box({-12, 5, -5}, {14, 10, 26});
  return f;
}

// A rotation track through (time, degrees) keys about one axis.
Track Keys(int joint, vec3 axis, std::vector<std::pair<float, float>> keys) {
  Track t;
  t.joint = joint;
  t.path = Track::Path::kRotation;
  for (auto [time, deg] : keys) {
    t.times.push_back(time);
    t.values.push_back(QuatAxisAngle(axis, deg));
  }
  return t;
}

// What the pilot does while the player looks at the menus, one gesture per ship type:
// 1 waves, 2 stands with folded arms and nods, 3 looks around with a hand on the hip,
// 4 does knee bends with raised fists, 5 salutes.
Animation PilotAnimation(int type, const Figure& f) {
  Animation a;
  const vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  switch (type) {
    case 1:
      a.name = "wave";
      a.tracks = {Keys(kShoulderR, Z, {{0, -150}, {1, -150}, {2, -150}}),
                  SwingTrack(kElbowR, Z, 1.0f, 25.0f),
                  SwingTrack(kHead, Z, 2.0f, 6.0f),
                  SwingTrack(kShoulderL, Z, 2.0f, 4.0f, 0.0f, 8.0f)};
      break;
    case 2:
      a.name = "arms_folded";
      a.tracks = {Keys(kShoulderL, X, {{0, 55}, {3, 55}}), Keys(kElbowL, Y, {{0, -80}, {3, -80}}),
                  Keys(kShoulderR, X, {{0, 55}, {3, 55}}), Keys(kElbowR, Y, {{0, 80}, {3, 80}}),
                  SwingTrack(kHead, X, 1.5f, 10.0f),
                  SwingTrack(kChest, Y, 3.0f, 5.0f)};
      break;
    case 3:
      a.name = "look_around";
      a.tracks = {SwingTrack(kHead, Y, 4.0f, 45.0f),
                  Keys(kShoulderL, Z, {{0, 35}, {4, 35}}), Keys(kElbowL, Z, {{0, -95}, {4, -95}}),
                  SwingTrack(kShoulderR, X, 4.0f, 12.0f),
                  SwingTrack(kHips, Y, 4.0f, 6.0f, 0.25f)};
      break;
    case 4: {
      a.name = "knee_bends";
      Track hips;
      hips.joint = kHips;
      hips.path = Track::Path::kTranslation;
      for (int i = 0; i <= 8; ++i) {
        hips.times.push_back(0.25f * i);
        const float d = 18.0f * (1 - std::cos(2 * kPi * i / 8)) / 2;
        hips.values.push_back(glm::vec4(f.joints[kHips].offset - vec3(0, d, 0), 0));
      }
      a.tracks = {hips,
                  SwingTrack(kHipL, X, 2.0f, 22.0f, 0.75f, 22.0f), SwingTrack(kKneeL, X, 2.0f, -35.0f, 0.75f, -35.0f),
                  SwingTrack(kHipR, X, 2.0f, 22.0f, 0.75f, 22.0f), SwingTrack(kKneeR, X, 2.0f, -35.0f, 0.75f, -35.0f),
                  SwingTrack(kShoulderL, Z, 2.0f, 40.0f, 0.0f, 120.0f), SwingTrack(kShoulderR, Z, 2.0f, -40.0f, 0.0f, -120.0f),
                  Keys(kElbowL, Z, {{0, 60}, {2, 60}}), Keys(kElbowR, Z, {{0, -60}, {2, -60}})};
      break;
    }
    default:
      a.name = "salute";
      a.tracks = {Keys(kShoulderR, Z, {{0, 0}, {0.6f, -95}, {2.4f, -95}, {3.0f, 0}, {4.0f, 0}}),
                  Keys(kElbowR, Z, {{0, 0}, {0.6f, -125}, {2.4f, -125}, {3.0f, 0}, {4.0f, 0}}),
                  Keys(kHead, X, {{0, 0}, {0.6f, -8}, {2.4f, -8}, {3.0f, 0}, {4.0f, 0}})};
      break;
  }
  return a;
}

// The carousel: a turntable with the five ships on pedestals. Ship type t stands in the
// sector whose middle is at angle a_t, so that turning the carousel by a_t about its up axis
// brings that ship to the front (toward -X, the side the tilted carousel shows nearest).
Mesh Carousel() {
  Mesh m;
  m.Colour(Hex(0x303848));
  m.Cylinder({0, -80, 0}, {0, -40, 0}, 1500, 1500, 40);
  m.Colour(Hex(0x5A6478));
  m.Cylinder({0, -40, 0}, {0, -30, 0}, 1400, 1400, 40);
  m.Colour(Hex(0x90A0C0));
  m.Cylinder({0, -30, 0}, {0, 60, 0}, 260, 200, 16);
  static constexpr float kSectorMiddle[kShipTypes + 1] = {0, 68.0f, 278.0f, 0.0f, 212.0f, 134.5f};
  // The game turns the carousel by 20 degrees when it builds the scene and then by the
  // selection angle, so each ship stands 20 degrees further round.
  constexpr float kBuildTurn = 20.0f;
  for (int t = 1; t <= kShipTypes; ++t) {
    const float sector = kSectorMiddle[t] + kBuildTurn;
    const float phi = glm::radians(sector);
    const vec3 d(-std::cos(phi), 0, -std::sin(phi));
    const vec3 p = d * 1050.0f;
    m.Colour(Hex(ShipColour(t)));
    m.Cylinder(p + vec3(0, -30, 0), p + vec3(0, 20, 0), 300, 280, 16);
    m.Colour(Hex(0xD0D8E8));
    m.Cylinder(p + vec3(0, 20, 0), p + vec3(0, 60, 0), 80, 60, 8);
    m.Box(d * 600.0f + vec3(0, -28, 0), {40, 8, 40});
    m.Push(Translate(p + vec3(0, 100, 0)) * RotateDeg({0, 1, 0}, 90.0f - sector) *
           ScaleBy(vec3(1.1f)));
    const Mesh ship = BuildShip(t);
    const auto& vs = ship.Vertices();
    for (size_t i = 0; i + 2 < vs.size(); i += 3) {
      m.Colour(vs[i].colour);
      m.Triangle(vs[i].pos, vs[i + 1].pos, vs[i + 2].pos);
    }
    m.Pop();
  }
  return m;
}

Image NightSky() {
  Image img(1024, 512, Rgb(4, 6, 16));
  Rng rng(7001);
  img.RadialGradient(0, 0, 1024, 512, 300, 180, 220, Rgb(60, 30, 90, 120), Rgb(60, 30, 90, 0));
  img.RadialGradient(0, 0, 1024, 512, 760, 330, 260, Rgb(20, 60, 110, 110), Rgb(20, 60, 110, 0));
  for (int i = 0; i < 1400; ++i) {
    const float x = rng.Range(0, 1024), y = rng.Range(0, 512);
    const int b = 120 + rng.Below(136);
    const float r = rng.Below(20) == 0 ? rng.Range(1.2f, 2.2f) : rng.Range(0.4f, 0.9f);
    img.FillCircle(x, y, r, Rgb(b, b, std::min(255, b + 20)));
  }
  img.Flatten(Rgb(4, 6, 16));
  return img;
}

Image CreditsLogo(int k) {
  Image img(512, 256, k == 1 ? Rgb(90, 16, 20) : Rgb(12, 30, 70));
  if (k == 1) {
    img.GradientRect(0, 88, 512, 80, Rgb(240, 190, 70), Rgb(170, 110, 30));
    Font f;
    f.Family = "Liberation Sans";
    f.Bold = true;
    f.Size = 40;
    DrawTextOutlined(img, f, "SKARVELIN", 128, 104, Rgb(60, 10, 10), Rgb(255, 235, 170), Align::Centre);
    DrawTextOutlined(img, f, "SKARVELIN", 384, 104, Rgb(60, 10, 10), Rgb(255, 235, 170), Align::Centre);
    for (int x = 0; x < 512; x += 32) img.FillCircle(x + 16.0f, 40, 6, Rgb(255, 210, 90));
    for (int x = 0; x < 512; x += 32) img.FillCircle(x + 16.0f, 216, 6, Rgb(255, 210, 90));
  } else {
    for (int x = 0; x < 512; x += 32) img.FillRect(x, 0, 2, 256, Rgb(60, 130, 220));
    for (int y = 0; y < 256; y += 32) img.FillRect(0, y, 512, 2, Rgb(60, 130, 220));
    for (int i = 0; i < 4; ++i) {
      const float cx = 64.0f + 128.0f * i;
      img.DrawCircle(cx, 128, 48, 6, Rgb(120, 220, 255));
      img.FillPolygon({{cx, 92}, {cx + 26, 150}, {cx, 138}, {cx - 26, 150}}, Rgb(230, 240, 255));
    }
  }
  img.Flatten(Rgb(0, 0, 0));
  img.ApplyColourKey(kKeyYellow);
  return img;
}

}  // namespace

}  // namespace datagen::media

DATAGEN_GENERATOR(MediaMenuScene) {
  using namespace datagen::media;
  out.Write("models\\mainmenu\\mainmenu.tvm", WriteMeshGlb(Background(), "mainmenu"));
  for (int t = 1; t <= kShipTypes; ++t) {
    const Figure f = Pilot(t);
    out.Write("models\\mainmenu\\Spawacz_anim" + std::to_string(t) + ".tva",
              WriteActorGlb(f.mesh, "Spawacz", f.joints, {PilotAnimation(t, f)}));
  }
  out.Write("models\\selection\\selection.tvm", WriteMeshGlb(Carousel(), "selection"));
  out.WriteDds("graphics\\night.dds", NightSky());
  out.WriteDds("graphics\\crlogo.dds", CreditsLogo(1));
  out.WriteDds("graphics\\crlogo2.dds", CreditsLogo(2));
}
