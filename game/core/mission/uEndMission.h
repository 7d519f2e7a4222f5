#pragma once
// The end of a mission: back from a running mission to the briefing (ScreenState 120).

// Called by the pause menu's leave and by the end-of-mission summary: shows the loading
// frame, clears the mission's records, tears the mission scene down (the engine stays),
// rebuilds the menu scene, switches to the menu music; ends with ScreenState 120.
void LeaveMission();

// The end-of-mission summary: rates the mission, rewards and saves the pilot, then leaves the
// mission; sets ScreenState before it returns. Called by the mission frame's end test and at
// the end of BossDestroyedSequence.
void MissionSummaryScreen();
// The camera sequence around the exploding boss; ends by calling MissionSummaryScreen.
void BossDestroyedSequence();
