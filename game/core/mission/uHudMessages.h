#pragma once
// The mission's on-screen message log: ten lines, never cleared, so the last messages of one
// mission are still shown at the start of the next.
#include "RangeArray.h"
#include "ShortString.h"

struct THudMessage {
  rt::ShortString<50> Text{};
  double R = 0;
  double G = 0;
  double B = 0;
};

// Entry 10 is the newest, entry 1 the oldest.
extern rt::RangeArray<THudMessage, 1, 10> HudMessages;
