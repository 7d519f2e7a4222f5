#pragma once
// The map, ship and enemy loaders run on the real engine (null renderer) over the data set
// that the build generates: a program folder of links to it, in which a test may add small
// map folders of its own under models\ to show a case the data set's maps do not have.
#include <optional>
#include <string>
#include <vector>

#include "GameHarness.h"

namespace mapfixture {

// One placed object of a fixture map.
struct TObject {
  std::int32_t type = 1;
  bool used = true;
  double scale = 1, x = 0, y = 0, z = 0, rotX = 0, rotY = 0, rotZ = 0;
};

// A map folder models\<folder>\ written by a test. Every model name listed in lista.dat gets
// a model file (a scenery model of the data set); "flaga.tvm" gets the turret "!cannon.tvm".
// The ground pictures are the first data set map's.
struct TMap {
  std::string folder = "fixture";
  bool space = false;
  std::string music = "desertwind.wma";
  std::vector<std::string> models{"rock.tvm"};
  std::optional<std::string> modelCountLine;  // line 1 of lista.dat; default: the number of models
  std::vector<TObject> objects;
  std::string typeCountLine = "1";            // line 2 of ships.dat
  std::vector<std::string> types{"alienship1"};
  std::size_t mapFileSize = 96056;            // bytes of map.dat written
};

}  // namespace mapfixture

class MapLoadTest : public GameTest {
protected:
  // Links the generated data set into a program folder of its own, starts the game and sets
  // the engine up (the game is then on the logo screen).
  void SetUp() override;

  // The data set's folder; empty when the build has not generated it.
  static std::string DataSet();
  void WriteMap(const mapfixture::TMap& map);
  // Writes a text file under the program folder (a relative path with '/').
  void WriteFile(const std::string& relPath, const std::string& content);
  // The map of MissionRecord.MapFolder = `folder`: LoadMap, then BuildLandscape.
  void LoadWholeMap(const std::string& folder);
};
