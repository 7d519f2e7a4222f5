// The map folders of the campaign (models\<map>\: map.dat, ships.dat, obiekty\lista.dat with
// the scenery models, ground\ground.dds, ground\heightmap.jpg on ground maps, and the sky box
// ground\front, left, right, back, top .bmp) and the enemy type files data\alienship<m>.dat.
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "../Campaign.h"
#include "Aliens.h"
#include "Image.h"
#include "MapRecord.h"
#include "Model.h"
#include "Output.h"
#include "Registry.h"
#include "Scenery.h"

namespace datagen::media {

namespace {

struct Theme {
  const char* map;
  Argb ground0, ground1;   // ground texture: low and high
  Argb zenith, horizon;    // sky
  Argb sun;                // sun, or a planet in space
  int roughness;           // height map: 1 gentle .. 3 rugged
};

constexpr Theme kThemes[] = {
    {"desert", Rgb(196, 160, 100), Rgb(228, 200, 140), Rgb(70, 120, 200), Rgb(240, 210, 160), Rgb(255, 250, 220), 1},
    {"canyon", Rgb(150, 60, 30), Rgb(200, 110, 60), Rgb(90, 110, 170), Rgb(240, 170, 120), Rgb(255, 220, 160), 3},
    {"glacier", Rgb(200, 220, 235), Rgb(245, 250, 255), Rgb(60, 100, 170), Rgb(200, 220, 240), Rgb(255, 255, 255), 2},
    {"orbit", Rgb(20, 24, 40), Rgb(40, 48, 70), Rgb(2, 2, 10), Rgb(10, 14, 40), Rgb(80, 140, 255), 1},
    {"jungle", Rgb(40, 100, 40), Rgb(90, 150, 60), Rgb(80, 140, 150), Rgb(190, 220, 170), Rgb(255, 255, 200), 2},
    {"volcano", Rgb(40, 30, 28), Rgb(90, 40, 20), Rgb(40, 20, 30), Rgb(200, 80, 30), Rgb(255, 120, 40), 3},
    {"asteroids", Rgb(30, 26, 24), Rgb(60, 50, 44), Rgb(4, 2, 8), Rgb(30, 10, 40), Rgb(230, 140, 90), 1},
    {"hive", Rgb(70, 30, 60), Rgb(130, 60, 100), Rgb(30, 40, 20), Rgb(150, 170, 60), Rgb(200, 255, 120), 2},
};

const Theme& ThemeOf(const std::string& map) {
  for (const Theme& t : kThemes)
    if (map == t.map) return t;
  return kThemes[0];
}

// Smooth value noise on a wrapping grid, summed over octaves; result in about 0..1.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) {
    Rng rng(seed);
    for (float& v : grid_) v = rng.Range(0.0f, 1.0f);
  }
  float At(float x, float y, int octaves) const {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
      sum += amp * Smooth(x * (1 << o), y * (1 << o));
      norm += amp;
      amp *= 0.5f;
    }
    return sum / norm;
  }

 private:
  float Smooth(float x, float y) const {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto g = [&](int a, int b) { return grid_[((b & 63) * 64) + (a & 63)]; };
    const float top = g(xi, yi) + (g(xi + 1, yi) - g(xi, yi)) * fx;
    const float bot = g(xi, yi + 1) + (g(xi + 1, yi + 1) - g(xi, yi + 1)) * fx;
    return top + (bot - top) * fy;
  }
  std::array<float, 64 * 64> grid_{};
};

// Value noise that repeats: after periodX x periodY cells at the first octave, each further
// octave having twice the cells in the same period, so a picture spanning one period tiles
// without seams.
class TileNoise {
 public:
  explicit TileNoise(std::uint64_t seed) : seed_(seed) {}
  float At(float x, float y, int octaves, int periodX, int periodY) const {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
      sum += amp * Smooth(x * (1 << o), y * (1 << o), periodX << o, periodY << o);
      norm += amp;
      amp *= 0.5f;
    }
    return sum / norm;
  }

 private:
  float Lattice(int a, int b, int px, int py) const {
    std::uint64_t z = seed_ + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(((a % px) + px) % px) +
                      0xBF58476D1CE4E5B9ull * static_cast<std::uint64_t>(((b % py) + py) % py);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
  }
  float Smooth(float x, float y, int px, int py) const {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto g = [&](int a, int b) { return Lattice(a, b, px, py); };
    const float top = g(xi, yi) + (g(xi + 1, yi) - g(xi, yi)) * fx;
    const float bot = g(xi, yi + 1) + (g(xi + 1, yi + 1) - g(xi, yi + 1)) * fx;
    return top + (bot - top) * fy;
  }
  std::uint64_t seed_;
};

