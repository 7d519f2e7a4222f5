#pragma once
// The end of a mission: back from a running mission to the briefing (ScreenState 120).
#include <cstdint>

// The campaign's number of missions: missions 1..CampaignMissions have their mission texts,
// pictures, maps and bosses in the data set. A success on the last one ends the campaign
// (ScreenState 220) and puts the pilot back at the first mission.
inline constexpr std::int32_t CampaignMissions = 8;

// Called by the pause menu's leave and by the end-of-mission summary: shows the loading
// frame, clears the mission's records, tears the mission scene down (the engine stays),
// rebuilds the menu scene, switches to the menu music; ends with ScreenState 120.
void LeaveMission();

// The end-of-mission summary: rates the mission, rewards and saves the pilot, then leaves the
// mission; sets ScreenState before it returns. Called by the mission frame's end test and at
// the end of BossDestroyedSequence. Blocks, rendering the standing mission, until the first
// mouse button is held after 2.5 s of frame time.
void MissionSummaryScreen();
// The camera sequence around the exploding boss; ends by calling MissionSummaryScreen.
void BossDestroyedSequence();
