#pragma once
// The enemy types of a map and the level boss: the hidden template meshes in EnemyTemplates
// (uMissionAssets.h) and the boss's model, weapon box and particle emitter.
//
// The enemy type file data\<name>.dat: a label line before each value line; line 4 the scale
// of the type's model (a real number), line 6 its turn about the up axis in degrees; lines 8
// to 18 are read by the enemy spawner at each spawn.
#include <cstdint>
#include <string>

// Makes the hidden template of enemy type `name` in EnemyTemplates slot i (1..18), key `name`,
// from models\<name>\<name>.tvm, scaled and turned as data\<name>.dat says. The name must be
// a single path component, else rt::EInOutError "File not found"; a missing type file or a
// scale or turn line without a number raises rt::EInOutError, a missing model ETVError.
void LoadEnemyType(std::int32_t i, const std::string& name);

// Makes the boss of mission MissionIndex + 1: its hidden template in EnemyTemplates slot 19
// (key "Boss", models\bosses\boss<n>.tvM), the hidden animated BossActor (boss<n>.tva), the
// weapon box BossWeaponMesh and the BossEmitter (off); writes its three progress lines.
void CreateBoss();
