#include "uEngineInit.h"

#include <string>

#include "Paths.h"
#include "TextFile.h"

std::array<rt::ShortString<60>, LanguageTextCount + 1> LanguageTexts;

void LoadLanguage(std::string_view language) {
  rt::CheckPathComponent(language);
  rt::TextReader file(rt::ProgramPath("Lang\\" + std::string(language) + ".dat"));
  file.SkipLine();
  // The end test follows each text line, so at least one text is always read.
  int k = 1;
  do {
    file.SkipLine();
    std::string text = file.ReadLine(rt::ShortString<60>::Capacity);
    if (k <= LanguageTextCount) LanguageTexts[static_cast<std::size_t>(k)].Assign(text);
    ++k;
  } while (!file.Eof());
}
