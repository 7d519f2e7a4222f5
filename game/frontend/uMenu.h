#pragma once
// The menu screens' shared state.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ShortString.h"

// Screen 100, the main menu: seven items leading to the pilots, the version, the high
// scores, the settings, the credits, the help and the exit screen. One frame per call.
void MainMenuScreen();

// The current mission of the current pilot, as its mission text file describes it.
// A field changes only when its own line is read; the record is never cleared as a whole.
struct TMissionRecord {
  std::array<rt::ShortString<150>, 9> Lines{};  // briefing lines 1..8 (index 0 unused)
  rt::ShortString<40> Title{};
  std::int32_t WaveMinutes = 0;      // minutes of enemy waves before the boss
  std::int32_t RequiredPercent = 0;  // share of enemies to destroy for a success
  std::string MapFolder;             // folder under "models\", kept whole
};

extern TMissionRecord MissionRecord;

// Replaces the mission picture (texture "loa1") with "graphics\loa<MissionIndex + 1>.dds".
// Installed by the engine set-up; while it is empty no picture is loaded.
extern std::function<void()> LoadMissionPicture;

// Loads mission n (counted from 1): first the mission picture, then the text file
// "Lang\<GameConfig.Language>_m<n>.dat" into MissionRecord. A file that ends early leaves
// empty texts and zero numbers; a missing file raises rt::EInOutError "File not found", a
// number line without a number error 106. Fields read before a failing line keep their
// new values.
void LoadMissionRecord(std::int32_t n);
// The text part alone: reads the mission text file of mission n into MissionRecord.
void ReadMissionText(std::int32_t n);

// Builds the 3D menu scene behind the menu screens and loads the menu textures; runs after
// the intro, when the settings are confirmed and when a mission is left. Needs the engine
// objects, PilotSlot with its profile, and GameConfig.
void BuildMenuScene();
