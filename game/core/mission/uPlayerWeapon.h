#pragma once
// The player's primary weapon and the projectiles of the player.
#include <cstdint>

// Puts one projectile into the first free bullet slot (1..99; nothing when all are taken).
// template indexes ShotTemplates; dx, dz offset the start point from the ship.
void SpawnPlayerBullet(std::uint8_t templ, std::uint8_t kind, double damage, double vx, double vz,
                       double dx, double dz);
// One volley of the primary weapon at the current weapon level; called by the fire trigger.
void PlayerFire();
