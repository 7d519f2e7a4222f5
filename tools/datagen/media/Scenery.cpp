/*
 * Builds the scenery models of each map folder, and the turret, as procedural meshes. Each builder
 * starts an empty Mesh, calls Colour and then adds primitives, so the parts that follow use the
 * colour set last, and a part in another colour needs a new Colour call first. Boulder is the
 * shared helper: it builds an ellipsoid in a scratch mesh and copies its triangles into the
 * target, pushing each vertex in or out by an amount that depends on its position. SceneryOf picks
 * four or five builders by map name and pairs each mesh with the file name it is stored under.
 */
#include "Scenery.h"

#include <cmath>

namespace datagen::media {

namespace {

using glm::vec2;
using glm::vec3;
constexpr float kPi = 3.14159265f;

// A lumpy boulder: an ellipsoid whose vertices are pushed in and out by a fixed pattern.
void Boulder(Mesh& m, vec3 c, vec3 r, int seed) {
  Mesh b;
  // Only vertex positions are read from the scratch mesh, so this colour is not carried over; the
  // triangles added to m take m's current colour.
  b.Colour(glm::vec4(1));
  b.Ellipsoid({0, 0, 0}, r, 9, 6);
  // Reads the vertices three at a time as a triangle list; a trailing group of fewer than three is
  // skipped.
  for (size_t i = 0; i + 2 < b.Vertices().size(); i += 3) {
    vec3 p[3];
    for (int k = 0; k < 3; ++k) {
      const vec3 q = b.Vertices()[i + k].pos;
      // The factor depends only on the vertex position and the seed, so a corner shared by
      // neighbouring triangles moves the same way and the surface stays closed. It stays between
      // 0.72 and 1.28, and each seed shifts the wave phases to give a different shape from the
      // same radii.
      const float n = 1.0f + 0.18f * std::sin(q.x * 0.09f + seed) * std::cos(q.z * 0.07f + 2 * seed) +
                      0.1f * std::sin(q.y * 0.13f + 3 * seed);
      p[k] = c + q * n;
    }
    m.Triangle(p[0], p[1], p[2]);
  }
}

void Tree(Mesh& m, vec3 at, float h, glm::vec4 trunk, glm::vec4 leaves, bool pine) {
  m.Colour(trunk);
  m.Cylinder(at, at + vec3(0, h * 0.5f, 0), h * 0.07f, h * 0.05f, 6);
  m.Colour(leaves);
  if (pine) {
    // Three stacked cones, each narrower and higher than the one below: for h = 110 their bases
    // sit at 33, 57.2 and 81.4 with radii 35.2, 26.4 and 17.6, and the top tip reaches 119.9.
    for (int i = 0; i < 3; ++i)
      m.Cylinder(at + vec3(0, h * (0.3f + 0.22f * i), 0), at + vec3(0, h * (0.65f + 0.22f * i), 0), h * (0.32f - 0.08f * i), 0, 8);
  } else {
    m.Ellipsoid(at + vec3(0, h * 0.7f, 0), {h * 0.33f, h * 0.28f, h * 0.33f}, 8, 5);
  }
}

Mesh Palm() {
  Mesh m;
  m.Colour(Hex(0x8A6238));
  vec3 p(0, 0, 0);
  // Each segment steps by (4, 22, 0), so the trunk leans toward +X and ends at (20, 110, 0), with
  // radii shrinking by 0.6 per segment.
  for (int i = 0; i < 5; ++i) {
    const vec3 q = p + vec3(4, 22, 0);
    m.Cylinder(p, q, 7.0f - i * 0.6f, 6.5f - i * 0.6f, 6);
    p = q;
  }
  m.Colour(Hex(0x2E9A30));
  for (int i = 0; i < 6; ++i) {
    const float a = 2 * kPi * i / 6;
    const vec3 d(std::cos(a), 0, std::sin(a));
    // (-d.z, 0, d.x) is d turned 90 degrees in XZ, so each frond runs from the trunk top to side
    // corners 10 to either side of a point 50 out and 18 down, closing at a tip 60 out and 30
    // down.
    m.Quad(p, p + d * 50.0f + vec3(0, -18, 0) + vec3(-d.z, 0, d.x) * 10.0f,
           p + d * 60.0f + vec3(0, -30, 0), p + d * 50.0f + vec3(0, -18, 0) - vec3(-d.z, 0, d.x) * 10.0f);
  }
  return m;
}

Mesh Cactus() {
  Mesh m;
  m.Colour(Hex(0x3C8A3A));
  m.Cylinder({0, 0, 0}, {0, 90, 0}, 12, 11, 8);
  m.Sphere({0, 90, 0}, 11, 8, 4);
  m.Cylinder({0, 40, 0}, {24, 46, 0}, 7, 7, 6);
  m.Cylinder({24, 46, 0}, {24, 72, 0}, 7, 6, 6);
  m.Cylinder({0, 55, 0}, {-20, 58, 0}, 6, 6, 6);
  m.Cylinder({-20, 58, 0}, {-20, 78, 0}, 6, 5, 6);
  m.Colour(Hex(0xFF60A0));
  m.Sphere({0, 102, 0}, 5, 6, 4);
  return m;
}

Mesh Ruin() {
  Mesh m;
  m.Colour(Hex(0xD8C090));
  // Centring at y = 5 with height 10 puts the slab's base at y = 0.
  m.Box({0, 5, 0}, {140, 10, 90});
  // Columns stand at x = -55, -19, 17 and 53. Back-row tops alternate 80, 50, 80, 50 through i %
  // 2; front-row tops run 50, 70, 90, 50 through i % 3.
  for (int i = 0; i < 4; ++i) {
    m.Cylinder({-55.f + 36 * i, 10, -30}, {-55.f + 36 * i, 10.f + 70 - (i % 2) * 30, -30}, 9, 9, 8);
    m.Cylinder({-55.f + 36 * i, 10, 30}, {-55.f + 36 * i, 10.f + 40 + (i % 3) * 20, 30}, 9, 9, 8);
  }
  // Spans x = -60 to -14 over the first two back columns; its underside at y = 80 meets the first
  // column's top, and the second, ending at 50, leaves a gap.
  m.Box({-37, 86, -30}, {46, 12, 22});
  return m;
}

Mesh Mesa(unsigned colour, unsigned top) {
  Mesh m;
  m.Colour(Hex(colour));
  m.Extrude({{-40, -30}, {10, -45}, {45, -10}, {35, 35}, {-15, 40}, {-45, 10}}, 0, 110);
  m.Colour(Hex(top));
  // The second outline is slightly wider and starts where the body ends at 110, so it overhangs as
  // a cap.
  m.Extrude({{-44, -33}, {12, -49}, {49, -10}, {38, 38}, {-16, 44}, {-49, 10}}, 110, 118);
  return m;
}

Mesh Arch() {
  Mesh m;
  m.Colour(Hex(0xB8522E));
  for (int i = 0; i < 9; ++i) {
    const float a0 = kPi * i / 9, a1 = kPi * (i + 1) / 9;
    // Nine segments trace half an ellipse with half-width 70 and height 80; neighbouring segments
    // share end points, and the feet land at x = ±70, y = 0, over the footings below.
    m.Cylinder({70 * std::cos(a0), 80 * std::sin(a0), 0}, {70 * std::cos(a1), 80 * std::sin(a1), 0}, 16, 16, 6);
  }
  m.Cylinder({70, -5, 0}, {70, 2, 0}, 26, 16, 6);
  m.Cylinder({-70, -5, 0}, {-70, 2, 0}, 26, 16, 6);
  return m;
}

Mesh DeadTree(unsigned colour) {
  Mesh m;
  m.Colour(Hex(colour));
  m.Cylinder({0, 0, 0}, {4, 70, 0}, 7, 4, 6);
  m.Cylinder({2, 35, 0}, {28, 60, 6}, 3.5f, 1.5f, 5);
  m.Cylinder({3, 50, 0}, {-22, 72, -4}, 3, 1.2f, 5);
  m.Cylinder({4, 70, 0}, {12, 90, 8}, 2.5f, 1, 5);
  return m;
}

Mesh Rock(unsigned colour, float size, int seed) {
  Mesh m;
  m.Colour(Hex(colour));
  // Raising the centre by 0.3·size against a Y radius of 0.6·size sinks part of the rock below
  // ground: for size 45 the centre is 13.5 and the radius 27, so the bottom is at -13.5 before the
  // noise.
  Boulder(m, {0, size * 0.3f, 0}, {size, size * 0.6f, size * 0.8f}, seed);
  return m;
}

Mesh IceSpike() {
  Mesh m;
  m.Colour(Hex(0xC8ECFF));
  m.Cylinder({0, 0, 0}, {6, 120, 4}, 26, 0, 6);
  m.Colour(Hex(0x90D0F8));
  m.Cylinder({20, 0, 10}, {34, 70, 16}, 16, 0, 6);
  m.Cylinder({-18, 0, -8}, {-30, 55, -14}, 14, 0, 6);
  return m;
}

Mesh Bunker() {
  Mesh m;
  m.Colour(Hex(0xE8F0F8));
  // Centred on the ground plane, so only the upper half of the dome is above y = 0.
  m.Ellipsoid({0, 0, 0}, {60, 40, 60}, 12, 6);
  m.Colour(Hex(0x405060));
  m.Box({0, 12, -52}, {30, 24, 24});
  m.Colour(Hex(0xFF4040));
  m.Cylinder({0, 36, 0}, {0, 70, 0}, 2, 2, 4);
  m.Sphere({0, 72, 0}, 4, 6, 4);
  return m;
}

Mesh Mushroom() {
  Mesh m;
  m.Colour(Hex(0xF0E0C0));
  m.Cylinder({0, 0, 0}, {0, 60, 0}, 12, 9, 8);
  m.Colour(Hex(0xC03040));
  m.Ellipsoid({0, 62, 0}, {48, 22, 48}, 10, 5);
  m.Colour(Hex(0xFFFFFF));
  for (int i = 0; i < 5; ++i) {
    const float a = 2 * kPi * i / 5;
    m.Sphere({30 * std::cos(a), 74, 30 * std::sin(a)}, 6, 6, 3);
  }
  return m;
}

Mesh Bush() {
  Mesh m;
  m.Colour(Hex(0x2A7A28));
  m.Sphere({0, 14, 0}, 22, 8, 5);
  m.Colour(Hex(0x3A9A30));
  m.Sphere({20, 10, 8}, 16, 8, 5);
  m.Sphere({-16, 10, -10}, 15, 8, 5);
  return m;
}

Mesh Pillar() {
  Mesh m;
  m.Colour(Hex(0x7A8A6A));
  m.Box({0, 45, 0}, {30, 90, 30});
  m.Colour(Hex(0x4A6A3A));
  m.Box({0, 95, 0}, {42, 10, 42});
  m.Colour(Hex(0x60FF90));
  m.Box({0, 60, -16}, {12, 12, 4});
  return m;
}

Mesh LavaRock() {
  Mesh m;
  m.Colour(Hex(0x2A2220));
  Boulder(m, {0, 20, 0}, {55, 38, 45}, 7);
  m.Colour(Hex(0xFF6010));
  m.Box({0, 44, 0}, {70, 4, 6});
  m.Box({10, 40, 0}, {6, 4, 60});
  return m;
}

Mesh Vent() {
  Mesh m;
  m.Colour(Hex(0x3A302C));
  m.Cylinder({0, 0, 0}, {0, 60, 0}, 60, 22, 10);
  m.Colour(Hex(0xFFA020));
  m.Cylinder({0, 58, 0}, {0, 62, 0}, 18, 16, 10);
  return m;
}

Mesh Obsidian() {
  Mesh m;
  m.Colour(Hex(0x1A1028));
  m.Cylinder({0, 0, 0}, {-10, 110, 5}, 22, 0, 5);
  m.Cylinder({18, 0, 0}, {30, 70, -6}, 14, 0, 5);
  return m;
}

Mesh Satellite() {
  Mesh m;
  m.Colour(Hex(0xD0D0D8));
  m.Cylinder({0, -20, 0}, {0, 20, 0}, 18, 18, 8);
  m.Colour(Hex(0x2040A0));
  m.Box({-60, 0, 0}, {80, 2, 30});
  m.Box({60, 0, 0}, {80, 2, 30});
  m.Colour(Hex(0xF0C040));
  m.Cylinder({0, 20, 0}, {0, 40, 0}, 16, 2, 8);
  return m;
}

Mesh Debris() {
  Mesh m;
  m.Colour(Hex(0x808890));
  m.Box({0, 0, 0}, {70, 8, 40});
  m.Colour(Hex(0x505860));
  m.Box({20, 10, 10}, {20, 20, 20});
  m.Cylinder({-30, 0, 0}, {-60, 10, 20}, 4, 4, 5);
  return m;
}

Mesh Module() {
  Mesh m;
  m.Colour(Hex(0xE0E4EC));
  m.Cylinder({-60, 0, 0}, {60, 0, 0}, 28, 28, 10);
  m.Colour(Hex(0x8090A8));
  m.Cylinder({-60, 0, 0}, {-75, 0, 0}, 20, 20, 10);
  m.Colour(Hex(0x60C0FF));
  for (int i = -2; i <= 2; ++i) m.Box({i * 20.f, 0, -28}, {8, 8, 2});
  return m;
}

Mesh CrystalRock() {
  Mesh m;
  m.Colour(Hex(0x6A5A7A));
  Boulder(m, {0, 0, 0}, {60, 45, 50}, 3);
  m.Colour(Hex(0x80FFFF));
  m.Cylinder({10, 20, 0}, {30, 80, 10}, 12, 0, 5);
  m.Cylinder({-20, 20, 10}, {-40, 70, 20}, 10, 0, 5);
  return m;
}

Mesh Wreck() {
  Mesh m;
  m.Colour(Hex(0x605850));
  m.Cylinder({0, 0, -60}, {0, 0, 40}, 22, 26, 8);
  m.Colour(Hex(0x403830));
  m.Extrude({{0, -10}, {90, 30}, {70, 45}, {0, 25}}, -3, 3);
  m.Colour(Hex(0xFF5010));
  m.Sphere({0, 0, 44}, 14, 6, 4);
  return m;
}

Mesh Spire() {
  Mesh m;
  m.Colour(Hex(0x6A2A5A));
  m.Cylinder({0, 0, 0}, {6, 70, 0}, 24, 14, 8);
  m.Cylinder({6, 70, 0}, {-4, 130, 6}, 14, 0, 8);
  m.Colour(Hex(0xE0FF40));
  m.Sphere({4, 80, -12}, 7, 6, 4);
  return m;
}

Mesh Pods() {
  Mesh m;
  for (int i = 0; i < 5; ++i) {
    const float a = 2 * kPi * i / 5;
    m.Colour(i % 2 ? Hex(0xA04880) : Hex(0x803068));
    m.Ellipsoid({28 * std::cos(a), 20, 28 * std::sin(a)}, {16, 24, 16}, 8, 5);
  }
  m.Colour(Hex(0x40FF80));
  m.Sphere({0, 30, 0}, 12, 8, 5);
  return m;
}

Mesh Tendril() {
  Mesh m;
  m.Colour(Hex(0x502848));
  vec3 p(0, 0, 0);
  // Each segment starts where the last one ended, offset by sine and cosine steps; radii fall by
  // 1.8 per segment, leaving 3 at the last base and 1.5 at the tip.
  for (int i = 0; i < 6; ++i) {
    const vec3 q = p + vec3(10 * std::sin(i * 1.3f), 20, 8 * std::cos(i * 1.1f));
    m.Cylinder(p, q, 12.0f - 1.8f * i, 10.5f - 1.8f * i, 6);
    p = q;
  }
  return m;
}

Mesh Egg() {
  Mesh m;
  m.Colour(Hex(0xC8B070));
  m.Ellipsoid({0, 30, 0}, {24, 32, 24}, 10, 6);
  m.Colour(Hex(0x806020));
  m.Cylinder({0, 0, 0}, {0, 8, 0}, 30, 24, 10);
  return m;
}

Mesh Asteroid(float size, int seed, unsigned colour) {
  Mesh m;
  m.Colour(Hex(colour));
  Boulder(m, {0, 0, 0}, {size, size * 0.8f, size * 0.9f}, seed);
  // Multiplying by 0.7 scales all four components, so adding 0.3 to alpha brings an alpha of 1
  // back to 1 while the colour is darkened.
  m.Colour(Hex(colour) * 0.7f + glm::vec4(0, 0, 0, 0.3f));
  Boulder(m, {size * 0.5f, size * 0.4f, 0}, {size * 0.4f, size * 0.3f, size * 0.4f}, seed + 1);
  return m;
}

}  // namespace

Mesh Turret() {
  Mesh m;
  m.Colour(Hex(0x4A4E58));
  m.Cylinder({0, 0, 0}, {0, 30, 0}, 40, 34, 8);
  m.Colour(Hex(0xB02020));
  m.Ellipsoid({0, 42, 0}, {30, 20, 30}, 10, 5);
  m.Colour(Hex(0x2A2A30));
  // Three barrels aimed down the flight axis at the player (toward -X).
  m.Cylinder({-10, 48, 0}, {-80, 58, 0}, 6, 5, 6);
  m.Cylinder({-10, 44, 12}, {-75, 52, 22}, 5, 4, 6);
  m.Cylinder({-10, 44, -12}, {-75, 52, -22}, 5, 4, 6);
  m.Colour(Hex(0xFFD020));
  m.Box({0, 6, 0}, {84, 4, 6});
  return m;
}

std::vector<SceneryModel> SceneryOf(const std::string& map) {
  std::vector<SceneryModel> s;
  // The list keeps the order in which entries are added.
  auto add = [&](const char* f, Mesh m) { s.push_back({f, std::move(m)}); };
  // Map names are compared exactly. Several maps reuse a file name such as palm.tvm or
  // deadtree.tvm, and each map builds its own mesh for it.
  if (map == "desert") {
    add("rock.tvm", Rock(0xC8A070, 45, 1));
    add("cactus.tvm", Cactus());
    add("ruin.tvm", Ruin());
    add("palm.tvm", Palm());
  } else if (map == "canyon") {
    add("mesa.tvm", Mesa(0xB0502C, 0xD08050));
    add("arch.tvm", Arch());
    add("boulder.tvm", Rock(0x8A3A22, 40, 2));
    add("deadtree.tvm", DeadTree(0x5A4030));
  } else if (map == "glacier") {
    add("icespike.tvm", IceSpike());
    add("snowrock.tvm", Rock(0xE8F0F8, 45, 3));
    add("bunker.tvm", Bunker());
    // The lambda is called at once because Tree adds to an existing mesh instead of returning one.
    add("pine.tvm", [] { Mesh m; Tree(m, {0, 0, 0}, 110, Hex(0x5A4030), Hex(0x1E5A3A), true); return m; }());
  } else if (map == "jungle") {
    add("tree11.tvm", [] { Mesh m; Tree(m, {0, 0, 0}, 120, Hex(0x6A4A2A), Hex(0x2A8A2A), false); return m; }());
    add("bush.tvm", Bush());
    add("mushroom.tvm", Mushroom());
    add("pillar.tvm", Pillar());
    add("palm.tvm", Palm());
  } else if (map == "volcano") {
    add("lavarock.tvm", LavaRock());
    add("vent.tvm", Vent());
    add("obsidian.tvm", Obsidian());
    add("deadtree.tvm", DeadTree(0x202020));
  } else if (map == "hive") {
    add("spire.tvm", Spire());
    add("pods.tvm", Pods());
    add("tendril.tvm", Tendril());
    add("egg.tvm", Egg());
  } else if (map == "orbit") {
    add("satellite.tvm", Satellite());
    add("debris.tvm", Debris());
    add("module.tvm", Module());
    add("asteroid.tvm", Asteroid(50, 4, 0x7A7068));
  } else {  // asteroid fields and any other space map
    add("asteroid1.tvm", Asteroid(70, 5, 0x6A6058));
    add("asteroid2.tvm", Asteroid(40, 6, 0x8A7A68));
    add("crystalrock.tvm", CrystalRock());
    add("wreck.tvm", Wreck());
  }
  return s;
}

}  // namespace datagen::media
