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

void WriteModel(const tinygltf::Model& model, const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  if (!fixtures::Write(model, path)) throw std::runtime_error("cannot write fixture " + path);
}

// A cube of edge `size` (the unit cube's positions scaled).
tinygltf::Model Cube(float size, const std::vector<double>& colour) {
  tinygltf::Model m = fixtures::CubeModel(colour);
  tinygltf::Accessor& acc = m.accessors[static_cast<std::size_t>(m.meshes[0].primitives[0].attributes["POSITION"])];
  const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(acc.bufferView)];
  auto* p = reinterpret_cast<float*>(m.buffers[0].data.data() + view.byteOffset);
  for (std::size_t i = 0; i < acc.count * 3; ++i) p[i] *= size;
  for (auto& v : acc.minValues) v *= size;
  for (auto& v : acc.maxValues) v *= size;
  return m;
}

void WriteText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
  if (!f) throw std::runtime_error("cannot write fixture " + path);
}

}  // namespace

void WriteMenuSceneFiles(const std::string& folder) {
  WriteModel(Cube(60, {kMenuBackground.r / 255.0, kMenuBackground.g / 255.0, kMenuBackground.b / 255.0, 1}), folder + "models/mainmenu/mainmenu.tvm");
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

  for (int n = 1; n <= 22; ++n) {
    std::string page = "[title]\r\nHelp title " + std::to_string(n) + "\r\n[subtitle]\r\nHelp subtitle\r\n[text]\r\n";
    for (int i = 1; i <= 7; ++i) page += "Line " + std::to_string(i) + "\r\n";
    WriteText(folder + "lang/english_h" + std::to_string(n) + ".dat", page);
    WriteBmp(folder + "graphics/help/" + std::to_string(n) + ".bmp", 8, 4, {30, 120, 30, 255});
  }
}

}  // namespace gamefixture
