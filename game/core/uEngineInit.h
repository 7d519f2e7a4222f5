#pragma once
// Engine set-up and the numbered language texts.
#include <array>
#include <string_view>

#include "ShortString.h"

// Number of language texts; texts are numbered 1..LanguageTextCount.
constexpr int LanguageTextCount = 120;
// The numbered texts of the current language: LanguageTexts[k] is text k (index 0 unused).
// Entries start empty and are overwritten by each load, never cleared.
extern std::array<rt::ShortString<60>, LanguageTextCount + 1> LanguageTexts;

// Reads "Lang\<language>.dat" from the program folder into LanguageTexts: a header line,
// then a label line and a text line per text (the first 60 characters count). Texts beyond
// the 120th are read past and dropped. The language name must be a single path component.
// Raises rt::EInOutError "File not found" for a missing file or an unusable name.
void LoadLanguage(std::string_view language);
