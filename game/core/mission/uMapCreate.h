#pragma once
// The map of a mission (uMapData.h): its scenery, its enemy types and its landscape.

// Reads lista.dat, map.dat and ships.dat of MissionRecord.MapFolder and makes the scenery
// templates, the placed instances and the enemy type templates.
void LoadMap();
// The hidden scenery templates of lista.dat; called by LoadMap.
void LoadSceneryTemplates();
// Ground texture, terrain (not on space maps) and sky box; called after LoadMap.
void BuildLandscape();
