// Any language file loads or raises the input/output error, and never writes past the table.
#include "Errors.h"
#include "FuzzSupport.h"
#include "uEngineInit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteFile("lang/fuzz.dat", data, size);
  try {
    LoadLanguage("fuzz");
  } catch (const rt::EInOutError&) {
  }
  for (const auto& text : LanguageTexts) {
    if (text.Length() > 60) __builtin_trap();
  }
  return 0;
}
