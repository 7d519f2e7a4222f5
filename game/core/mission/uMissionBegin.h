#pragma once
// The start of a mission from the briefing.

// Re-creates the engine, loads the mission of MissionRecord for the current pilot and ends
// with ScreenState 200. Called by the briefing's start button after it has stored
// MissionIndex in the pilot's profile and saved the profiles.
void StartMission();
