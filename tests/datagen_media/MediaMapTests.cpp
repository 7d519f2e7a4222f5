// The map folders of the campaign and the enemy type files, read back as the game reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Campaign.h"
#include "Generation.h"

namespace {

namespace fs = std::filesystem;
using datagen::campaign::kMissions;

fs::path Find(const std::string& gamePath) { return datagen_test::Resolve(fs::path(SKV_GAME_DIR), gamePath); }

// Reads a text file as lines in binary mode and drops a trailing carriage return, so CRLF and LF
// files give the same strings; a missing file gives no lines.
std::vector<std::string> Lines(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

// A number as the game reads it: blanks skipped, then a decimal number; the rest ignored.
bool Number(const std::string& line, double& v) {
  size_t used = 0;
  try {
    // stod skips leading blanks and throws when no number starts there or the value overflows,
    // which becomes false; used counts the characters parsed.
    v = std::stod(line, &used);
  } catch (...) {
    return false;
  }
  return used > 0;
}

template <class T>
T At(const std::vector<std::uint8_t>& b, size_t off) {
  T v;
  // Copies from an arbitrary byte offset, so unaligned fields are read without a misaligned cast,
  // in the host's byte order.
  std::memcpy(&v, &b[off], sizeof v);
  return v;
}

TEST(MediaMaps, EveryMissionHasACompleteMapFolder) {
  int spaceMaps = 0;
  for (const auto& ms : kMissions) {
    const std::string dir = std::string("models\\") + ms.MapFolder + "\\";
    SCOPED_TRACE(dir);
    // map.dat: the 96056-byte record.
    const auto rec = datagen_test::ReadAll(Find(dir + "map.dat"));
    ASSERT_EQ(rec.size(), 96056u);
    EXPECT_EQ(rec[0] != 0, ms.Space);
    // The music name is length-prefixed: rec[1] holds its length and the name's bytes follow from
    // rec[2].
    const std::string music(reinterpret_cast<const char*>(&rec[2]), rec[1]);
    EXPECT_LE(rec[1], 42);
    EXPECT_EQ(music, ms.Music);
    EXPECT_FALSE(Find("music\\" + music).empty()) << music;
    // lista.dat: the scenery models, each one present.
    const auto lista = Lines(Find(dir + "obiekty\\lista.dat"));
    ASSERT_FALSE(lista.empty());
    const int n = std::stoi(lista[0]);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 50);
    ASSERT_GE(static_cast<int>(lista.size()), n + 1);
    bool turret = false;
    for (int i = 1; i <= n; ++i) {
      // Only the first 30 characters of an entry count as the name; a flaga.tvm entry stands for a
      // turret whose model file is !cannon.tvm.
      const std::string name = lista[i].substr(0, 30);
      turret |= name == "flaga.tvm";
      EXPECT_FALSE(Find(dir + "obiekty\\" + (name == "flaga.tvm" ? "!cannon.tvm" : name)).empty()) << name;
    }
    EXPECT_EQ(turret, !ms.Space) << "ground maps have turrets";
    EXPECT_EQ(At<std::int32_t>(rec, 44), n);
    // Placed objects: types within the list, positions finite, some of them turrets.
    int used = 0, turrets = 0;
    for (int i = 0; i < 1000; ++i) {
      // Object slots are 96 bytes each and start at offset 56, so 1000 slots end at 56 + 96000 =
      // 96056, the record size checked above.
      const size_t o = 56 + 96 * static_cast<size_t>(i);
      // A zero at byte 36 of a slot marks it empty, and the slot is skipped.
      if (!rec[o + 36]) continue;
      ++used;
      // type is a 1-based index into lista, which is why it is checked against 1..n before
      // lista[type] is read.
      const std::int32_t type = At<std::int32_t>(rec, o + 32);
      ASSERT_GE(type, 1);
      ASSERT_LE(type, n);
      if (lista[type] == "flaga.tvm") ++turrets;
      for (int k = 0; k < 7; ++k) ASSERT_TRUE(std::isfinite(At<double>(rec, o + 40 + 8 * k)));
      if (!ms.Space) {
        // o + 56 is the third of the seven doubles that start at o + 40.
        EXPECT_LT(At<double>(rec, o + 56), 0.0) << "scenery stands below the flight plane";
      }
    }
    EXPECT_GE(used, 100);
    if (!ms.Space) {
      EXPECT_GT(turrets, 0);
    }
    // ships.dat: 1..18 enemy types, each with its type file and model.
    const auto ships = Lines(Find(dir + "ships.dat"));
    ASSERT_GE(ships.size(), 3u);
    // Only the low byte of the count line is kept, so a line holding 257 reads as 1.
    const int k = std::stoi(ships[1]) & 255;
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 18);
    ASSERT_GE(static_cast<int>(ships.size()), k + 2);
    for (int i = 0; i < k; ++i) {
      const std::string& type = ships[2 + i];
      EXPECT_FALSE(Find("data\\" + type + ".dat").empty()) << type;
      EXPECT_FALSE(Find("models\\" + type + "\\" + type + ".tvm").empty()) << type;
    }
    // Ground, height map (ground maps only) and the five sky pictures.
    EXPECT_FALSE(Find(dir + "ground\\ground.dds").empty());
    EXPECT_EQ(Find(dir + "ground\\heightmap.jpg").empty(), ms.Space);
    for (const char* face : {"front", "left", "right", "back", "top"})
      EXPECT_FALSE(Find(dir + "ground\\" + face + ".bmp").empty()) << face;
    spaceMaps += ms.Space ? 1 : 0;
  }
  EXPECT_GE(spaceMaps, 1);
}

TEST(MediaMaps, EnemyTypeFilesHoldEighteenLinesOfVariedValues) {
  std::set<int> hitPoints, shots, scales;
  for (int m = 1; m <= 14; ++m) {
    const std::string name = "data\\alienship" + std::to_string(m) + ".dat";
    SCOPED_TRACE(name);
    const auto lines = Lines(Find(name));
    ASSERT_EQ(lines.size(), 18u);
    double v[19] = {};
    for (int l = 4; l <= 18; l += 2) ASSERT_TRUE(Number(lines[l - 1], v[l])) << "line " << l;
    EXPECT_GT(v[4], 0.0);
    for (int l = 6; l <= 18; l += 2)
      EXPECT_EQ(v[l], static_cast<int>(v[l])) << "line " << l << " is an integer";
    EXPECT_GE(v[10], 0.0);
    EXPECT_GT(v[14], 0.0);
    EXPECT_GE(v[18], 1.0);
    EXPECT_LE(v[18], 14.0);
    hitPoints.insert(static_cast<int>(v[14]));
    shots.insert(static_cast<int>(v[18]));
    // Scales are compared in tenths: 1.25 becomes 12, so scales that differ by less than 0.1 can
    // count as one.
    scales.insert(static_cast<int>(v[4] * 10));
  }
  EXPECT_GE(hitPoints.size(), 8u);
  EXPECT_GE(shots.size(), 8u);
  EXPECT_GE(scales.size(), 3u);
}

}  // namespace
