#pragma once
// The binary map record models\<map>\map.dat (96056 bytes, little-endian) as the data set
// writes it, the enemy type files and the enemy types of each map.
#include <cstdint>
#include <string>
#include <vector>

namespace datagen::media {

struct MapRecord {
  static constexpr size_t kSize = 96056;
  static constexpr size_t kObjects = 1000;
  struct Object {
    std::int32_t type = 0;  // 1-based line of lista.dat
    bool used = false;
    double scale = 1.0, x = 0, y = 0, z = 0, rotX = 0, rotY = 0, rotZ = 0;
  };
  bool space = false;
  std::string music;  // at most 42 characters
  std::int32_t objectTypeCount = 0;
  std::vector<Object> objects;  // at most 1000

  std::vector<std::uint8_t> Encode() const;
};

// The 18-line enemy type file of alien ship m (1..14), CR LF line ends.
std::string EnemyTypeFile(int m);
// The enemy type names that mission index i (0-based) lists in its ships.dat.
std::vector<std::string> MapEnemyTypes(int mission);

}  // namespace datagen::media
