#pragma once
// The ship selection (screen 121): the carousel of the menu scene turns with two arrow
// buttons; the sector under CarouselAngle makes its ship type the current pilot's ship at
// once, and a click on the info panel confirms it, rebuilds the hangar and returns to the
// briefing. Ship type 5 needs a finished campaign.
#include <cstdint>
#include <string>

// Visibility of the info panel and texts: 1 while the angle lies inside a sector, falling by
// 0.002 per ms outside them.
extern double ShipInfoFade;
// This screen's own pulse of the light "menulight", apart from MenuLightPulse.
extern double SelectLightPulse;
extern std::uint8_t SelectLightDir;

// The info fade and the light pulse as at program start (the carousel's angle and turn are
// the menu scene's).
void ResetShipSelectState();

// The ship type whose sector holds the carousel angle (degrees, 0 <= angle < 360), 0 between
// sectors. The sector limits belong to no sector.
int ShipTypeAtAngle(double angle);
// The name the screen shows for ship type t (1..5), with its leading blanks; type 5 shows
// "? ? ?" unless `campaignDone`. Empty for any other t.
std::string ShipName(int t, bool campaignDone);

// One frame of the ship selection. Draws the carousel alone (no other object of the menu
// scene). The confirmation is its only way out; it does not save the profiles.
void ShipSelectScreen();
