#pragma once
// The player's ship: its model, exhausts, damage emitters and lights by ship type.

// Makes the ship of the current pilot's ship type; called by LoadMission after CreateAmbient.
void CreatePlayerShip();
// Sets the damage texture "s<k>.dds" of the current pilot's skin k (0..4) on the ship; any
// other skin value changes nothing.
void ApplyShipDamageSkin();
