#pragma once
// Engine set-up and the numbered language texts.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ShortString.h"
#include "TVTypes.h"
#include "uSoundItems.h"

// Number of language texts; texts are numbered 1..LanguageTextCount.
constexpr int LanguageTextCount = 120;
// The numbered texts of the current language: LanguageTexts[k] is text k (index 0 unused).
// Entries start empty and are overwritten by each load, never cleared.
extern std::array<rt::ShortString<60>, LanguageTextCount + 1> LanguageTexts;
// Language text k as 8-bit text; a number outside 1..LanguageTextCount (a text number
// computed from stored data) gives the empty text.
std::string LanguageText(int k);

// Reads "Lang\<language>.dat" from the program folder into LanguageTexts: a header line,
// then a label line and a text line per text (the first 60 characters count). Texts beyond
// the 120th are read past and dropped. The language name must be a single path component.
// Raises rt::EInOutError "File not found" for a missing file or an unusable name.
void LoadLanguage(std::string_view language);

// ---- Engine and audio set-up ----

// Switches of the sound effects, the music and the joystick: 0 off, 1 on. The first engine
// set-up switches sound and music on; from then on only the settings screen changes them.
extern std::uint8_t SoundOn;
extern std::uint8_t MusicOn;
extern std::uint8_t JoystickOn;
// The glow colour handed to the glow effect.
extern TVColourRecord GlowColour;
// Number of completed InitEngine runs in this program run (the first one switches sound and
// music on).
extern int EngineRunCount;
// The texts, the switches, the glow colour, the run count and the mission-picture loader as
// at program start.
void ResetEngineInitState();

// Creates every engine object into the main form's fields and configures them from
// GameConfig, draws the loading screen and writes the log banner. A repeated run expects the
// caller to have emptied the scene, deleted all lights and textures and released the engine.
void InitEngine();
// The glow surface (always 1024 x 1024) and the glow's colour; called by InitEngine.
void SetupGlow();
// Finishes start-up after the first InitEngine: profiles, sounds, the menu scene, the fade-in.
void StartAfterIntro();
// Loads the music and sound items from their files; plays the loading jingle at once.
void LoadSounds();
// Plays Sound item n (SoundItem) from its beginning, unless the sound effects are switched off.
void PlaySoundEffect(std::uint8_t n);

// Replaces the mission picture (texture "loa1") with "graphics\loa<MissionIndex + 1>.dds";
// LoadMissionRecord calls it first. Installed by the engine set-up; while it is empty no
// picture is loaded.
extern std::function<void()> LoadMissionPicture;
