#pragma once
// The game's run-wide state as one whole.

// Every global of the game as at program start: the main form's state, the stores, the
// engine set-up's switches and texts, the logo, the menus and pilot screens, the mission-wide
// state and the shared random generator's seed. The form and the engine objects are not
// touched: the application owns the form, and the form the engine objects. Lives in the front
// end because it is the one layer that sees every module. A new global of any module gets
// its reset in that module's Reset...State routine, which this calls.
void ResetRunState();
