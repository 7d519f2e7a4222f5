#pragma once
// The player's ship (PlayerState, uPlayerState.h): its model, damage textures, speed factor,
// exhaust and damage emitters, and the engine and explosion lights of the mission.

// Makes the current pilot's ship (PilotProfiles.Ship of PilotSlot, 1..5) from
// models\ship<T>\fighter.tvm with the damage textures "s0.dds".."s4.dds" (0.dds..4.dds), at
// (-200, 10, 0), with the pilot's damage texture, the ship type's speed factor and exhaust
// emitters, the three damage emitters (off) and the lights "silniklight" and "boomlight".
// A ship type outside 1..5 has no model folder: rt::EInOutError "File not found".
void CreatePlayerShip();
// Puts the damage texture "s<k>.dds" of the current pilot's PilotProfiles.Skin k on the ship;
// a skin outside 0..4 changes nothing.
void ApplyShipDamageSkin();
