#pragma once
// The templates that a mission copies or shows, made once per mission by the loaders: the
// powerups, the projectiles of the player and the enemies, the enemy types, the level boss
// and the ambient star emitter. They live until the mission scene is cleared.
#include <cstdint>
#include <memory>

#include "RangeArray.h"
#include "uMissionTypes.h"

class ITVActor;
class ITVMesh;

// Hidden powerup models, slots 1..3 used, key "powerup" + k; the enemy spawner copies them.
extern rt::RangeArray<std::shared_ptr<ITVActor>, 1, 20> PowerupTemplates;

// Hidden projectile models, key "naboj_" + model name: slots 1..4 the four levels of the
// pilot's gun, 5 the rocket, 11..24 the shots of enemy shot models 1..14 (slot = model + 10).
// Slots 6..10 and 25..30 stay empty.
extern rt::RangeArray<std::shared_ptr<ITVMesh>, 1, 30> ShotTemplates;
constexpr int kRocketTemplate = 5;
constexpr int kEnemyShotTemplateBase = 10;

// Hidden enemy models: slot i (1..EnemyTypeCount, at most 18) the i-th type of ships.dat,
// key the type name; slot 19 the boss template, key "Boss"; slot 20 is not filled.
extern rt::RangeArray<std::shared_ptr<ITVMesh>, 1, 20> EnemyTemplates;
constexpr int kBossTemplate = 19;

// The level boss: the animated model drawn in the boss fight (key "Boss"), its weapon box
// (key "BossWeapon") and its particle emitter.
extern std::shared_ptr<ITVActor> BossActor;
extern std::shared_ptr<ITVMesh> BossWeaponMesh;
extern TParticleEmitter BossEmitter;

// The star emitter of the ambient, made off on every map.
extern TParticleEmitter StarEmitter;

// ---- The loaders, called by LoadMission ----
#include <string>
// The four particle textures.
void LoadParticleTextures();
// Fills PowerupTemplates slot k (1..3).
void LoadPowerupTemplate(std::int32_t k);
// Makes PlayerState.ShieldMesh and PlayerState.BeamMesh.
void CreateShield();
// Fills ShotTemplates slot index from models\guns\<name>.tvm.
void LoadGunTemplate(std::int32_t index, const std::string& name);
// Fills ShotTemplates slot index with the shot `name` of alien ship model m.
void LoadEnemyShotTemplate(std::int32_t m, std::int32_t index, const std::string& name);
// Makes "mainlight" and StarEmitter.
void CreateAmbient();