// BuildLandscape's terrain is 40 chunks long along the flight axis and 2 across, with the
// ground texture repeated 4 times along each over it. Pictures of these proportions show
// hills and sand grains as round as they were drawn: the height map one pixel per terrain
// cell (20:1), the ground texture 10:1 (one repeat spans 10 chunks by 1).
constexpr int kHeightMapW = 1280, kHeightMapH = 64;
constexpr int kGroundW = 1280, kGroundH = 128;
// Space maps load a ground texture but never show it.
constexpr int kSpaceGround = 256;

Image GroundTexture(const Theme& t, int w, int h, std::uint64_t seed) {
  Image img(w, h);
  TileNoise n(seed);
  Rng rng(seed + 1);
  // Square noise cells, 8 along the picture's height, repeating with the picture. (w is a
  // whole number of cells.)
  const int cell = h / 8;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float v = n.At(static_cast<float>(x) / cell, static_cast<float>(y) / cell, 4, w / cell, h / cell);
      img.Set(x, y, Mix(t.ground0, t.ground1, std::clamp((v - 0.3f) * 2.5f, 0.0f, 1.0f)));
    }
  const float area = static_cast<float>(w) * h / (256.0f * 256.0f);
  for (int i = 0; i < static_cast<int>(120 * area); ++i) {
    const float x = rng.Range(0, w), y = rng.Range(0, h);
    img.FillCircle(x, y, rng.Range(1, 3), Shade(Mix(t.ground0, t.ground1, 0.5f), rng.Range(0.6f, 1.3f)));
  }
  if (std::string(t.map) == "volcano")
    for (int i = 0; i < static_cast<int>(10 * area); ++i) {
      float x = rng.Range(0, w), y = rng.Range(0, h);
      for (int s = 0; s < 6; ++s) {
        const float nx = x + rng.Range(-20, 20), ny = y + rng.Range(-20, 20);
        img.DrawLine(x, y, nx, ny, 2.5f, Rgb(255, 110, 20));
        x = nx;
        y = ny;
      }
    }
  img.Flatten(t.ground0);
  return img;
}

Image HeightMap(const Theme& t, std::uint64_t seed) {
  Image img(kHeightMapW, kHeightMapH);
  Noise n(seed);
  const float cell = 32.0f / t.roughness;
  const float middle = kHeightMapH / 2.0f;
  for (int y = 0; y < kHeightMapH; ++y)
    for (int x = 0; x < kHeightMapW; ++x) {
      float v = n.At(x / cell, y / cell, 5);
      v = std::pow(std::clamp(v, 0.0f, 1.0f), 1.6f);
      // Lower ground through the middle, where the ship flies over it.
      const float mid = std::fabs(y - middle) / middle;
      v *= 0.35f + 0.65f * mid;
      const int g = static_cast<int>(20 + 220 * v);
      img.Set(x, y, Rgb(g, g, g));
    }
  return img;
}

// One face of the sky box: f = 0 front, 1 left, 2 right, 3 back, 4 top.
Image SkyFace(const Theme& t, bool space, int f, std::uint64_t seed) {
  Image img(256, 256, t.zenith);
  Noise n(seed + 17 * f);
  Rng rng(seed + 31 * f);
  if (space) {
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const float v = n.At(x / 64.0f, y / 64.0f, 4);
        img.Set(x, y, Mix(t.zenith, t.horizon, std::clamp((v - 0.45f) * 3.0f, 0.0f, 1.0f)));
      }
    for (int i = 0; i < 220; ++i) {
      const int b = 140 + rng.Below(116);
      img.FillCircle(rng.Range(0, 256), rng.Range(0, 256), rng.Range(0.4f, 1.2f), Rgb(b, b, b));
    }
    if (f == 0) {
      img.FillCircle(170, 110, 46, t.sun);
      img.FillCircle(184, 100, 44, Shade(t.sun, 0.35f));
    }
  } else if (f == 4) {
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const float v = n.At(x / 48.0f, y / 48.0f, 4);
        img.Set(x, y, Mix(t.zenith, Rgb(255, 255, 255), std::clamp((v - 0.55f) * 2.0f, 0.0f, 0.7f)));
      }
  } else {
    for (int y = 0; y < 256; ++y) {
      const float h = y / 255.0f;
      const Argb base = h < 0.62f ? Mix(t.zenith, t.horizon, std::pow(h / 0.62f, 1.5f))
                                  : Shade(Mix(t.ground0, t.ground1, 0.3f), 0.7f);
      for (int x = 0; x < 256; ++x) {
        const float v = n.At(x / 40.0f, y / 24.0f, 4);
        const float cloud = h < 0.6f ? std::clamp((v - 0.58f) * 2.5f, 0.0f, 0.8f) : 0.0f;
        img.Set(x, y, Mix(base, Rgb(250, 250, 250), cloud));
      }
    }
    // Distant hills on the horizon.
    for (int x = 0; x < 256; ++x) {
      const float v = n.At(x / 30.0f, 5.0f, 3);
      const int top = 158 - static_cast<int>(30 * v);
      for (int y = top; y < 160; ++y) img.Set(x, y, Shade(Mix(t.ground0, t.ground1, 0.5f), 0.55f));
    }
    if (f == 0) img.RadialGradient(0, 0, 256, 256, 190, 60, 40, t.sun, WithAlpha(t.sun, 0));
  }
  img.Flatten(t.zenith);
  return img;
}

