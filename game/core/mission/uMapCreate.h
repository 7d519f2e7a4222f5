#pragma once
// The map of a mission (uMapData.h): its scenery, its enemy types and its landscape.
//
// The map files are checked against the tables they fill: lista.dat may list at most 50
// models, ships.dat at most 18 enemy types (after taking the low byte of its count), and every
// placed object must name one of the models that this map's lista.dat listed; otherwise the
// loaders raise rt::EInOutError "Invalid data in <file>" (e.g. "models\desert\map.dat"). Names read
// from the files that become parts of paths (the map folder, the model names, the enemy type
// names) must be single path components, else rt::EInOutError "File not found".

// Reads lista.dat, map.dat and ships.dat of models\<MissionRecord.MapFolder>\ and makes the
// scenery templates, the placed instances and the enemy type templates.
void LoadMap();
// The hidden scenery templates of obiekty\lista.dat; called by LoadMap.
void LoadSceneryTemplates();
// Ground texture (its key kept in GroundTextureKey), terrain (not on space maps) and sky box;
// called after LoadMap.
void BuildLandscape();
