// A small 3D scene drawn by the GL renderer on SDL's offscreen driver, compared with the
// reference picture kept in golden/: terrain, sky box, fog, a lit mesh, particles, glow.
// SKV_UPDATE_GOLDEN=1 writes the picture drawn as the new reference.
#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "EngineFixture.h"
#include "GltfFixtures.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

namespace {

constexpr int kWidth = 256, kHeight = 192;

// A picture made by a function of the pixel, saved as a 24-bit BMP.
template <class F>
std::string Picture(const std::filesystem::path& dir, const std::string& name, int w, int h, F colour) {
  std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::array<int, 3> c = colour(x, y);
      for (int k = 0; k < 3; ++k) rgb[(static_cast<size_t>(y) * w + x) * 3 + k] = static_cast<std::uint8_t>(c[k]);
    }
  const std::string file = (dir / name).string();
  stbi_write_bmp(file.c_str(), w, h, 3, rgb.data());
  return file;
}

class GoldenSceneTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("engine3d golden", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    tvtest::UseRenderer(tvcore::RendererKind::GL);
    tvtest::SetFixedFrameTime(40.0f);
    tvtest::ResetInput();
    engine = CoTVEngine();
    engine->InitDisplay(kWidth, kHeight, 32, -1, -1, 4, 0.0f, window);
    dir = std::filesystem::temp_directory_path() / ("skv_engine3d_golden_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    engine.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    std::filesystem::remove_all(dir);
    tvtest::UseRenderer(tvcore::RendererKind::Default);
    tvtest::SetFixedFrameTime(-1);
  }
  SDL_Window* window = nullptr;
  std::shared_ptr<ITVEngine> engine;
  std::filesystem::path dir;
};

}  // namespace

