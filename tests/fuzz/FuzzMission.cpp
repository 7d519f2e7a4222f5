// Any mission text file loads or raises the input/output error.
#include "Errors.h"
#include "FuzzSupport.h"
#include "uConfig.h"
#include "uMenu.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ProgramFolder();
  GameConfig.SetLanguage("english");
  fuzz::WriteFile("lang/english_m1.dat", data, size);
  try {
    LoadMissionRecord(1);
  } catch (const rt::EInOutError&) {
  }
  if (MissionRecord.Title.Length() > 40) __builtin_trap();
  return 0;
}
