#pragma once
// The start of a mission: from the briefing into a running mission (ScreenState 200).

// Called by the briefing's start button once the profiles are saved: shows the loading
// frame, resets the mission-wide state, sets the engine up anew, loads the mission, places
// camera, pointer and lights, starts the mission music; ends with ScreenState 200.
void StartMission();
// The ordered loader of StartMission: map, landscape, assets, boss and ship, one progress
// line in the engine log per step.
void LoadMission();
