#pragma once
// The phases of one mission frame, in the order MissionFrame runs them (0 to 26). Drawing
// (phases 2 to 6) shows the state that the previous frame left; phases 7 to 26 advance the
// mission by one step, and the next frame's picture shows it. Each phase is one routine without
// arguments, built in the module of its concern (ship, weapons, enemies, shots, HUD, camera and
// clock); none processes window messages.

// Phase 0: both form timers on; the mission or boss music restarted when it has ended.
void StartOfMissionFrame();
// Phase 1: the cooldown of every secondary weapon the pilot does not own held at 100.
void HoldUnownedSecondaries();
// Phase 2: the glow pass into the glow surface; the glow updated.
void GlowPass();
// Phase 3: the main pass: frame cleared, 3D scene, optional extra pass, glow over it; the 2D
// batch of the HUD opened.
void MainPass();
// Phase 4: the HUD's pictures; the 2D batch closed.
void HudPictures();
// Phase 5: the HUD's texts in one text batch.
void HudTexts();
// Phase 6 is the present, in MissionFrame itself.

// Phases 7 to 13: ship control (uShipControl).
void ReadMoveInput();       // 7: movement input from mouse, keys and joystick
void WheelZoom();           // 8: mouse-wheel camera zoom
void ExhaustRates();        // 9: exhaust emitters set by fore-aft input
void FlyShip();             // 10: velocity, roll and position; pointer recentred
void KeepShipInFlightBox(); // 11: the ship kept inside the flight box
void PlaceAttachments();    // 12: shield and beam on the ship; shield animation; engine light
void CoolingAndTrigger();   // 13: primary cooldown and heat; the fire trigger calls PlayerFire

// Phases 14 to 18: scenery, turrets, shots and bullets (uShots).
void SceneryAndTurrets();   // 14: spin (space maps), scrolling, turrets firing, reload timers
void GroundScroll();        // 15: ground scrolling
void BeamDamage();          // 16: beam damage to enemies
void EnemyShotsPhase();     // 17: enemy shots moved, freed and tested against the ship
void PlayerBulletsPhase();  // 18: player bullets and rockets moved, steered, freed, tested

// Phase 19: enemies and boss: fire, burn, death, drops, pickups, movement, ramming
// (uEnemyBehaviour).
void EnemiesPhase();

// Phases 20, 21, 24, 25 and the end of 26: camera, clock and end (uMissionCamera).
void ExplosionLightAndParticles();  // 20
void PlaceMissionCamera();          // 21: camera with shake
void CooldownsAndWaves();           // 24: secondary cooldowns decay; wave timer and waves
void ClockAndBossTrigger();         // 25: mission clock capped; boss trigger
// 26, after SelectSecondaryKeys: developer keys, Escape (pause menu) and the end-of-mission
// test.
void MissionKeysAndEndTest();

// Phases 22, 23 and the start of 26: secondary weapons and ship specials (uSecondary).
void FireSecondary();        // 22
void EndTimedEffects();      // 23
void SelectSecondaryKeys();  // 26: number keys select the secondary weapon