// Enemy types each map sends (names of data\<name>.dat), by mission.
std::vector<int> EnemyTypesOf(int mission) {
  static const std::vector<int> kTypes[] = {
      {1, 7, 3}, {2, 5, 11, 7}, {10, 6, 13, 4}, {8, 13, 12, 6, 1},
      {5, 9, 14, 3, 2}, {4, 11, 2, 12, 7}, {10, 8, 4, 13, 14, 1}, {14, 9, 3, 12, 11, 6, 10}};
  return kTypes[mission % 8];
}

std::string ShipsDat(int mission) {
  const auto types = EnemyTypesOf(mission);
  std::string s = "Enemy types of this map (count, then one type name a line)\r\n";
  s += std::to_string(types.size()) + "\r\n";
  for (int m : types) s += "alienship" + std::to_string(m) + "\r\n";
  return s;
}

std::vector<std::uint8_t> MapDat(const campaign::Mission& ms, int index, int modelCount, bool turret) {
  MapRecord rec;
  rec.space = ms.Space;
  rec.music = ms.Music;
  rec.objectTypeCount = modelCount;
  Rng rng(9000u + 97u * index);
  // The ground scrolls by 0.1 unit per ms while the waves last: place scenery over that
  // stretch and a little beyond, where the boss fight is held.
  const float length = ms.WaveMinutes * 60000.0f * 0.1f + 2500.0f;
  const int count = std::clamp(static_cast<int>(length / 45.0f), 150, 900);
  const int sceneryTypes = turret ? modelCount - 1 : modelCount;  // the turret is listed last
  int turrets = 0;
  for (int i = 0; i < count; ++i) {
    MapRecord::Object o;
    o.used = true;
    o.x = rng.Range(-700.0f, length);
    if (ms.Space) {
      o.type = 1 + rng.Below(sceneryTypes);
      o.z = rng.Range(-1400.0f, 1400.0f);
      o.y = rng.Range(-650.0f, -180.0f);
      o.scale = rng.Range(1.1f, 2.4f);
      o.rotX = rng.Range(0, 360);
      o.rotY = rng.Range(0, 360);
      o.rotZ = rng.Range(0, 360);
    } else {
      // Every thirtieth object is a turret near the flight lane, from the second mission on
      // a little more often.
      const bool isTurret = turret && o.x > 600.0f && rng.Below(100) < (index == 0 ? 3 : 5);
      if (isTurret) {
        o.type = modelCount;
        o.z = rng.Range(-420.0f, 420.0f);
        o.scale = 1.0f;
        ++turrets;
      } else {
        o.type = 1 + rng.Below(sceneryTypes);
        o.z = rng.Range(-1300.0f, 1300.0f);
        o.scale = rng.Range(1.0f, 2.2f);
      }
      o.y = -195.0f;
      o.rotY = isTurret ? 0.0f : rng.Range(0, 360);
    }
    rec.objects.push_back(o);
  }
  (void)turrets;
  return rec.Encode();
}

}  // namespace

std::vector<std::uint8_t> MapRecord::Encode() const {
  std::vector<std::uint8_t> b(kSize, 0);
  b[0] = space ? 1 : 0;
  const size_t n = std::min<size_t>(music.size(), 42);
  b[1] = static_cast<std::uint8_t>(n);
  std::memcpy(&b[2], music.data(), n);
  std::memcpy(&b[44], &objectTypeCount, 4);
  for (size_t i = 0; i < objects.size() && i < kObjects; ++i) {
    std::uint8_t* p = &b[56 + 96 * i];
    const Object& o = objects[i];
    std::memcpy(p + 32, &o.type, 4);
    p[36] = o.used ? 1 : 0;
    const double d[7] = {o.scale, o.x, o.y, o.z, o.rotX, o.rotY, o.rotZ};
    std::memcpy(p + 40, d, sizeof d);
  }
  return b;
}

