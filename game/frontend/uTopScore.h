#pragma once
// The high-score screen (TopScoreScreen, screen 105): the table of the 15 best results from
// memory, a light that follows the pointer, back (saves the profiles, to the main menu) and
// submit (starts the score submitter of the program folder beside the game).
#include <string>

// Screen 105; reached from the main menu and from the campaign-end screen.
void TopScoreScreen();
// Highlight 0 .. 0.7 of the submit button.
extern double SubmitHighlight;
// The screen's globals as at program start.
void ResetTopScoreState();

// The submitter started by the submit button: the program "submit" of the game's own folder.
std::string SubmitterPath();
