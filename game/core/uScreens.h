#pragma once
// The game states and the screen routine each one selects: the frame dispatcher's one table.
//
// ScreenState is a plain unsigned byte (any value may be stored; one without a routine draws
// nothing). The names below are an unscoped enumeration inside the namespace Screen, so they
// read Screen::MainMenu and store into and compare with ScreenState directly.
//
// Every state has its routine's name declared here, whether or not the routine exists yet, so
// the table needs no screen module's header and the game core includes none of the front end's;
// each routine is documented in its own module. A routine that comes into being takes its
// place with one line in kScreens.
#include <array>
#include <cstdint>

namespace Screen {
enum TScreenState : std::uint8_t {
  IntroWait = 0,       // waits for the intro video, then sets the engine up
  Logo = 1,            // the maker's logo
  Title = 2,           // the title picture
  MainMenu = 100,      // the main menu
  PilotSelect = 101,   // pilot selection
  Credits = 103,       // the credits
  Settings = 104,      // the settings screen
  TopScore = 105,      // the high-score table
  Briefing = 120,      // the mission briefing
  ShipSelect = 121,    // ship selection
  Help = 130,          // the help pages
  Shop = 140,          // the upgrade shop
  MissionFrame = 200,  // one frame of the mission
  CampaignEnd = 220,   // the end of the campaign
  Exit = 254,          // the exit screen
  Version = 255,       // the version screen
};
}  // namespace Screen

// A screen routine: draws one frame per call.
using TScreenRoutine = void (*)();

// The screen routines by state, in the order of the states.
void IntroWaitScreen();
void LogoScreen();
void TitleScreen();
void MainMenuScreen();
void PilotSelectScreen();
void CreditsScreen();
void SettingsScreen();
void TopScoreScreen();
void BriefingScreen();
void ShipSelectScreen();
void HelpScreen();
void ShopScreen();
void MissionFrame();
void CampaignEndScreen();
void ExitScreen();
void VersionScreen();

// The menu scene behind the menu screens (documented in uMenu.h): the one front-end routine
// besides the screens that the game core calls, after the intro and when a mission is left.
void BuildMenuScene();

struct TScreenEntry {
  std::uint8_t state;
  TScreenRoutine routine;
};

// The states whose routines exist. A state that is not listed selects no routine.
inline constexpr std::array kScreens{
    TScreenEntry{Screen::IntroWait, IntroWaitScreen},
    TScreenEntry{Screen::Logo, LogoScreen},
    TScreenEntry{Screen::Title, TitleScreen},
    TScreenEntry{Screen::MainMenu, MainMenuScreen},
    TScreenEntry{Screen::PilotSelect, PilotSelectScreen},
    TScreenEntry{Screen::Briefing, BriefingScreen},
    TScreenEntry{Screen::ShipSelect, ShipSelectScreen},
    TScreenEntry{Screen::Shop, ShopScreen},
    TScreenEntry{Screen::Credits, CreditsScreen},
    TScreenEntry{Screen::Settings, SettingsScreen},
    TScreenEntry{Screen::TopScore, TopScoreScreen},
    TScreenEntry{Screen::Help, HelpScreen},
    TScreenEntry{Screen::MissionFrame, MissionFrame},
    TScreenEntry{Screen::CampaignEnd, CampaignEndScreen},
    TScreenEntry{Screen::Exit, ExitScreen},
    TScreenEntry{Screen::Version, VersionScreen},
};

// The routine of a state; nullptr for a value that selects none.
constexpr TScreenRoutine ScreenRoutine(std::uint8_t state) {
  for (const TScreenEntry& e : kScreens)
    if (e.state == state) return e.routine;
  return nullptr;
}
