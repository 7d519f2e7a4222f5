/*
 * Gives each map test a private program folder. SetUp links the generated data set into a fresh
 * temporary folder, points the game at it and starts the game, skipping the test when the data set
 * is absent. WriteMap builds a map folder under models/ from a TMap: it links the donor map's
 * ground pictures and model files, writes lista.dat and ships.dat as text, and writes map.dat as
 * the binary record from EncodeMap. LoadWholeMap then runs the loaders on a folder name.
 */
#include "MapFixture.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "Paths.h"
#include "RecordFields.h"
#include "uMapCreate.h"
#include "uMenu.h"

namespace fs = std::filesystem;

namespace {

// The data set map whose scenery model and ground pictures fixture maps borrow.
constexpr char kDonorMap[] = "desert";
// Every listed model except flaga.tvm becomes a link to this one model file of the donor map.
constexpr char kDonorModel[] = "rock.tvm";

void WriteBytes(const std::string& path, const void* data, std::size_t size) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::vector<std::uint8_t> EncodeMap(const mapfixture::TMap& map) {
  // Zero-filled: 56 header bytes, then 96-byte object records, and 56 + 96 × 1000 = 96056, so at
  // most 1000 objects fit; any object not written keeps a used flag of 0.
  std::vector<std::uint8_t> b(96056, 0);
  b[0] = map.space ? 1 : 0;
  b[1] = static_cast<std::uint8_t>(map.music.size());
  std::memcpy(&b[2], map.music.data(), std::min<std::size_t>(map.music.size(), 42));
  for (std::size_t i = 0; i < map.objects.size(); ++i) {
    const mapfixture::TObject& o = map.objects[i];
    // Object index 1 starts at 56 + 96 = 152: its type is at 184, its used flag at 188, and the
    // seven doubles fill 192 to 247.
    std::uint8_t* p = &b[56 + 96 * i];
    rt::PutInt32(p + 32, o.type);
    p[36] = o.used ? 1 : 0;
    const double fields[] = {o.scale, o.x, o.y, o.z, o.rotX, o.rotY, o.rotZ};
    for (int f = 0; f < 7; ++f) rt::PutFloat64(p + 40 + 8 * f, fields[f]);
  }
  // A smaller mapFileSize cuts off the tail of the record; a larger one adds trailing zeros.
  b.resize(map.mapFileSize, 0);
  return b;
}

}  // namespace

std::string MapLoadTest::DataSet() {
  const std::string data = std::string(SKV_GAME_DIR) + "/";
  if (!fs::exists(rt::ResolvePath(data, "models\\desert\\map.dat")) ||
      !fs::exists(rt::ResolvePath(data, "sound\\load.wma")))
    return "";
  return data;
}

void MapLoadTest::SetUp() {
  GameTest::SetUp();
  const std::string data = DataSet();
  if (data.empty()) GTEST_SKIP() << "the build has not generated the data set in " << SKV_GAME_DIR;

  // The process id and a per-process run counter give each test its own folder, and remove_all
  // clears anything left under that name.
  static int runs = 0;
  const std::string folder = (fs::temp_directory_path() / ("skv_mapload_" + std::to_string(getpid()) + "_" +
                                                          std::to_string(++runs)))
                                 .string() +
                             "/";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // Folders to which tests add files of their own are real folders of links; the rest are
  // links, so that nothing a test writes reaches the data set.
  for (const auto& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    if (name == "debugfile.txt") continue;
    if (name == "models" || name == "data") {
      fs::create_directories(folder + name);
      for (const auto& inner : fs::directory_iterator(entry.path()))
        fs::create_symlink(inner.path(), folder + name + "/" + inner.path().filename().string());
    } else {
      fs::create_symlink(entry.path(), folder + name);
    }
  }
  UseFolder(folder);

  CreateGame();
  // The streamed text is built only when the assertion fails, so boxes[0] is read only when a box
  // exists.
  ASSERT_TRUE(boxes.empty()) << boxes[0].text;
  FinishIntro();
}

void MapLoadTest::WriteFile(const std::string& relPath, const std::string& content) {
  WriteBytes(Folder() + relPath, content.data(), content.size());
}

void MapLoadTest::WriteMap(const mapfixture::TMap& map) {
  const std::string dir = Folder() + "models/" + map.folder + "/";
  fs::remove_all(dir);
  fs::create_directories(dir + "obiekty");
  const std::string donor = DataSet() + "models/" + kDonorMap + "/";
  // Ground pictures are linked from the data set itself, not from the program folder.
  fs::create_symlink(donor + "ground", dir + "ground");

  std::string lista = map.modelCountLine.value_or(std::to_string(map.models.size())) + "\r\n";
  for (const std::string& name : map.models) {
    lista += name + "\r\n";
    const bool turret = name == "flaga.tvm";
    // The loader keeps the first 30 characters of a name.
    const std::string file = turret ? "!cannon.tvm" : name.substr(0, 30);
    // Empty names and names with a slash or backslash get no link, so nothing exists under them; a
    // name whose file already exists, such as two names sharing their first 30 characters, is
    // linked once.
    if (file.empty() || file.find_first_of("/\\") != std::string::npos || fs::exists(dir + "obiekty/" + file))
      continue;
    fs::create_symlink(donor + "obiekty/" + (turret ? "!cannon.tvm" : kDonorModel), dir + "obiekty/" + file);
  }
  WriteBytes(dir + "obiekty/lista.dat", lista.data(), lista.size());

  const std::vector<std::uint8_t> record = EncodeMap(map);
  WriteBytes(dir + "map.dat", record.data(), record.size());

  std::string ships = "Enemy types\r\n" + map.typeCountLine + "\r\n";
  for (const std::string& type : map.types) ships += type + "\r\n";
  WriteBytes(dir + "ships.dat", ships.data(), ships.size());
}

void MapLoadTest::LoadWholeMap(const std::string& folder) {
  MissionRecord.MapFolder = folder;
  LoadMap();
  BuildLandscape();
}
