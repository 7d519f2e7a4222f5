#pragma once
// The end of a mission: back from a running mission to the briefing (ScreenState 120).

// Called by the pause menu's leave and by the end-of-mission summary: shows the loading
// frame, clears the mission's records, tears the mission scene down (the engine stays),
// rebuilds the menu scene, switches to the menu music; ends with ScreenState 120.
void LeaveMission();
