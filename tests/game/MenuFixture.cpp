// The menu scene's files in the game's test data set: the background, the pilot figure of
// every ship type, the ships with their skins, the carousel, the scene's pictures, the credits
// strip and the 22 help pages.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "../engine3d/GltfFixtures.h"
#include "GameFixture.h"

namespace gamefixture {

namespace fs = std::filesystem;

namespace {

// The parent folders are made first so that nested paths such as models/ship3/ can be written; a
// failed write throws, which stops the data set build instead of leaving a model out.
void WriteModel(const tinygltf::Model& model, const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  if (!fixtures::Write(model, path)) throw std::runtime_error("cannot write fixture " + path);
}

// A cube of edge `size` (the unit cube's positions scaled).
tinygltf::Model Cube(float size, const std::vector<double>& colour) {
  // Scales the POSITION accessor's floats in place, relying on them starting at the buffer view's
  // offset in the first buffer, three per vertex; with size 60 a coordinate of 0.5 becomes 30.
  tinygltf::Model m = fixtures::CubeModel(colour);
  tinygltf::Accessor& acc = m.accessors[static_cast<std::size_t>(m.meshes[0].primitives[0].attributes["POSITION"])];
  const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(acc.bufferView)];
  auto* p = reinterpret_cast<float*>(m.buffers[0].data.data() + view.byteOffset);
  for (std::size_t i = 0; i < acc.count * 3; ++i) p[i] *= size;
  // The accessor's bounds are scaled as well so that they still match the scaled positions.
  for (auto& v : acc.minValues) v *= size;
  for (auto& v : acc.maxValues) v *= size;
  return m;
}

// Binary mode keeps the "\r\n" line ends exactly as given, and trunc replaces a file left by an
// earlier build; the stream is checked after the write, so a failed open or write throws.
void WriteText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
  if (!f) throw std::runtime_error("cannot write fixture " + path);
}

}  // namespace

void WriteMenuSceneFiles(const std::string& folder) {
  // The background cube takes kMenuBackground in the 0..1 range the model colour uses, for example
  // green 170 / 255 = 0.667.
  WriteModel(Cube(60, {kMenuBackground.r / 255.0, kMenuBackground.g / 255.0, kMenuBackground.b / 255.0, 1}), folder + "models/mainmenu/mainmenu.tvm");
  // Each of the ship types 1 to 5 gets a pilot animation, its own folder with a fighter model, and
  // five skins 0.dds to 4.dds in two greys.
  for (int t = 1; t <= 5; ++t) {
    WriteModel(fixtures::ArmModel(), folder + "models/mainmenu/Spawacz_anim" + std::to_string(t) + ".tva");
    const std::string ship = folder + "models/ship" + std::to_string(t) + "/";
    WriteModel(Cube(20, {0.8, 0.8, 0.8, 1}), ship + "fighter.tvm");
    for (int k = 0; k < 5; ++k) WriteDds(ship + std::to_string(k) + ".dds", 4, 4, {150, 150, 150, 255}, {90, 90, 90, 255});
  }
  WriteModel(Cube(10, {0.5, 0.5, 0.9, 1}), folder + "models/selection/selection.tvm");

  WriteDds(folder + "graphics/selection_panel.dds", 4, 4, {60, 60, 90, 255}, {60, 60, 90, 255});
  WriteDds(folder + "graphics/night.dds", 4, 4, kNightSky, kNightSky);
  WriteDds(folder + "graphics/crlogo.dds", 4, 4, {200, 200, 60, 255}, {200, 200, 60, 255});
  WriteDds(folder + "graphics/crlogo2.dds", 4, 4, {60, 200, 200, 255}, {60, 200, 200, 255});
  WriteBmp(folder + "graphics/t1280.bmp", 8, 8, {40, 40, 40, 255});
  WriteBmp(folder + "graphics/cr_english.bmp", 8, 32, {220, 220, 220, 255});

  // Missions 1 and 2: title, eight briefing lines, wave minutes, kill percentage, map folder.
  for (int n = 1; n <= 22; ++n) {
    // Each mission file has bracketed sections with "\r\n" line ends; for n = 1 the minutes are 3,
    // the percentage 61 and the map "map1".
    std::string mission = "[title]\r\nMission title " + std::to_string(n) + "\r\n";
    for (int k = 1; k <= 8; ++k)
      mission += "[line " + std::to_string(k) + "]\r\nBriefing " + std::to_string(n) + "." + std::to_string(k) + "\r\n";
    mission += "[minutes]\r\n" + std::to_string(2 + n) + "\r\n[percent]\r\n" + std::to_string(60 + n) +
               "\r\n[map]\r\nmap" + std::to_string(n) + "\r\n";
    WriteText(folder + "lang/english_m" + std::to_string(n) + ".dat", mission);
  }
  // The shop's 19 entries: a label, the name "Good e" and three lines "Good e line k".
  std::string shop = "SHOP\r\n";
  for (int e = 1; e <= 19; ++e) {
    shop += "[" + std::to_string(e) + "]\r\nGood " + std::to_string(e) + "\r\n";
    for (int k = 1; k <= 3; ++k) shop += "Good " + std::to_string(e) + " line " + std::to_string(k) + "\r\n";
  }
  WriteText(folder + "lang/english_shop.dat", shop);
  // The shop logo's animation frames are 1.dds to 4.dds, all of one colour.
  for (int f = 1; f <= 4; ++f)
    WriteDds(folder + "graphics/anim01/" + std::to_string(f) + ".dds", 4, 4, kShopLogo, kShopLogo);

  // Each help page has a title, a subtitle and seven text lines, with an 8 x 4 picture of the same
  // number in graphics/help/.
  for (int n = 1; n <= 22; ++n) {
    std::string page = "[title]\r\nHelp title " + std::to_string(n) + "\r\n[subtitle]\r\nHelp subtitle\r\n[text]\r\n";
    for (int i = 1; i <= 7; ++i) page += "Line " + std::to_string(i) + "\r\n";
    WriteText(folder + "lang/english_h" + std::to_string(n) + ".dat", page);
    WriteBmp(folder + "graphics/help/" + std::to_string(n) + ".bmp", 8, 4, {30, 120, 30, 255});
  }
}

}  // namespace gamefixture
