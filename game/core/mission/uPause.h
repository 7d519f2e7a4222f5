#pragma once
// The pause menu of a mission.

// Opened by Escape in the mission frame: renders its own frames over the standing mission
// until continue (back to the mission where it stopped) or leave (profiles saved, then
// LeaveMission) is clicked.
void PauseMenuLoop();
