#pragma once
// The item numbers of the main form's two audio components, Music and Sound (32 items each).
// Each item plays one file, loaded by LoadSounds unless noted; the numbers are fixed by the
// components' layout and are stored nowhere else. Unscoped enumerations inside their own
// namespaces: the names read SoundItem::Confirm and pass as item numbers directly.
#include <cstdint>

namespace MusicItem {
enum TMusicItem : std::uint8_t {
  MenuTheme = 0,     // "music\menutheme.wma"
  MissionMusic = 1,  // loaded at each mission start from the map's music name
  CreditsTheme = 2,  // "music\creditstheme.wma": the credits and the pause menu
  MissionEnd = 3,    // "music\missionend.wma": the end-of-mission screens
  BattleTheme = 5,   // "music\battletheme.wma": the boss fight
};
}  // namespace MusicItem

namespace SoundItem {
enum TSoundItem : std::uint8_t {
  Shot = 0,            // "sound\laser.wav", replaced at each mission start by the weapon's sound
  Unloaded = 1,        // never loaded
  LoadingJingle = 2,   // "sound\load.wma"
  Velmuk = 3,          // "sound\velmuk.wav": the logo screen
  Powerup = 4,         // "sound\powerup.wav": a powerup picked up
  Explosion0 = 5,      // "sound\exp0.wav" .. "sound\exp3.wav": explosions (5 also the high-score
  Explosion1 = 6,      //   submit button)
  Explosion2 = 7,
  Explosion3 = 8,
  ExitSound = 9,       // "sound\exit.wav": the logo screen
  EndMission = 10,     // "sound\endmis.wav": the logo screen, the boss's arrival, the mission's end
  Alarm = 11,          // "sound\alarm.wav": low life; the main menu's exit item
  RamHit = 12,         // "sound\exphit.wav": ramming an enemy
  Hit1 = 13,           // "sound\hit.wav" .. "sound\hit4.wav": bullet hits
  Hit2 = 14,
  Hit3 = 15,
  Hit4 = 16,
  OptionClick = 17,    // "sound\click1.wav": a settings option changed
  Back = 18,           // "sound\flash.wav": back buttons
  Confirm = 19,        // "sound\click3.wav": confirm buttons
  Click = 20,          // "sound\click2.wav": a menu item hovered, a key typed
  HomingRocket = 21,   // "sound\rocket1.wav"
  Rocket = 22,         // "sound\rocket2.wav"
  SpecialBegin = 23,   // "sound\inv_bgn.wav": a ship special starts
  SpecialEnd = 24,     // "sound\inv_end.wav": a ship special ends
  EnemyShot = 25,      // "sound\enemyshoot.wav"
  PlayerHit = 26,      // "sound\playerhit.wav": the player's ship hit
  Cannon = 27,         // "sound\cannon.wav": a turret shot
};
}  // namespace SoundItem
