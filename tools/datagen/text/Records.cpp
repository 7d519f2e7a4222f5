// The stored records delivered with the game: the configuration, the five (free) pilot
// profiles, the high-score table, and the web settings file of the submitter and launcher.
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "Output.h"
#include "Registry.h"

namespace {

void PutString(std::uint8_t* at, std::size_t capacity, std::string_view s) {
  std::size_t n = s.size() < capacity ? s.size() : capacity;
  at[0] = static_cast<std::uint8_t>(n);
  std::memcpy(at + 1, s.data(), n);
}

void PutInt32(std::uint8_t* at, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

}  // namespace

// config.dat: English, a 1024 x 768 window in 32-bit colour, every option inside its range.
DATAGEN_GENERATOR(RecordConfig) {
  std::array<std::uint8_t, 48> r{};
  PutString(&r[0], 15, "english");
  r[16] = 1;  // DisplayFlag: window
  r[17] = 0;  // AntialiasLevel: off
  r[18] = 2;  // FilterLevel: 4x
  r[19] = 0;  // ShadowsOn: off
  r[20] = 1;  // LightingOption: lighting mode 4
  r[21] = 0;  // DetailLevel: high
  PutInt32(&r[24], 1024);
  PutInt32(&r[28], 768);
  r[32] = 32;  // ColourDepth
  const double displayValue = 1.0;  // neutral gamma
  std::memcpy(&r[40], &displayValue, 8);
  out.Write("config.dat", r.data(), r.size());
}

// Graphics\i_spec7.dds: five free pilot slots. A free slot is all zero; a new pilot fills
// every field of the slot it takes.
DATAGEN_GENERATOR(RecordProfiles) {
  std::array<std::uint8_t, 716> r{};
  out.Write("Graphics\\i_spec7.dds", r.data(), r.size());
}

// Graphics\i_spec6.dds: a table of 15 results, best first, under names the name entry could
// have typed (capitals, digits, blanks).
DATAGEN_GENERATOR(RecordTopScores) {
  struct Entry {
    const char* Name;
    std::int32_t Points;
  };
  static constexpr Entry kEntries[15] = {
      {"VELMUK", 250000}, {"ACE", 212500},   {"NOVA", 185000},      {"RED BARON", 160250}, {"KESTREL", 141000},
      {"ORION 7", 120500}, {"VIPER", 101000}, {"STARDUST", 86750},  {"MAVERICK", 70000},   {"ZEPHYR", 55500},
      {"COMET", 42000},   {"HAWK", 30250},   {"BLUE FALCON", 20000}, {"ROOKIE", 10500},    {"CADET", 5000}};
  std::array<std::uint8_t, 528> r{};
  for (int i = 0; i < 15; ++i) {
    PutString(&r[static_cast<std::size_t>(31 * i)], 30, kEntries[i].Name);
    PutInt32(&r[static_cast<std::size_t>(468 + 4 * i)], kEntries[i].Points);
  }
  out.Write("Graphics\\i_spec6.dds", r.data(), r.size());
}

// web.cfg: the high-score web host of the submitter and the launcher.
DATAGEN_GENERATOR(RecordWebConfig) { out.Write("web.cfg", std::string_view("host=localhost\n")); }
