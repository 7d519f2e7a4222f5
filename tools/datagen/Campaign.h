#pragma once
// The campaign as the data set delivers it: how many missions, and for each mission the map
// folder under models\ (named by the mission text file's last value line), the mission music in
// music\ (named by the map record), whether the map is in space, and who the boss is (the boss
// model is models\bosses\boss<n> for mission n). Texts, pictures, maps and models all read this
// one table, so the names always agree.
#include <array>

namespace datagen::campaign {

struct Mission {
  const char* MapFolder;  // lower-case folder under models\ (also the key of the setting)
  const char* Music;      // file name in music\, at most 42 characters
  bool Space;             // a space map: no ground, no height map
  const char* Place;      // English name of the place (titles and pictures)
  const char* PlacePl;    // the same in Polish (UTF-8 here; written as Windows-1250)
  const char* Boss;       // English name of the boss
  const char* BossPl;     // the same in Polish
  int WaveMinutes;        // minutes of enemy waves before the boss
  int RequiredPercent;    // share of enemies that must be destroyed
};

inline constexpr int kMissionCount = 8;

inline constexpr std::array<Mission, kMissionCount> kMissions{{
    {"desert", "desertwind.wma", false, "Ash Desert", "Popielna Pustynia", "Sand Crawler", "Piaskowy Pełzacz", 2, 50},
    {"canyon", "redcanyon.wma", false, "Red Canyon", "Czerwony Kanion", "Canyon Warden", "Strażnik Kanionu", 2, 55},
    {"glacier", "frozenfront.wma", false, "Glacier Front", "Lodowy Front", "Frost Maw", "Mroźna Paszcza", 3, 55},
    {"orbit", "orbitalsiege.wma", true, "High Orbit", "Wysoka Orbita", "Orbital Fortress", "Orbitalna Forteca", 3, 60},
    {"jungle", "greenhell.wma", false, "Swamp Jungle", "Bagienna Dżungla", "Hive Mother", "Matka Roju", 3, 60},
    {"volcano", "magmarun.wma", false, "Magma Fields", "Pola Magmy", "Magma Titan", "Tytan Magmy", 4, 65},
    {"asteroids", "rockstorm.wma", true, "Asteroid Belt", "Pas Asteroid", "Rock Eater", "Pożeracz Skał", 4, 65},
    {"hive", "finalhive.wma", false, "Alien Hive", "Gniazdo Obcych", "Skarvelin Overmind", "Nadumysł Skarvelinu", 5, 70},
}};

}  // namespace datagen::campaign
