#pragma once
// Faces that the system's data ask for by name but that no Linux system carries, and the
// installed face drawn in their place. The window system's text measuring (app::TCanvas) and
// the engine's fonts (tvcore::Font) both go through this table, so that a text measured for
// centring is as wide as the same text drawn.
#include <cctype>
#include <string_view>

namespace rt {

struct FontStandIn {
  const char* Family;   // the face asked for
  const char* Pattern;  // fontconfig pattern of the face drawn instead, any weight asked for
  double Scale;         // its size relative to the size asked for
};

// "Astron Boy", the face of every screen text but a few labels, is the display face of the
// game. Play Bold (Debian's fonts-play) stands in: a squared techno face like it, with every
// Polish letter. Its size follows the closest steps at which the screens set lines of these
// fonts: 15 px for size 22 (the HUD's message log, each line with a dark copy 2 px lower, and
// the settings notice), 20 px for size 32 (the help page) and 40 px for size 42 (the mission
// summary). The ink of a line of Play, from the accent of a capital to the tail of a
// descender, is 1.065 em; at 0.65 of the asked size (0.52 px per point as the engine draws
// it) that is 12.2 px for size 22 (14.2 px with the dark copy), 17.7 px for size 32 and
// 23.3 px for size 42, so no two lines touch; at a larger size the dark copy of a descender
// in the message log would reach the accent of a capital in the line below.
inline constexpr FontStandIn kFontStandIns[] = {
    {"Astron Boy", "Play:bold", 0.65},
};

// The stand-in for a family (matched without regard to case), or nullptr.
inline const FontStandIn* FindFontStandIn(std::string_view family) {
  for (const FontStandIn& s : kFontStandIns) {
    std::string_view name = s.Family;
    if (name.size() != family.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(name[i])) == std::tolower(static_cast<unsigned char>(family[i]));
    if (same) return &s;
  }
  return nullptr;
}

}  // namespace rt
