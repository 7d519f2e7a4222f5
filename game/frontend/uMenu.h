#pragma once
// The menu screens' shared state.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ShortString.h"

class ITVActor;
class ITVMesh;

// ---- Main menu ----

// Screen 100, the main menu: seven items leading to the pilots, the version, the high
// scores, the settings, the credits, the help and the exit screen, a hover sound, and a
// once-per-run sequence of captions at the bottom. One frame per call; no set-up of its own.
void MainMenuScreen();

// Highlight of main-menu item k (1..7), 0 .. 0.5; index 0 unused.
extern std::array<double, 8> MenuItemHighlight;
// The item hovered last, 0 until the first hover of the run; never cleared.
extern std::uint8_t LastHoveredItem;
// Phase 0 .. 14 of the caption sequence (14 = finished) and the fade 0 .. 1 of its caption.
// The sequence runs once per program run, advancing only while the main menu is shown.
extern std::uint8_t IntroCaptionPhase;
extern double IntroCaptionFade;

// The upward scroll of the credits strip in layout units; the credits item starts it at
// 300 - GameConfig.Width, the credits screen advances it.
extern double CreditsScroll;

// ---- Menu scene ----

// The 3D objects of the menu background, built by BuildMenuScene. Assigning a field releases
// the object held before.
struct TMenuScene {
  std::shared_ptr<ITVActor> PilotFigure;    // "Spawacz", animation by the pilot's ship type
  std::shared_ptr<ITVMesh> Background;      // "Menu_Tlo_TVM", turned by the screens
  std::shared_ptr<ITVMesh> Spare1;          // never set or read
  std::shared_ptr<ITVMesh> Spare2;          // never set or read
  std::shared_ptr<ITVMesh> Spare3;          // never set or read
  std::shared_ptr<ITVMesh> Carousel;        // "Sel_Tlo_TVM", shown only by the ship selection
  std::shared_ptr<ITVMesh> Stars;           // "Menu_Tlo_Stars", star sphere of radius 5000
  std::shared_ptr<ITVMesh> CreditsLogo1;    // "Credits_Logo", radius 200, shown by the credits
  std::shared_ptr<ITVMesh> CreditsLogo2;    // "Credits_Logo", radius 160, shown by the credits
  std::shared_ptr<ITVMesh> MenuShip1;       // "Menu_Statek1_TVM", a random ship type
  std::shared_ptr<ITVMesh> MenuShip2;       // "Menu_Statek2_TVM", another random draw
  std::shared_ptr<ITVMesh> HangarShip;      // "Menu_Statek3_TVM", the pilot's ship and skin
};
extern TMenuScene MenuScene;

// The ship-selection carousel's angle and turn; BuildMenuScene sets both to 0.
extern double CarouselAngle;
extern double CarouselTurn;

// ---- Help pages ----

// The help page on display, 1..22 in steady use; 0 at program start.
extern std::uint8_t HelpPageNo;
// The texts and the picture of HelpPageNo are in memory; a page turn clears it.
extern bool HelpPageLoaded;
// Time left before the next page turn is accepted.
extern double HelpTurnDelay;
struct THelpPage {
  rt::ShortString<20> Title{};
  rt::ShortString<40> Subtitle{};
  std::array<rt::ShortString<55>, 7> Lines{};
};
extern THelpPage HelpPage;

// Reads help page n: its texts from "Lang\<language>_h<n>.dat" into HelpPage and its
// picture "Graphics\Help\<n>.bmp" as the texture "help_tex"; sets HelpPageLoaded. A missing
// page file raises rt::EInOutError "File not found"; a missing picture raises ETVError.
void LoadHelpPage(std::int32_t n);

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

// Loads mission n (counted from 1): first the mission picture, then the text file
// "Lang\<GameConfig.Language>_m<n>.dat" into MissionRecord. A file that ends early leaves
// empty texts and zero numbers; a missing file raises rt::EInOutError "File not found", a
// number line without a number error 106, a map folder that is not one path component (a
// '/' or '\\', ".", "..") "File not found". Fields read before a failing line keep their
// new values.
void LoadMissionRecord(std::int32_t n);
// The text part alone: reads the mission text file of mission n into MissionRecord.
void ReadMissionText(std::int32_t n);

// ---- Settings, help, credits, version and exit screens ----

// Screen 104, the settings: the graphics options, the sound switches and the language on
// three pages; OK saves the configuration, sets the engine and the menu scene up anew and
// returns to the main menu.
void SettingsScreen();
// Page on display: 0 graphics, 1 sound, 2 language. OK sets it back to 0.
extern std::uint8_t SettingsPage;
// Highlight 0 .. 0.4 of row k (1..6) of the page on display; index 0 unused.
extern std::array<double, 7> SettingsRowHighlight;
// 0 .. 1; a graphics row or a switch acts on a click only while it is 0, and a change sets it
// to 1, which runs out after 250 ms.
extern double SettingsClickDelay;

// Screen 130, the help book: page turning with a delay, back to the main menu.
void HelpScreen();

// Screen 103, the credits: the credits strip scrolls while the credits theme plays; the back
// box ends them by a click, or by pointing once the theme has ended.
void CreditsScreen();
// Screen 255, the version panel with the pointer light and the back button.
void VersionScreen();
// Screen 254, the quit confirmation: a click anywhere returns to the main menu, Escape closes
// the main window and so ends the program.
void ExitScreen();

// Builds the 3D menu scene behind the menu screens and loads the menu textures; runs after
// the intro, when the settings are confirmed and when a mission is left. Needs the engine
// objects, PilotSlot with its profile, and GameConfig.
void BuildMenuScene();

// The globals of this header as at program start: highlights, the caption sequence, the
// credits scroll, the menu scene's objects released, the help page and the mission record.
void ResetMenuState();
