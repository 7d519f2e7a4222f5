#pragma once
// The mission HUD: pictures and texts over the mission's picture, and its message log.
#include <cstdint>
#include <string>

// Appends a line to the message log HudMessages (the oldest line drops out).
void AddHudMessage(const std::string& text, double r, double g, double b);

// The kill percentage the HUD shows: the integer part of EnemiesKilled / (EnemiesSpawned + 1)
// x 100, within 0..100. The added 1 keeps it defined before the first spawn and makes it read
// low (1 kill of 1 spawned is 50).
std::int32_t KillPercentage();
