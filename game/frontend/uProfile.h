#pragma once
// The pilot screens: the new-pilot name entry and the pilot screens' own menu-light pulse.
#include <cstdint>

// The pilot screens' pulse of the light "menulight", apart from MenuLightPulse: about
// 0.01 .. 0.99, ProfileLightDir 0 while it rises and 1 while it falls.
extern double ProfileLightPulse;
extern std::uint8_t ProfileLightDir;
// The pulse as at program start.
void ResetProfileState();

// The new-pilot name entry: renders its own frames until a non-empty name is confirmed with
// Enter, then creates the pilot in the first free slot (ship type 1, mission 0), saves the
// profiles and selects it (PilotSlot; MissionIndex 0). Reads no mouse and processes no window
// messages; there is no way to cancel. At least one slot must be free. Leaves the light
// "menulight" at (20, -600, 100) and the engine cursor at 32 x 32 with "kursor".
void PilotNameEntry();
// The key click of the name entry: SoundItem::Click.
void PlayKeyClick();
