/*
 * Builds the game-relative paths of every generated mesh, animated actor and picture, mostly from
 * fixed naming patterns and the campaign mission table. Mesh paths also depend on generated data:
 * each mission's obiekty\lista.dat is read from the game folder to add its scenery models, so
 * MeshPaths reflects what the generator actually wrote.
 */
#include "MediaPaths.h"

#include <fstream>

#include "Campaign.h"
#include "Generation.h"

namespace media_test {

using datagen::campaign::kMissionCount;
using datagen::campaign::kMissions;

// Strips a trailing carriage return from each line; a file that cannot be opened yields no lines,
// so its mission adds no scenery.
std::vector<std::string> Lines(const std::string& gamePath) {
  std::ifstream in(datagen_test::Resolve(SKV_GAME_DIR, gamePath), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

std::vector<std::string> MeshPaths() {
  std::vector<std::string> p;
  for (int t = 1; t <= 5; ++t) p.push_back("models\\ship" + std::to_string(t) + "\\fighter.tvm");
  for (int m = 1; m <= 14; ++m) {
    p.push_back("models\\alienship" + std::to_string(m) + "\\shot1.tvm");
    p.push_back("models\\alienship" + std::to_string(m) + "\\alienship" + std::to_string(m) + ".tvm");
  }
  for (int n = 1; n <= kMissionCount; ++n) p.push_back("models\\bosses\\boss" + std::to_string(n) + ".tvM");
  for (const char* w : {"laser", "plasma", "gauss", "machinegun"})
    for (int l = 1; l <= 4; ++l) p.push_back(std::string("models\\guns\\") + w + "lv" + std::to_string(l) + ".tvm");
  p.push_back("models\\guns\\rakieta.tvm");
  p.push_back("models\\powerups\\shield.tvm");
  p.push_back("models\\mainmenu\\mainmenu.tvm");
  p.push_back("models\\selection\\selection.tvm");
  for (const auto& ms : kMissions) {
    const std::string dir = std::string("models\\") + ms.MapFolder + "\\obiekty\\";
    const auto lista = Lines(dir + "lista.dat");
    // The first line holds the entry count; the loop also stops at the end of the file if the
    // count claims more lines than exist.
    const int n = lista.empty() ? 0 : std::stoi(lista[0]);
    for (int i = 1; i <= n && i < static_cast<int>(lista.size()); ++i)
      p.push_back(dir + (lista[i] == "flaga.tvm" ? std::string("!cannon.tvm") : lista[i].substr(0, 30)));
  }
  return p;
}

std::vector<std::string> ActorPaths() {
  std::vector<std::string> p;
  for (int k = 1; k <= 3; ++k) p.push_back("models\\powerups\\powerup" + std::to_string(k) + ".tva");
  for (int t = 1; t <= 5; ++t) p.push_back("models\\mainmenu\\Spawacz_anim" + std::to_string(t) + ".tva");
  for (int n = 1; n <= kMissionCount; ++n) p.push_back("models\\bosses\\boss" + std::to_string(n) + ".tva");
  return p;
}

std::vector<std::string> PicturePaths() {
  std::vector<std::string> p;
  for (int t = 1; t <= 5; ++t)
    for (int k = 0; k <= 4; ++k) p.push_back("models\\ship" + std::to_string(t) + "\\" + std::to_string(k) + ".dds");
  for (int k = 1; k <= 5; ++k) p.push_back("models\\powerups\\shield0" + std::to_string(k) + ".dds");
  for (const char* f : {"smoke", "fire", "tribal", "eng", "star", "ring", "night", "crlogo", "crlogo2"})
    p.push_back(std::string("graphics\\") + f + ".dds");
  for (int m = 1; m <= 14; ++m) p.push_back("models\\alienship" + std::to_string(m) + "\\shot1.bmp");
  for (const auto& ms : kMissions) {
    const std::string dir = std::string("models\\") + ms.MapFolder + "\\ground\\";
    p.push_back(dir + "ground.dds");
    // Only ground maps (Space false) have a height map; every map has the ground texture and the
    // five sky faces.
    if (!ms.Space) p.push_back(dir + "heightmap.jpg");
    for (const char* f : {"front", "left", "right", "back", "top"}) p.push_back(dir + f + ".bmp");
  }
  return p;
}

}  // namespace media_test
