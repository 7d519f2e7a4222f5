#pragma once
// Enemy creation and waves.
#include <cstdint>

// Fills Enemies[slot] with a new enemy of the given type (19 = the boss) at (x, z) with speeds
// (vx, vz).
void SpawnEnemy(std::uint8_t slot, std::uint8_t type, double x, double z, double vx, double vz);
// One wave decision; called each time the wave timer passes 10.
void SpawnWave();
// True when one of three segment tests finds an object in the lane.
bool LaneBlocked(double x, double z);
// The slot for the next enemy.
std::uint8_t FreeEnemySlot();
