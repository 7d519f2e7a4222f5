#pragma once
// Room for texts on the game's screens. The screens draw language, mission, shop and help texts
// in the engine's "Astron Boy" fonts, which the engine draws in Play Bold at 0.52 pixels per
// point. A text that is wider than the
// room its screen gives it runs over its panel; the generators check their texts with this.
#include <stdexcept>
#include <string>

#include "Text.h"

namespace datagen::layout {

inline int GameTextWidth(const std::string& utf8, int points) {
  Font f;
  f.Family = "Play";
  f.Bold = true;
  f.Size = static_cast<float>(points) * 0.52f;
  return TextWidth(f, utf8);
}

// Throws when the text drawn at `points` is wider than `room` pixels.
inline void CheckFits(const std::string& utf8, int points, int room, const std::string& where) {
  int w = GameTextWidth(utf8, points);
  if (w > room)
    throw std::logic_error(where + ": \"" + utf8 + "\" is " + std::to_string(w) + " pixels wide, room " +
                           std::to_string(room));
}

}  // namespace datagen::layout
