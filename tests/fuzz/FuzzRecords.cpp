// Any content of the configuration, profile or high-score file loads or raises the
// input/output error; a record that loads is saved back byte for byte. The loaded language
// name then goes into file names, which must stay inside the program folder.
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "Errors.h"
#include "FuzzSupport.h"
#include "RecordFields.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMenu.h"
#include "uProfiles.h"
#include "uScores.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& rel) {
  std::ifstream f(fuzz::ProgramFolder() + rel, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The record's first `n` bytes, as a save must write them back.
void CheckSaved(const char* rel, const std::uint8_t* data, std::size_t n) {
  auto saved = ReadFile(rel);
  if (saved.size() != n || std::memcmp(saved.data(), data, n) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::uint8_t which = data[0] % 3;
  ++data;
  --size;
  try {
    switch (which) {
      case 0: {
        fuzz::WriteFile("config.dat", data, size);
        LoadConfig();
        SaveConfig();
        CheckSaved("config.dat", data, 48);
        try {
          LoadLanguage(GameConfig.Language().Str());
        } catch (const rt::EInOutError&) {
        }
        LoadMissionRecord(1);
        break;
      }
      case 1: {
        fuzz::WriteFile("graphics/i_spec7.dds", data, size);
        PilotSlot = 1 + static_cast<std::int32_t>(size % 5);
        LoadProfiles();
        if (MissionIndex < 0 || MissionIndex > 255) __builtin_trap();
        std::vector<std::uint8_t> expected(data, data + 716);
        for (std::size_t at = 660; at < 680; at += 4) {
          if (rt::GetInt32(&expected[at]) == 0) rt::PutInt32(&expected[at], 3);
        }
        SaveProfiles();
        CheckSaved("graphics/i_spec7.dds", expected.data(), 716);
        break;
      }
      case 2: {
        fuzz::WriteFile("graphics/i_spec6.dds", data, size);
        LoadTopScores();
        std::int32_t score = size >= 4 ? rt::GetInt32(data + size - 4) : 0;
        InsertTopScore(false, TopScoreTable.Names(1).Str(), score);
        break;
      }
    }
  } catch (const rt::EInOutError&) {
  }
  return 0;
}
