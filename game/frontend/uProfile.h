#pragma once
// The pilot screens: the pilot screen, the new-pilot name entry and the pilot screens' own
// menu-light pulse.
#include <array>
#include <cstdint>
#include <string>

// The pilot screens' pulse of the light "menulight", apart from MenuLightPulse: about
// 0.01 .. 0.99, ProfileLightDir 0 while it rises and 1 while it falls.
extern double ProfileLightPulse;
extern std::uint8_t ProfileLightDir;
// The pulse and the pilot screen's highlights as at program start.
void ResetProfileState();

// The new-pilot name entry: renders its own frames until a non-empty name is confirmed with
// Enter, then creates the pilot in the first free slot (ship type 1, mission 0), saves the
// profiles and selects it (PilotSlot; MissionIndex 0). Reads no mouse and processes no window
// messages; there is no way to cancel. At least one slot must be free. Leaves the light
// "menulight" at (20, -600, 100) and the engine cursor at 32 x 32 with "kursor".
void PilotNameEntry();
// The key click of the name entry: SoundItem::Click.
void PlayKeyClick();

// Screen 101, the pilot screen: the five slots as rows (a click selects the slot, free slots
// too) and the buttons new, delete, continue (to the briefing, with the selected pilot's
// mission record, ship picture and skins) and back (to the main menu). One frame per call.
void PilotSelectScreen();

// Highlight of pilot row n (1..5) and of the buttons new (1), delete (2), continue (3) and
// back (4), 0 .. 0.7; index 0 unused. The selected row always shows at 0.7.
extern std::array<double, 6> PilotRowHighlight;
extern std::array<double, 5> PilotButtonHighlight;

// The three text lines of pilot row n. Line 1: the name, " [", the mission, a separator
// ("/t" in row 1, "/" in the others), the finished campaigns and "]", or language text 5 for a
// free slot. Line 2: the play time in 36-second ticks. Line 3: the score and the money.
std::string PilotRowLine1(int n);
std::string PilotRowLine2(int n);
std::string PilotRowLine3(int n);
