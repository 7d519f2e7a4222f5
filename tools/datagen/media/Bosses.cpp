// Level bosses: models\bosses\boss<n>.tvM (the boss template mesh, rest pose) and
// models\bosses\boss<n>.tva (the same boss as an animated actor), one per mission.
//
// The boss fight aims its guns from the boss's bones: the last joint of every boss and the one
// before it are its left and right gun points, fastened to moving parts so that the guns sweep
// with the animation. The boss is drawn at y 100 (50 in the last mission) at scale 0.2 while
// the player's bullets fly at y 150, so each boss's bulk stands well above its origin.
#include <cmath>
#include <string>

#include "Output.h"
#include "Registry.h"
#include "Model.h"
#include "../Campaign.h"

namespace datagen::media {

namespace {

using glm::vec2;
using glm::vec3;
constexpr float kPi = 3.14159265f;

// A boss while it is being built. It holds the mesh, the joints with their offsets from their
// parents, and each joint's world position in global at the same index as joints, so later joints
// and barrels can be placed in world coordinates. anim is the single idle animation written with
// the actor.
struct Boss {
  Mesh mesh;
  std::vector<SkeletonJoint> joints;
  std::vector<vec3> global;
  Animation anim{"idle", {}};

  // Takes a world position and stores its offset from the parent's world position, so a parent
  // must be an earlier index, or -1 for a root. For the dome at (0, 380, 120) under the body at
  // (0, 300, 0), the offset is (0, 80, 120). Returns the new index, which equals the number of
  // joints built before it, and passes it to mesh.Joint just as Use does.
  int Joint(const std::string& name, int parent, vec3 at) {
    SkeletonJoint j;
    j.name = name;
    j.parent = parent;
    j.offset = at - (parent >= 0 ? global[parent] : vec3(0.0f));
    joints.push_back(j);
    global.push_back(at);
    mesh.Joint(static_cast<int>(joints.size() - 1));
    return static_cast<int>(joints.size() - 1);
  }
  void Use(int j) { mesh.Joint(j); }
  // A gun barrel pointing at -Z from the joint's position.
  void Barrel(int j, float r, float len, unsigned colour) {
    Use(j);
    mesh.Colour(Hex(colour));
    const vec3 p = global[j];
    mesh.Cylinder(p + vec3(0, 0, len * 0.3f), p - vec3(0, 0, len), r, r * 0.7f, 8);
    mesh.Colour(Hex(0xFF3010));
    mesh.Cylinder(p - vec3(0, 0, len), p - vec3(0, 0, len + 6), r * 0.6f, r * 0.5f, 8);
  }
};

// The base height of every boss except the Overmind. At the scale of 0.2 that the notes above
// give, 300 becomes 60, which puts the body near y 160, just above the bullets at 150.
constexpr float Y0 = 300.0f;

// 1 Sand Crawler: a tracked sand-coloured crawler with a turning dome and two turrets.
Boss SandCrawler() {
  Boss b;
  Mesh& m = b.mesh;
  // The body is the root. The guns hang from the turrets rather than from the body, so they follow
  // the turrets' swing.
  const int root = b.Joint("body", -1, {0, Y0, 0});
  m.Colour(Hex(0xC8A060));
  m.Box({0, Y0, 0}, {560, 160, 760});
  m.Cylinder({0, Y0 - 20, -380}, {0, Y0 - 40, -470}, 150, 60, 6);
  m.Colour(Hex(0x3A3028));
  m.Box({330, Y0 - 90, 0}, {100, 110, 820});
  m.Box({-330, Y0 - 90, 0}, {100, 110, 820});
  // Nine tread plates per track, one every 90 units from z −360 to 360.
  for (int i = -4; i <= 4; ++i) {
    m.Box({330, Y0 - 90, i * 90.f}, {110, 120, 20});
    m.Box({-330, Y0 - 90, i * 90.f}, {110, 120, 20});
  }
  const int dome = b.Joint("dome", root, {0, Y0 + 80, 120});
  m.Colour(Hex(0xE0C080));
  m.Ellipsoid({0, Y0 + 80, 120}, {170, 110, 170}, 12, 6);
  m.Colour(Hex(0x40E0FF));
  m.Box({0, Y0 + 150, -10}, {60, 30, 80});
  const int tl = b.Joint("turret_left", root, {200, Y0 + 110, -200});
  m.Colour(Hex(0x806040));
  m.Cylinder({200, Y0 + 80, -200}, {200, Y0 + 140, -200}, 60, 50, 8);
  const int gl = b.Joint("gun_left", tl, {200, Y0 + 120, -260});
  b.Barrel(gl, 18, 160, 0x504030);
  const int tr = b.Joint("turret_right", root, {-200, Y0 + 110, -200});
  m.Colour(Hex(0x806040));
  m.Cylinder({-200, Y0 + 80, -200}, {-200, Y0 + 140, -200}, 60, 50, 8);
  const int gr = b.Joint("gun_right", tr, {-200, Y0 + 120, -260});
  b.Barrel(gr, 18, 160, 0x504030);
  // Both turrets get the same swing values. The right one differs only in its trailing 0.5f.
  b.anim.tracks = {SpinTrack(dome, {0, 1, 0}, 4.0f),
                   SwingTrack(tl, {0, 1, 0}, 3.0f, 30.0f),
                   SwingTrack(tr, {0, 1, 0}, 3.0f, 30.0f, 0.5f),
                   BobTrack(root, {0, Y0, 0}, {0, 1, 0}, 2.0f, 12.0f)};
  return b;
}

// 2 Canyon Warden: a red stone wedge with two great claws that snap forward.
Boss CanyonWarden() {
  Boss b;
  Mesh& m = b.mesh;
  const int root = b.Joint("body", -1, {0, Y0, 0});
  m.Colour(Hex(0xA83A22));
  // An extruded five-point outline forms the body, with its point at −Z (the direction the barrels
  // face), between heights Y0 − 90 and Y0 + 90.
  m.Extrude({{0, -420}, {300, 100}, {220, 330}, {-220, 330}, {-300, 100}}, Y0 - 90, Y0 + 90);
  m.Colour(Hex(0x6A2010));
  m.Extrude({{0, -300}, {120, 100}, {-120, 100}}, Y0 + 90, Y0 + 170);
  m.Colour(Hex(0xFFD040));
  m.Sphere({70, Y0 + 110, -180}, 30, 8, 5);
  m.Sphere({-70, Y0 + 110, -180}, 30, 8, 5);
  const int al = b.Joint("arm_left", root, {300, Y0, 0});
  m.Colour(Hex(0x8A3018));
  m.Cylinder({300, Y0, 0}, {420, Y0, -300}, 60, 45, 8);
  m.Spike({420, Y0, -300}, {380, Y0, -520}, 50);
  m.Spike({460, Y0, -300}, {520, Y0, -480}, 35);
  const int ar = b.Joint("arm_right", root, {-300, Y0, 0});
  m.Colour(Hex(0x8A3018));
  m.Cylinder({-300, Y0, 0}, {-420, Y0, -300}, 60, 45, 8);
  m.Spike({-420, Y0, -300}, {-380, Y0, -520}, 50);
  m.Spike({-460, Y0, -300}, {-520, Y0, -480}, 35);
  // The guns sit 60 units above the claw tips and hang from the arms, so they move with the claws.
  const int gl = b.Joint("gun_left", al, {420, Y0 + 60, -300});
  b.Barrel(gl, 16, 120, 0x402010);
  const int gr = b.Joint("gun_right", ar, {-420, Y0 + 60, -300});
  b.Barrel(gr, 16, 120, 0x402010);
  // The two arm tracks differ only in the sign of their fourth argument.
  b.anim.tracks = {SwingTrack(al, {0, 1, 0}, 2.4f, 18.0f),
                   SwingTrack(ar, {0, 1, 0}, 2.4f, -18.0f),
                   BobTrack(root, {0, Y0, 0}, {0, 1, 0}, 3.0f, 15.0f)};
  return b;
}

// 3 Frost Maw: an icy head whose jaws open and shut; its guns are the eyes.
Boss FrostMaw() {
  Boss b;
  Mesh& m = b.mesh;
  const int root = b.Joint("skull", -1, {0, Y0, 0});
  m.Colour(Hex(0xA8D8F0));
  m.Ellipsoid({0, Y0 + 60, 120}, {360, 200, 320}, 12, 7);
  // Six horns lie on an arc from 0.15π to 0.85π. Sine is positive over that range, so every horn
  // sits on the +Z side, away from the jaws.
  for (int i = 0; i < 6; ++i) {
    const float a = kPi * (0.15f + 0.14f * i);
    m.Colour(Hex(0xE0F4FF));
    m.Spike({300 * std::cos(a), Y0 + 150, 120 + 150 * std::sin(a)}, {420 * std::cos(a), Y0 + 330, 150 + 220 * std::sin(a)}, 40);
  }
  const int upper = b.Joint("jaw_upper", root, {0, Y0 + 40, -120});
  m.Colour(Hex(0x88C0E0));
  m.Extrude({{0, -460}, {260, -200}, {250, -110}, {-250, -110}, {-260, -200}}, Y0 + 30, Y0 + 110);
  m.Colour(Hex(0xFFFFFF));
  // Seven teeth. The |i| term moves each outer tooth 30 units further back, so the middle tooth is
  // at z −300 and the outermost at −210. These upper teeth point down, and the lower teeth below
  // point up.
  for (int i = -3; i <= 3; ++i) m.Spike({i * 60.f, Y0 + 30, -300.f + std::abs(i) * 30}, {i * 60.f, Y0 - 40, -310.f + std::abs(i) * 30}, 18);
  const int lower = b.Joint("jaw_lower", root, {0, Y0 - 40, -120});
  m.Colour(Hex(0x6898B8));
  m.Extrude({{0, -420}, {230, -200}, {220, -110}, {-220, -110}, {-230, -200}}, Y0 - 120, Y0 - 40);
  m.Colour(Hex(0xFFFFFF));
  for (int i = -3; i <= 3; ++i) m.Spike({i * 55.f, Y0 - 40, -280.f + std::abs(i) * 30}, {i * 55.f, Y0 + 20, -290.f + std::abs(i) * 30}, 16);
  // The eyes hang from the skull rather than the jaws, so they follow only the skull's swing.
  const int gl = b.Joint("eye_left", root, {170, Y0 + 160, -110});
  m.Colour(Hex(0x20A0FF));
  m.Sphere({170, Y0 + 160, -110}, 50, 8, 5);
  b.Barrel(gl, 14, 60, 0x305070);
  const int gr = b.Joint("eye_right", root, {-170, Y0 + 160, -110});
  m.Colour(Hex(0x20A0FF));
  m.Sphere({-170, Y0 + 160, -110}, 50, 8, 5);
  b.Barrel(gr, 14, 60, 0x305070);
  // The two jaw tracks use opposite signs in their fourth and sixth arguments.
  b.anim.tracks = {SwingTrack(upper, {1, 0, 0}, 2.0f, 10.0f, 0.0f, -10.0f),
                   SwingTrack(lower, {1, 0, 0}, 2.0f, -12.0f, 0.0f, 12.0f),
                   SwingTrack(root, {0, 1, 0}, 5.0f, 8.0f)};
  return b;
}

// 4 Orbital Fortress: a steel battle station with a turning ring and two heavy cannons whose
// muzzles are the two gun points of its twin volleys.
Boss OrbitalFortress() {
  Boss b;
  Mesh& m = b.mesh;
  const int root = b.Joint("hull", -1, {0, Y0, 0});
  m.Colour(Hex(0x7888A0));
  // The hull runs along Z from 380 to −380, then tapers to a nose at −520.
  m.Cylinder({0, Y0, 380}, {0, Y0, -380}, 170, 120, 8);
  m.Cylinder({0, Y0, -380}, {0, Y0, -520}, 120, 40, 8);
  m.Colour(Hex(0x405068));
  m.Box({0, Y0 + 170, 100}, {120, 120, 260});
  m.Colour(Hex(0x60FF80));
  m.Box({0, Y0 + 240, 40}, {80, 20, 40});
  const int ring = b.Joint("ring", root, {0, Y0, 120});
  m.Colour(Hex(0xB0B8D0));
  // Sixteen straight pieces approximate a circle of radius 420 in the XY plane at z 120, around
  // the hull's axis. Piece i spans from i/16 to (i + 1)/16 of a turn.
  for (int i = 0; i < 16; ++i) {
    const float a0 = 2 * kPi * i / 16, a1 = 2 * kPi * (i + 1) / 16;
    m.Cylinder({420 * std::cos(a0), Y0 + 420 * std::sin(a0), 120}, {420 * std::cos(a1), Y0 + 420 * std::sin(a1), 120}, 28, 28, 6, false);
    // Every fourth piece (i = 0, 4, 8, 12) gets a yellow block at its start. The ring colour is
    // then set back for the next piece.
    if (i % 4 == 0) {
      m.Colour(Hex(0xFFE040));
      m.Box({420 * std::cos(a0), Y0 + 420 * std::sin(a0), 120}, {70, 70, 70});
      m.Colour(Hex(0xB0B8D0));
    }
  }
  // Four spokes at 45°, 135°, 225° and 315°, each reaching radius 400 inside the 420 ring.
  for (int i = 0; i < 4; ++i) {
    const float a = 2 * kPi * i / 4 + kPi / 4;
    m.Cylinder({0, Y0, 120}, {400 * std::cos(a), Y0 + 400 * std::sin(a), 120}, 14, 14, 4);
  }
  const int tl = b.Joint("cannon_mount_left", root, {230, Y0 + 60, -100});
  m.Colour(Hex(0x506070));
  m.Box({230, Y0 + 60, -100}, {120, 90, 160});
  // There is no Colour call here, so the right mount reuses the left mount's colour.
  const int tr = b.Joint("cannon_mount_right", root, {-230, Y0 + 60, -100});
  m.Box({-230, Y0 + 60, -100}, {120, 90, 160});
  const int gl = b.Joint("cannon_left", tl, {230, Y0 + 70, -200});
  b.Barrel(gl, 26, 240, 0x303848);
  const int gr = b.Joint("cannon_right", tr, {-230, Y0 + 70, -200});
  b.Barrel(gr, 26, 240, 0x303848);
  // The ring spins about Z, the same axis it was built around.
  b.anim.tracks = {SpinTrack(ring, {0, 0, 1}, 6.0f),
                   SwingTrack(tl, {0, 1, 0}, 3.2f, 20.0f),
                   SwingTrack(tr, {0, 1, 0}, 3.2f, -20.0f)};
  return b;
}

// 5 Hive Mother: a green insect queen with beating wings and mandible guns.
Boss HiveMother() {
  Boss b;
  Mesh& m = b.mesh;
  const int root = b.Joint("thorax", -1, {0, Y0, 0});
  m.Colour(Hex(0x3C8A2C));
  m.Ellipsoid({0, Y0, 0}, {200, 150, 220}, 12, 7);
  m.Colour(Hex(0x6AB830));
  m.Ellipsoid({0, Y0 + 20, 380}, {240, 170, 260}, 12, 7);
  m.Colour(Hex(0xE0D020));
  // Four bands along the abdomen from z 240 to 480, each 50 narrower than the last, from 420 down
  // to 270.
  for (int i = 0; i < 4; ++i) m.Box({0, Y0 + 30, 240.f + 80 * i}, {420.f - 50 * i, 30, 24});
  m.Colour(Hex(0x2A6A20));
  m.Ellipsoid({0, Y0 + 10, -260}, {130, 100, 120}, 10, 6);
  m.Colour(Hex(0xFF2020));
  m.Sphere({80, Y0 + 60, -320}, 35, 8, 5);
  m.Sphere({-80, Y0 + 60, -320}, 35, 8, 5);
  m.Colour(Hex(0x204018));
  // Six legs: s picks the side and k the position from front to back.
  for (int s = -1; s <= 1; s += 2)
    for (int k = -1; k <= 1; ++k)
      m.Cylinder({s * 150.f, Y0 - 60, k * 120.f}, {s * 420.f, Y0 - 250, k * 200.f}, 22, 10, 5);
  const int wl = b.Joint("wing_left", root, {120, Y0 + 140, 40});
  // Hex is given a second argument here. The right wing makes no Colour call of its own, so it
  // uses this colour too.
  m.Colour(Hex(0xC0FFC0, 0.8f));
  m.Extrude({{120, 0}, {700, -120}, {760, 60}, {160, 140}}, Y0 + 130, Y0 + 145);
  const int wr = b.Joint("wing_right", root, {-120, Y0 + 140, 40});
  m.Extrude({{-120, 0}, {-700, -120}, {-760, 60}, {-160, 140}}, Y0 + 130, Y0 + 145);
  const int gl = b.Joint("mandible_left", root, {90, Y0 - 20, -330});
  m.Colour(Hex(0x9A7A20));
  m.Spike({90, Y0 - 20, -330}, {30, Y0 - 30, -480}, 26);
  b.Barrel(gl, 12, 50, 0x604010);
  const int gr = b.Joint("mandible_right", root, {-90, Y0 - 20, -330});
  m.Colour(Hex(0x9A7A20));
  m.Spike({-90, Y0 - 20, -330}, {-30, Y0 - 30, -480}, 26);
  b.Barrel(gr, 12, 50, 0x604010);
  // Unlike the other bosses, the gun joints here have tracks of their own. The wing tracks differ
  // only in sign.
  b.anim.tracks = {SwingTrack(wl, {0, 0, 1}, 0.6f, 25.0f),
                   SwingTrack(wr, {0, 0, 1}, 0.6f, -25.0f),
                   SwingTrack(gl, {0, 1, 0}, 1.5f, 15.0f),
                   SwingTrack(gr, {0, 1, 0}, 1.5f, -15.0f),
                   BobTrack(root, {0, Y0, 0}, {0, 1, 0}, 2.5f, 20.0f)};
  return b;
}

// 6 Magma Titan: a black rock body veined with lava, swinging two glowing fists.
Boss MagmaTitan() {
  Boss b;
  Mesh& m = b.mesh;
  const int root = b.Joint("core", -1, {0, Y0, 0});
  m.Colour(Hex(0x302420));
  // A dark sphere of radius 260 sits inside an orange sphere of radius 275.
  m.Sphere({0, Y0, 0}, 260, 8, 5);
  m.Colour(Hex(0xFF5010));
  m.Sphere({0, Y0, 0}, 275, 4, 3);
  m.Colour(Hex(0x201818));
  // Eight horns are evenly spaced round the top, each leaning out from radius 240 to 380.
  for (int i = 0; i < 8; ++i) {
    const float a = 2 * kPi * i / 8;
    m.Spike({240 * std::cos(a), Y0 + 100, 240 * std::sin(a)}, {380 * std::cos(a), Y0 + 260, 380 * std::sin(a)}, 55);
  }
  m.Colour(Hex(0xFFC020));
  m.Box({0, Y0 + 80, -250}, {200, 40, 30});
  const int al = b.Joint("arm_left", root, {270, Y0 + 40, 0});
  m.Colour(Hex(0x3A2C26));
  m.Cylinder({270, Y0 + 40, 0}, {480, Y0 - 40, -260}, 70, 60, 6);
  const int fl = b.Joint("fist_left", al, {480, Y0 - 40, -260});
  m.Colour(Hex(0xFF7020));
  m.Box({480, Y0 - 40, -300}, {170, 170, 170});
  const int ar = b.Joint("arm_right", root, {-270, Y0 + 40, 0});
  m.Colour(Hex(0x3A2C26));
  m.Cylinder({-270, Y0 + 40, 0}, {-480, Y0 - 40, -260}, 70, 60, 6);
  const int fr = b.Joint("fist_right", ar, {-480, Y0 - 40, -260});
  m.Colour(Hex(0xFF7020));
  m.Box({-480, Y0 - 40, -300}, {170, 170, 170});
  // The chain runs core, arm, fist, gun, so each gun follows its arm's swing.
  const int gl = b.Joint("gun_left", fl, {480, Y0 - 40, -390});
  b.Barrel(gl, 20, 60, 0x801800);
  const int gr = b.Joint("gun_right", fr, {-480, Y0 - 40, -390});
  b.Barrel(gr, 20, 60, 0x801800);
  // Both arms use the same swing values. The right one differs only in its trailing 0.5f.
  b.anim.tracks = {SwingTrack(al, {1, 0, 0}, 2.2f, 25.0f),
                   SwingTrack(ar, {1, 0, 0}, 2.2f, 25.0f, 0.5f),
                   SpinTrack(root, {0, 1, 0}, 12.0f, 0.0f),
                   BobTrack(root, {0, Y0, 0}, {0, 1, 0}, 1.1f, 10.0f)};
  // Index 2 is the SpinTrack only while it stays third in the list above. If the list is
  // reordered, the erase removes a different track.
  b.anim.tracks.erase(b.anim.tracks.begin() + 2);  // the core does not turn, it only heaves
  return b;
}

// 7 Rock Eater: a segmented stone worm winding from side to side, its guns in its jaws.
Boss RockEater() {
  Boss b;
  Mesh& m = b.mesh;
  // The tail is the root, and each segment hangs from the one before it. Joint indices therefore
  // run from 0 for the tail to 4 for the last segment, which the swing loop at the end relies on.
  int prev = b.Joint("tail", -1, {0, Y0, 520});
  m.Colour(Hex(0x7A6A58));
  m.Sphere({0, Y0, 520}, 120, 8, 5);
  // head starts as the tail so it always holds a joint. After the loop it is segment4, the parent
  // of the jaw guns.
  int head = prev;
  for (int s = 1; s <= 4; ++s) {
    // Segments sit at z 320, 120, −80 and −280, each with a radius 15 larger than the one before.
    const float z = 520.f - 200.f * s;
    head = b.Joint("segment" + std::to_string(s), prev, {0, Y0, z});
    m.Colour(s % 2 ? Hex(0x8C7A64) : Hex(0x6E5E4C));
    m.Sphere({0, Y0, z}, 150.f + 15 * s, 10, 6);
    m.Colour(Hex(0xB09878));
    m.Spike({0, Y0 + 130.f + 15 * s, z}, {0, Y0 + 260.f + 15 * s, z + 40}, 35);
    prev = head;
  }
  m.Colour(Hex(0xFF3020));
  m.Sphere({90, Y0 + 100, -450}, 30, 6, 4);
  m.Sphere({-90, Y0 + 100, -450}, 30, 6, 4);
  m.Colour(Hex(0xE8E0D0));
  // Eight teeth ring the mouth at z −450 and point forward to z −600, closing inward from radius
  // 140 to 80.
  for (int i = 0; i < 8; ++i) {
    const float a = 2 * kPi * i / 8;
    m.Spike({140 * std::cos(a), Y0 + 140 * std::sin(a), -450}, {80 * std::cos(a), Y0 + 80 * std::sin(a), -600}, 24);
  }
  const int gl = b.Joint("jaw_gun_left", head, {120, Y0 - 30, -480});
  b.Barrel(gl, 18, 80, 0x403020);
  const int gr = b.Joint("jaw_gun_right", head, {-120, Y0 - 30, -480});
  b.Barrel(gr, 18, 80, 0x403020);
  // Adds one swing per body joint from 0 to 4, each offset by 0.15 in the last argument from the
  // one behind it. The gun joints get no track and move only through the head segment.
  for (int s = 0; s <= 4; ++s) b.anim.tracks.push_back(SwingTrack(s, {0, 1, 0}, 3.0f, 9.0f, 0.15f * s));
  return b;
}

// 8 Skarvelin Overmind: a vast pulsing brain-eye floating above the hive, ringed by tentacles.
Boss Overmind() {
  Boss b;
  Mesh& m = b.mesh;
  // y replaces Y0 for this boss. At scale 0.2, 500 becomes 100, which on top of the drawing height
  // of 50 gives 150, the bullets' height.
  const float y = 500.0f;  // this boss is drawn lower, at y 50: its bulk sits higher
  const int root = b.Joint("brain", -1, {0, y, 0});
  m.Colour(Hex(0xC06090));
  m.Ellipsoid({0, y, 60}, {330, 260, 330}, 14, 8);
  m.Colour(Hex(0x80305A));
  // Six stripes run from y − 100 to y + 100. The widest, 680, is at i = 2, and each step away from
  // it is 60 narrower, down to 500 at i = 5.
  for (int i = 0; i < 6; ++i) m.Box({0, y + 40.f * i - 100, 60}, {680.f - 60 * std::abs(i - 2), 14, 20});
  const int eye = b.Joint("eye", root, {0, y + 20, -250});
  m.Colour(Hex(0xF8F0D0));
  m.Sphere({0, y + 20, -250}, 120, 12, 7);
  m.Colour(Hex(0xFF2000));
  m.Sphere({0, y + 20, -360}, 50, 10, 5);
  m.Colour(Hex(0x000000));
  m.Sphere({0, y + 20, -400}, 22, 8, 4);
  std::vector<int> tips;
  // Six tentacles 60° apart around (0, z 60). Each has a base joint at radius 300 and a tip joint
  // at radius 520, 230 lower.
  for (int k = 0; k < 6; ++k) {
    const float a = 2 * kPi * k / 6;
    const vec3 base(300 * std::cos(a), y - 150, 60 + 300 * std::sin(a));
    const vec3 mid(520 * std::cos(a), y - 380, 60 + 520 * std::sin(a));
    const int t1 = b.Joint("tentacle" + std::to_string(k), root, base);
    m.Colour(Hex(0xA04070));
    m.Cylinder(base, mid, 50, 32, 6);
    const int t2 = b.Joint("tentacle" + std::to_string(k) + "_tip", t1, mid);
    // The tip piece continues the base-to-mid line for another 0.6 of its length, raised by 100.
    m.Cylinder(mid, mid + (mid - base) * 0.6f + vec3(0, 100, 0), 32, 6, 6);
    // The axis (sin a, 0, −cos a) is horizontal and at right angles to the tentacle's outward
    // direction (cos a, 0, sin a). k / 6 staggers the six tentacles, and each tip runs 0.2 behind
    // its base.
    b.anim.tracks.push_back(SwingTrack(t1, {std::sin(a), 0, -std::cos(a)}, 2.6f, 14.0f, k / 6.0f));
    b.anim.tracks.push_back(SwingTrack(t2, {std::sin(a), 0, -std::cos(a)}, 2.6f, 22.0f, k / 6.0f + 0.2f));
    tips.push_back(t2);
  }
  // The guns hang from the eye, so they follow its swing.
  const int gl = b.Joint("gun_left", eye, {140, y - 40, -330});
  b.Barrel(gl, 16, 60, 0x602040);
  const int gr = b.Joint("gun_right", eye, {-140, y - 40, -330});
  b.Barrel(gr, 16, 60, 0x602040);
  b.anim.tracks.push_back(SwingTrack(eye, {0, 1, 0}, 4.0f, 20.0f));
  b.anim.tracks.push_back(BobTrack(root, {0, y, 0}, {0, 1, 0}, 3.0f, 25.0f));
  return b;
}

// Only 1 to 7 pick a named design. Every other n, including 8, gives the Overmind.
Boss BuildBoss(int n) {
  switch (n) {
    case 1: return SandCrawler();
    case 2: return CanyonWarden();
    case 3: return FrostMaw();
    case 4: return OrbitalFortress();
    case 5: return HiveMother();
    case 6: return MagmaTitan();
    case 7: return RockEater();
    default: return Overmind();
  }
}

}  // namespace

}  // namespace datagen::media

DATAGEN_GENERATOR(MediaBosses) {
  using namespace datagen::media;
  // Files are numbered by mission, and (n − 1) % 8 + 1 cycles through the designs, so a ninth
  // mission would get the Sand Crawler.
  for (int n = 1; n <= datagen::campaign::kMissionCount; ++n) {
    const Boss b = BuildBoss((n - 1) % 8 + 1);
    const std::string base = "models\\bosses\\boss" + std::to_string(n);
    // Both files come from the same mesh. The .tva also carries the joints and the single idle
    // animation.
    out.Write(base + ".tvM", WriteMeshGlb(b.mesh, "boss" + std::to_string(n)));
    out.Write(base + ".tva", WriteActorGlb(b.mesh, "boss" + std::to_string(n), b.joints, {b.anim}));
  }
}
