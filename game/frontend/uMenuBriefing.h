#pragma once
// The mission briefing (screen 120): the hub between missions. It shows the current
// MissionRecord with its eight lines revealed one after another, the pilot's ship, weapon and
// upgrades, and leads to the pilot screen, the shop, the ship selection and into the mission.
#include <array>
#include <cstdint>

// How many briefing lines are fully shown (whole numbers only; it keeps counting while the
// briefing is shown) and the fade 0 .. 1 of the line being revealed. The pilot screen's
// continue and the leave of a mission set both to 0; the shop and the ship selection keep them.
extern double BriefRevealLine;
extern double BriefRevealFade;
// Highlight of the buttons 1 pilot screen, 2 shop, 3 ship selection, 4 start (0 .. 0.5);
// index 0 unused.
extern std::array<double, 5> BriefButtonHighlight;

// The reveal and the highlights as at program start.
void ResetBriefingState();

// One frame of the briefing. The start button stores MissionIndex in the pilot's profile,
// saves the profiles and calls StartMission as its last step.
void BriefingScreen();
