// The map files and the enemy type files (map.dat, lista.dat, ships.dat, data\<name>.dat),
// read in the order and with the readers the mission loading uses: the binary map record
// through the record reader and its field helpers, the text files through the text reader.
// Every content reads to the end or raises the input/output error.
#include <array>
#include <cmath>

#include "Errors.h"
#include "FuzzSupport.h"
#include "RecordFields.h"
#include "RecordFile.h"
#include "TextFile.h"

namespace {

constexpr std::size_t kMapDataSize = 96056;  // the map record: header and 1000 objects
constexpr int kSceneryTemplates = 50;

// The map record and every field of its placed objects (type, scale, position, rotations).
void ReadMapData(const std::string& path) {
  static std::array<std::uint8_t, kMapDataSize> map;
  rt::ReadRecordFile(path, map.data(), map.size());
  volatile double sink = rt::GetInt32(map.data() + 44);
  for (int i = 0; i < 1000; ++i) {
    const std::uint8_t* object = map.data() + 56 + 96 * i;
    if (object[36] == 0) continue;
    sink = sink + rt::GetInt32(object + 32);
    for (int field = 40; field <= 88; field += 8) sink = sink + rt::GetFloat64(object + field);
  }
}

void ReadSceneryList(const std::string& path) {
  rt::TextReader list(path);
  const std::int32_t count = list.ReadInt();
  for (std::int32_t i = 1; i <= count && i <= kSceneryTemplates; ++i)
    if (list.ReadLine(30).size() > 30) __builtin_trap();
}

void ReadShipList(const std::string& path) {
  rt::TextReader ships(path);
  ships.SkipLine();
  const int count = ships.ReadInt() & 0xFF;
  for (int i = 1; i <= count; ++i) ships.ReadLine();
}

// Lines 4 (the scale, a real number) and 6 (the turn) at loading; lines 8 to 18 (spin, spin
// range, an ignored value, hit points, engine glow, shot model) at every spawn.
void ReadEnemyType(const std::string& path) {
  rt::TextReader type(path);
  for (int line = 1; line <= 3; ++line) type.SkipLine();
  if (std::isnan(type.ReadReal())) __builtin_trap();  // the scale
  type.SkipLine();
  type.ReadInt();   // the turn
  rt::TextReader spawn(path);
  for (int line = 1; line <= 6; ++line) spawn.SkipLine();
  for (int line = 7; line <= 18; line += 2) {
    spawn.SkipLine();
    spawn.ReadInt();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int which = data[0] % 4;
  fuzz::WriteFile("map.file", data + 1, size - 1);
  const std::string path = fuzz::ProgramFolder() + "map.file";
  try {
    switch (which) {
      case 0: ReadMapData(path); break;
      case 1: ReadSceneryList(path); break;
      case 2: ReadShipList(path); break;
      case 3: ReadEnemyType(path); break;
    }
  } catch (const rt::EInOutError&) {
  }
  return 0;
}
