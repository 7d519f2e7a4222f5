#pragma once
// Scenery turrets, enemy shots, player bullets and their hits.
#include <cstdint>

// Puts one enemy shot into the first free slot of Shots 1..99; nothing when all are busy.
void SpawnShot(std::uint8_t templ, double x, double y, double z, double damage, double vx, double vz);
// Fires one enemy shot from (x, y, z) with lateral factor v; n is the firing enemy's slot, or -1.
void EnemyFire(std::int32_t n, double x, double y, double z, double v);
// The slot of the closest live enemy ahead of the ship; 255 when there is none.
std::uint8_t NearestEnemy();
// The explosion of enemy n.
void DestroyEnemy(std::int32_t n);
// CameraShake += 5.
void AddCameraShake();

// True when the boss's record can take a hit: the boss has spawned in this mission and
// BossEnemySlot names an active slot of 1..20. Before the boss spawns, BossEnemySlot is 0 or a
// slot of an earlier mission.
bool BossIsHittable();
// After DamageTaken has grown by a hit or a ram: the current pilot's damage skin steps up,
// once per rule that applies (skin below 1 and DamageTaken 10..29, below 2 and 30..49, below 3
// and 50..69, below 4 and 70 or more), each step applying the ship's damage texture.
void AdvanceShipDamageSkin();
