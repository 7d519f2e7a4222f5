#pragma once
// The mission HUD: pictures and texts over the mission's picture, and its message log.
#include <string>

// Appends a line to the message log HudMessages (the oldest line drops out).
void AddHudMessage(const std::string& text, double r, double g, double b);
