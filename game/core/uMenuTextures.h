#pragma once
// The 2D pictures of the menu screens and the mission HUD, each loaded under a fixed key.

// Loads every menu and HUD texture (76 of them), in a fixed order; a key that is already
// held gets the new picture. Needs MissionIndex (for the mission picture "loa1").
void LoadMenuTextures();