TEST_F(GoldenSceneTest, TerrainSkyFogLitMeshParticlesAndGlow) {
  auto textures = CoTVTextureFactory();
  auto globals = CoTVGlobals();
  auto scene = CoTVScene();
  auto atmosphere = CoTVAtmosphere();
  auto lights = CoTVLightEngine();
  auto materials = CoTVMaterialFactory();
  auto glow = CoTVGraphicEffect();

  // Pictures: a checked ground, six sky faces, a soft round particle, a hill height map.
  const std::string ground = Picture(dir, "ground.bmp", 32, 32, [](int x, int y) {
    return ((x / 8 + y / 8) % 2) ? std::array<int, 3>{70, 120, 40} : std::array<int, 3>{110, 90, 50};
  });
  const char* faces[] = {"front", "back", "left", "right", "top", "bottom"};
  int sky[6];
  for (int f = 0; f < 6; ++f) {
    const std::string file = Picture(dir, std::string(faces[f]) + ".bmp", 16, 16, [f](int, int y) {
      return std::array<int, 3>{40 + 20 * f, 90 + 8 * y, 200 - 10 * f};
    });
    sky[f] = textures->LoadTexture(file, faces[f], -1, -1, 0, -1);
  }
  const std::string spark = Picture(dir, "spark.bmp", 16, 16, [](int x, int y) {
    const float d = std::hypot(x - 7.5f, y - 7.5f) / 8.0f;
    const int v = static_cast<int>(255 * std::max(0.0f, 1.0f - d));
    return std::array<int, 3>{v, v * 3 / 4, v / 3};
  });
  textures->LoadTexture(ground, "ground_test", -1, -1, 0, -1);
  textures->LoadTexture(spark, "spark", -1, -1, 0xFF000000, -1);
  const std::string heightMap = Picture(dir, "heightmap.bmp", 8, 8, [](int x, int y) {
    const int v = std::max(0, 120 - 30 * (std::abs(x - 5) + std::abs(y - 3)));
    return std::array<int, 3>{v, v, v};
  });
  ASSERT_TRUE(fixtures::Write(fixtures::CubeModel({0.9, 0.3, 0.2, 1}), (dir / "crate.tvm").string()));

  scene->SetViewFrustum(45, 2000);
  scene->SetSceneColour(globals->MakeColour(0.3f, 0.3f, 0.3f, 1), -1);
  scene->SetBackgroundColour(0, 0, 0, 1);
  scene->SetCamera(-160, 70, -20, 0, 10, 0);
  atmosphere->SetFogColour(0.35f, 0.35f, 0.45f);
  atmosphere->SetFogMode(3, 1);
  atmosphere->SetFogRange(150, 900, 0);
  atmosphere->EnableFog(-1);
  atmosphere->SetSkyBoxTextures(sky[0], sky[1], sky[2], sky[3], sky[4], sky[5]);
  atmosphere->SetSkyBoxScale(4, 4, 4);
  atmosphere->EnableSkyBox(-1);
  lights->CreateDirectionalLight(globals->MakeVector(0.2f, -1, 0.5f), 0.9f, 0.9f, 0.9f, "mainlight", 1.0f);
  materials->CreateMaterial(0, 0, 0, 1, 1, 1, "std");
  const int std = globals->GetMaterial("std");
  materials->SetMaterialColourB(std, 0.3f, 0.3f, 0.3f, 1);
  materials->SetMaterialColourC(std, 1, 1, 1, 1);
  materials->SetMaterialColourD(std, 0, 0, 0, 1);
  materials->SetMaterialColourA(std, 1, 1, 1, 1);

  auto land = scene->CreateLandscape("name");
  land->GenerateTerrain(heightMap, 4, 2, 2, 0, 0, 0, -1);
  land->SetTexture(globals->GetTexture("ground_test"), -1);
  land->SetTextureScale(4, 4, -1);
  land->SetScale(2, 1, 2);
  land->SetMaterial(std, -1);
  land->SetPosition(-300, -60, -512);

  auto crate = scene->CreateMesh("crate");
  crate->LoadModel((dir / "crate.tvm").string(), -1, -1);
  crate->SetMaterial(std, -1);
  crate->SetLightingMode(2, -1, -1);
  crate->SetScale(40, 40, 40);
  crate->SetPosition(0, 20, 0);
  crate->SetRotation(0, 30, 0);

  auto shot = scene->CreateMesh("shot");
  shot->CreateBox(60, 4, 4, 0);
  shot->SetLightingMode(0, -1, -1);
  shot->SetColour(globals->MakeColour(0.3f, 1, 0.4f, 1), -1);
  shot->SetPosition(-40, 60, -50);
  shot->Enable(0);  // drawn only into the glow surface, by hand

  auto psys = scene->CreateParticleSystem("psys");
  const int e = psys->CreateEmitter(0, 100);
  psys->SetEmitterRates(e, 60, 1.0f);
  psys->SetEmitterPower(e, 4);
  psys->SetEmitterVector(e, globals->MakeEmitterVector(2, 2, 2));
  psys->SetEmitterDirection(e, -1, globals->MakeVector(0, 1, 0), globals->MakeVector(0.4f, 0, 0.4f));
  psys->SetEmitterColour(e, globals->MakeColourRecord(1, 0.7f, 0.3f, 1));
  psys->SetEmitterTexture(e, globals->GetTexture("spark"), 10, -1, globals->MakeVector(4, 4, 4));
  psys->SetEmitterPosition(e, globals->MakeVector(-30, 45, 40));

  auto surface = scene->CreateRenderSurface(1024, 1024, -1, 0);
  glow->SetGlowSurface(surface);
  glow->SetGlowParams(globals->MakeColourRecord(1, 1, 1, 1), 1.4f, 0.8f);

  for (int frame = 0; frame < 12; ++frame) {
    psys->UpdateParticles();
    surface->BeginSurface(0);
    shot->Enable(-1);
    shot->Render();
    shot->Enable(0);
    psys->RenderParticles();
    surface->EndSurface();
    glow->UpdateGlow();
    engine->ClearFrame(0);
    atmosphere->RenderSky();
    land->Render();
    scene->RenderScene(-1);
    psys->RenderParticles();
    glow->DrawGlow();
    engine->PresentFrame();
  }

  std::vector<std::uint8_t> got;
  int w = 0, h = 0;
  ASSERT_TRUE(tvtest::ReadPixels(got, w, h));
  ASSERT_EQ(w, kWidth);
  ASSERT_EQ(h, kHeight);
  const std::string reference = std::string(SKV_SOURCE_DIR) + "/tests/engine3d/golden/scene.png";
  const char* update = std::getenv("SKV_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(stbi_write_png(reference.c_str(), w, h, 4, got.data(), w * 4));
    GTEST_SKIP() << "reference written to " << reference;
  }
  int rw = 0, rh = 0, rc = 0;
  std::uint8_t* ref = stbi_load(reference.c_str(), &rw, &rh, &rc, 4);
  if (!ref) {
    const std::string drawn = (std::filesystem::temp_directory_path() / "engine3d_scene_drawn.png").string();
    stbi_write_png(drawn.c_str(), w, h, 4, got.data(), w * 4);
    FAIL() << "no reference picture " << reference << "; the picture drawn is in " << drawn;
  }
  ASSERT_EQ(rw, w);
  ASSERT_EQ(rh, h);
  // Tolerance: small per-channel differences anywhere, larger ones on a few pixels (edges
  // may fall differently on another rasteriser build).
  int far = 0;
  long long total = 0;
  for (size_t i = 0; i < got.size(); i += 4)
    for (int k = 0; k < 3; ++k) {
      const int d = std::abs(int(got[i + k]) - int(ref[i + k]));
      total += d;
      if (d > 24) ++far;
    }
  stbi_image_free(ref);
  const double mean = static_cast<double>(total) / (static_cast<double>(w) * h * 3);
  EXPECT_LT(mean, 2.0) << "mean channel difference";
  EXPECT_LT(far, w * h * 3 / 100) << "channels differing by more than 24";
  if (HasFailure()) {
    const std::string drawn = (std::filesystem::temp_directory_path() / "engine3d_scene_drawn.png").string();
    stbi_write_png(drawn.c_str(), w, h, 4, got.data(), w * 4);
    ADD_FAILURE() << "the picture drawn is in " << drawn;
  }
}
