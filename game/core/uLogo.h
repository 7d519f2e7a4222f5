#pragma once
// The maker's logo and the title picture after the intro, and the fade between screens.
#include <cstdint>

// Globals of the two screens; 0 at program start and never reset (each screen runs once).
extern double LogoFade;      // fade of the logo, 0..1
extern double LogoTint;      // slow tint of the logo towards red, 0..1
extern double LogoElapsed;   // seconds on the logo screen
extern std::uint8_t LogoSoundsPlayed;
extern double TitleElapsed;  // time on the title screen, in units of 1/0.9 s
// The five globals as at program start.
void ResetLogoState();

// Screen 1: the logo fades in over the title picture; Enter, Space or Escape, a click after
// 3 s, or 14 s lead to the title (with the menu theme and a 500 ms fade).
void LogoScreen();
// Screen 2: the title picture; a click after 3 units or 10 units lead to the main menu.
void TitleScreen();
// Fades the picture out over `ms` milliseconds of frame time, drawing cleared frames and
// reading no input until the fade is done, then starts a fade-in of the same length. The
// caller has already set ScreenState to the next screen.
void FadeTransition(float ms);
