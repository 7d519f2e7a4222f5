#include "uMissionBegin.h"

// The mission itself is not built yet: starting one changes nothing, and the briefing stays
// on screen. Weak, so that a program (or a test) can link its own mission start instead.
[[gnu::weak]] void StartMission() {}