std::string EnemyTypeFile(int m) {
  static const char* kNames[kAlienShips] = {
      "Saucer", "Crab", "Manta", "Spike mine", "Beetle", "Twin hull", "Dart",
      "Ring", "Squid", "Crystal", "Hammerhead", "Cross", "Cube drone", "Bat wing"};
  // Round ships spin and need no turn; the others are turned to fly nose first.
  const bool round = m == 1 || m == 4 || m == 8 || m == 10;
  static const char* kScale[kAlienShips] = {"0.9", "1.0", "1.1", "0.8", "1.0", "1.1", "0.9",
                                             "0.9", "1.0", "0.8", "1.1", "1.0", "0.9", "1.2"};
  const int spinRange = round ? 5 + 5 * (m % 3) : (m % 5 == 0 ? 3 : 0);
  const int hp = 20 + 8 * m + (m % 3) * 10;
  const int glow = m % 4 == 0 ? 0 : 1;
  std::string s;
  auto pair = [&](const std::string& label, const std::string& value) { s += label + "\r\n" + value + "\r\n"; };
  pair("; enemy type", kNames[m - 1]);
  pair("; model scale", kScale[m - 1]);
  pair("; turn about the up axis (degrees)", round ? "0" : "90");
  pair("; body spins (0 no, 1 yes)", round ? "1" : "0");
  pair("; spin range", std::to_string(spinRange));
  pair("; points class (not used)", std::to_string(m));
  pair("; hit points", std::to_string(hp));
  pair("; engine glow (0 off, 1 on)", std::to_string(glow));
  pair("; shot model (1-14)", std::to_string(m));
  return s;
}

std::vector<std::string> MapEnemyTypes(int mission) {
  std::vector<std::string> r;
  for (int m : EnemyTypesOf(mission)) r.push_back("alienship" + std::to_string(m));
  return r;
}

}  // namespace datagen::media

DATAGEN_GENERATOR(MediaMaps) {
  using namespace datagen::media;
  for (int i = 0; i < datagen::campaign::kMissionCount; ++i) {
    const datagen::campaign::Mission& ms = datagen::campaign::kMissions[i];
    const std::string map = ms.MapFolder;
    const std::string dir = "models\\" + map + "\\";
    const Theme& t = ThemeOf(map);
    std::vector<SceneryModel> models = SceneryOf(map);
    std::string lista = std::to_string(models.size() + (ms.Space ? 0 : 1)) + "\r\n";
    for (const SceneryModel& s : models) {
      lista += s.file + "\r\n";
      out.Write(dir + "obiekty\\" + s.file, WriteMeshGlb(s.mesh, s.file));
    }
    if (!ms.Space) {
      lista += "flaga.tvm\r\n";
      out.Write(dir + "obiekty\\!cannon.tvm", WriteMeshGlb(Turret(), "!cannon.tvm"));
    }
    out.Write(dir + "obiekty\\lista.dat", lista);
    const int modelCount = static_cast<int>(models.size()) + (ms.Space ? 0 : 1);
    out.Write(dir + "map.dat", MapDat(ms, i, modelCount, !ms.Space));
    out.Write(dir + "ships.dat", ShipsDat(i));
    const std::uint64_t seed = 4000u + 13u * i;
    out.WriteDds(dir + "ground\\ground.dds", ms.Space ? GroundTexture(t, kSpaceGround, kSpaceGround, seed)
                                                    : GroundTexture(t, kGroundW, kGroundH, seed));
    if (!ms.Space) out.WriteJpg(dir + "ground\\heightmap.jpg", HeightMap(t, seed + 5), 90);
    static const char* kFaces[] = {"front", "left", "right", "back", "top"};
    for (int f = 0; f < 5; ++f)
      out.WriteBmp(dir + "ground\\" + kFaces[f] + ".bmp", SkyFace(t, ms.Space, f, seed + 9));
  }
}

DATAGEN_GENERATOR(MediaEnemyTypes) {
  using namespace datagen::media;
  for (int m = 1; m <= kAlienShips; ++m)
    out.Write("data\\alienship" + std::to_string(m) + ".dat", EnemyTypeFile(m));
}
