#pragma once
// Enemy types and the boss model.
#include <cstdint>
#include <string>

// Loads enemy type `name` into template slot i; called by LoadMap for each line of ships.dat.
void LoadEnemyType(std::int32_t i, const std::string& name);
// Makes the level boss (actor, weapon box, emitter); called by LoadMission.
void CreateBoss();
