// The main menu (MainMenuScreen, screen 100) and the conventions that every menu screen
// shares: the order of one menu frame, inclusive hit boxes, highlight decay, the shared back
// button highlight BackHighlight, the pulsing menu light MenuLightPulse and the change of
// screen.
#include "uMenu.h"

void MainMenuScreen() {}
