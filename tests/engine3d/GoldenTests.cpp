// A small 3D scene drawn by the GL renderer on SDL's offscreen driver, compared with the
// reference picture kept in golden/: terrain, sky box, fog, a lit mesh, particles, glow.
// SKV_UPDATE_GOLDEN=1 writes the picture drawn as the new reference. Smaller scenes show, in
// their pixels and in what the pass timer counted, how the renderer draws each part: what it
// leaves out, what it shades at a lower resolution, what it draws in one pass.
#include <SDL2/SDL.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "GltfFixtures.h"
#include "renderer/gl/GLProgram.h"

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
    tvtest::SetPassTimings(false);
  }
  // The scene on a black background, the eye at the origin looking along +z.
  static std::shared_ptr<ITVScene> SceneLookingAlongZ() {
    auto scene = CoTVScene();
    scene->SetViewFrustum(45, 4000);
    scene->SetBackgroundColour(0, 0, 0, 1);
    scene->SetCamera(0, 0, 0, 0, 0, 100);
    return scene;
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

namespace {

// The colour at a layout pixel of the last frame (rows top down).
std::array<int, 3> PixelAt(int x, int y) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!tvtest::ReadPixels(rgba, w, h) || x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
  const size_t i = (static_cast<size_t>(y) * w + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

bool Near(const std::array<int, 3>& got, const std::array<int, 3>& want) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(got[k] - want[k]) > 12) return false;
  return true;
}

std::string Show(const std::array<int, 3>& c) {
  return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

}  // namespace

// Loaded models show their outside: the faces turned away from the eye are skipped, so from
// inside a single-sided model nothing of it is seen, while a double-sided one shows its walls.
// A mirroring scale turns the winding round and must not hide the model. The engine's own
// shapes show from both sides (the game puts the camera inside a sphere it makes).
TEST_F(GoldenSceneTest, FacesTurnedAwayAreSkippedUnlessTheMaterialShowsBothSides) {
  auto globals = CoTVGlobals();
  auto scene = SceneLookingAlongZ();
  tinygltf::Model twoSided = fixtures::CubeModel({0.2, 0.9, 0.9, 1});
  twoSided.materials[0].doubleSided = true;
  ASSERT_TRUE(fixtures::Write(twoSided, (dir / "room.tvm").string()));
  ASSERT_TRUE(fixtures::Write(fixtures::CubeModel({0.9, 0.9, 0.2, 1}), (dir / "shut.tvm").string()));
  const std::string shut = (dir / "shut.tvm").string(), room = (dir / "room.tvm").string();
  const std::array<int, 3> red{255, 0, 0}, yellow{230, 230, 51}, cyan{51, 230, 230}, black{0, 0, 0};

  struct Case {
    const char* name;
    std::function<void(ITVMesh&)> make;
    std::array<int, 3> centre;  // expected at the middle of the picture
  };
  const std::vector<Case> cases = {
      {"model seen from outside", [&](ITVMesh& m) { m.LoadModel(shut, -1, -1); m.SetScale(40, 40, 40); m.SetPosition(0, 0, 100); },
       yellow},
      {"mirrored model", [&](ITVMesh& m) { m.LoadModel(shut, -1, -1); m.SetScale(-40, 40, 40); m.SetPosition(0, 0, 100); },
       yellow},
      {"inside a single-sided model", [&](ITVMesh& m) { m.LoadModel(shut, -1, -1); m.SetScale(400, 400, 400); }, black},
      {"inside a double-sided model", [&](ITVMesh& m) { m.LoadModel(room, -1, -1); m.SetScale(400, 400, 400); }, cyan},
      {"engine box seen from outside", [&](ITVMesh& m) { m.CreateBox(40, 40, 40, 0); m.SetPosition(0, 0, 100); m.SetColour(globals->MakeColour(1, 0, 0, 1), -1); },
       red},
      {"inside an engine sphere", [&](ITVMesh& m) { m.CreateSphere(400, 8, 8); m.SetColour(globals->MakeColour(1, 0, 0, 1), -1); },
       red},
  };
  for (const Case& c : cases) {
    scene->ClearSceneA();
    auto mesh = scene->CreateMesh("probe");
    c.make(*mesh);
    mesh->SetLightingMode(0, -1, -1);
    engine->ClearFrame(0);
    scene->RenderScene(-1);
    engine->PresentFrame();
    const auto got = PixelAt(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(Near(got, c.centre)) << c.name << ": " << Show(got) << " where " << Show(c.centre) << " was expected";
  }
}

// Copies of one template drawn in one go keep their own place and colour; a hidden copy
// and one placed behind the eye draw nothing.
TEST_F(GoldenSceneTest, CopiesOfOneModelKeepTheirOwnPlaceAndColour) {
  auto globals = CoTVGlobals();
  auto scene = SceneLookingAlongZ();
  auto templ = scene->CreateMesh("cube");
  templ->CreateBox(30, 30, 30, 0);
  templ->SetLightingMode(0, -1, -1);
  templ->Enable(0);
  const float xs[3] = {-60, 0, 60};
  const TVColour colours[3] = {globals->MakeColour(1, 0, 0, 1), globals->MakeColour(0, 1, 0, 1),
                               globals->MakeColour(0, 0, 1, 1)};
  std::vector<std::shared_ptr<ITVMesh>> copies;
  for (int i = 0; i < 3; ++i) {
    auto c = templ->Duplicate("cube", -1);
    c->Enable(-1);
    c->SetPosition(xs[i], 0, 200);
    c->SetColour(colours[i], -1);
    copies.push_back(c);
  }
  auto hidden = templ->Duplicate("cube", -1);  // stays disabled, over the middle copy
  hidden->SetPosition(0, 0, 120);
  hidden->SetColour(globals->MakeColour(1, 1, 1, 1), -1);
  auto behind = templ->Duplicate("cube", -1);
  behind->Enable(-1);
  behind->SetPosition(0, 0, -200);
  for (int frame = 0; frame < 2; ++frame) {
    engine->ClearFrame(0);
    scene->RenderScene(-1);
    engine->PresentFrame();
  }
  // 60 units across at 200 ahead: a quarter of the half-width of a 45-degree view.
  const int offset = static_cast<int>(std::lround((60.0 / 200.0) * (kHeight / 2.0) / std::tan(22.5 * M_PI / 180.0)));
  EXPECT_TRUE(Near(PixelAt(kWidth / 2 - offset, kHeight / 2), {255, 0, 0})) << Show(PixelAt(kWidth / 2 - offset, kHeight / 2));
  EXPECT_TRUE(Near(PixelAt(kWidth / 2, kHeight / 2), {0, 255, 0})) << Show(PixelAt(kWidth / 2, kHeight / 2));
  EXPECT_TRUE(Near(PixelAt(kWidth / 2 + offset, kHeight / 2), {0, 0, 255})) << Show(PixelAt(kWidth / 2 + offset, kHeight / 2));
  EXPECT_TRUE(Near(PixelAt(kWidth / 2, kHeight / 4), {0, 0, 0})) << Show(PixelAt(kWidth / 2, kHeight / 4));
}

// Frames whose changing vertex data outgrow the renderer's stream buffer many times over
// still draw every piece where it belongs.
TEST_F(GoldenSceneTest, FramesOutgrowingTheStreamBufferDrawEveryPiece) {
  auto globals = CoTVGlobals();
  auto screen = CoTVScreen2DImmediate();
  const TVColour white = globals->MakeColour(1, 1, 1, 1), red = globals->MakeColour(1, 0, 0, 1);
  for (int frame = 0; frame < 3; ++frame) {
    engine->ClearFrame(0);
    screen->Begin2D();
    // 40,000 one-pixel boxes over the top-left corner: one batch of about 7.5 MB of
    // vertices; then a red box in the middle.
    for (int i = 0; i < 40000; ++i) {
      const float x = static_cast<float>(i % 20), y = static_cast<float>((i / 20) % 20);
      screen->DrawFilledBox(x, y, x + 1, y + 1, white);
    }
    screen->DrawFilledBox(100, 80, 156, 112, red);
    screen->End2D();
    engine->PresentFrame();
    EXPECT_TRUE(Near(PixelAt(5, 5), {255, 255, 255})) << frame << ": " << Show(PixelAt(5, 5));
    EXPECT_TRUE(Near(PixelAt(128, 96), {255, 0, 0})) << frame << ": " << Show(PixelAt(128, 96));
    EXPECT_TRUE(Near(PixelAt(60, 60), {0, 0, 0})) << frame << ": " << Show(PixelAt(60, 60));
  }
}

// The scene's texture filter level reaches the 3D textures: nearest keeps the texels' own
// colours, bilinear blends neighbours, and the mipmapped levels still show the picture.
TEST_F(GoldenSceneTest, TextureFilterLevelAppliesToModels) {
  auto globals = CoTVGlobals();
  auto scene = SceneLookingAlongZ();
  auto textures = CoTVTextureFactory();
  const std::string checker = Picture(dir, "checker.bmp", 2, 2, [](int x, int y) {
    const int v = ((x + y) % 2) ? 235 : 20;
    return std::array<int, 3>{v, v, v};
  });
  const int tex = textures->LoadTexture(checker, "checker", -1, -1, 0, -1);
  auto box = scene->CreateMesh("box");
  box->CreateBox(60, 60, 60, 0);
  box->SetPosition(0, 0, 100);
  box->SetLightingMode(0, -1, -1);
  box->SetTexture(tex, -1);
  for (int level = 0; level <= 4; ++level) {
    scene->SetTextureFilter(level);
    engine->ClearFrame(0);
    scene->RenderScene(-1);
    engine->PresentFrame();
    int between = 0, sum = 0, samples = 0;
    for (int x = kWidth / 2 - 30; x <= kWidth / 2 + 30; x += 2) {
      const int v = PixelAt(x, kHeight / 2)[0];
      sum += v;
      ++samples;
      if (v > 40 && v < 215) ++between;
    }
    if (level == 0) {
      EXPECT_EQ(between, 0) << "nearest filtering blends texels";
    } else if (level == 1) {
      EXPECT_GT(between, 5) << "bilinear filtering keeps texels apart";
    }
    EXPECT_GT(sum / samples, 60) << "level " << level << " shows no picture";
  }
}

// The extra pass darkens what receives shadows (the ground always does, a mesh when its
// receive flag is set) where a shadow caster stands between it and the main light.
TEST_F(GoldenSceneTest, ExtraPassDarkensReceiversBehindCasters) {
  auto globals = CoTVGlobals();
  auto scene = CoTVScene();
  auto lights = CoTVLightEngine();
  const std::string flat = Picture(dir, "flat.bmp", 4, 4, [](int, int) { return std::array<int, 3>{0, 0, 0}; });
  scene->SetViewFrustum(45, 4000);
  scene->SetBackgroundColour(0, 0, 0, 1);
  // The eye looks at the ground point under the caster, past the caster's side.
  scene->SetCamera(0, 300, -300, 0, 0, 0);

  struct Case {
    const char* name;
    bool pointLight;
    bool floorIsMesh;    // else a landscape
    bool floorReceives;  // for a mesh floor
    bool casterCasts;
    bool darker;
  };
  const Case cases[] = {
      {"ground under a caster", false, false, false, true, true},
      {"ground under a point light's caster", true, false, false, true, true},
      {"receiving mesh floor", false, true, true, true, true},
      {"mesh floor that does not receive", false, true, false, true, false},
      {"caster that does not cast", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    scene->ClearSceneA();
    scene->ClearSceneD();
    lights->DeleteAllLights();
    if (c.pointLight)
      lights->CreatePointLight(globals->MakeVector(0, 600, 0), 1, 1, 1, 5000, "lamp", 1.0f);
    else
      lights->CreateDirectionalLight(globals->MakeVector(0, -1, 0), 1, 1, 1, "sun", 1.0f);
    std::shared_ptr<ITVMesh> floorMesh;
    std::shared_ptr<ITVLandscape> ground;
    if (c.floorIsMesh) {
      floorMesh = scene->CreateMesh("floor");
      floorMesh->CreateBox(800, 2, 800, 0);
      floorMesh->SetPosition(0, -1, 0);
      floorMesh->SetLightingMode(0, -1, -1);
      floorMesh->SetColour(globals->MakeColour(0.8f, 0.8f, 0.8f, 1), -1);
      floorMesh->SetShadowFlags(0, c.floorReceives ? -1 : 0);
    } else {
      ground = scene->CreateLandscape("ground");
      ground->GenerateTerrain(flat, 4, 1, 1, 0, 0, 0, -1);
      ground->SetScale(4, 1, 4);
      ground->SetPosition(-512, 0, -512);
    }
    auto caster = scene->CreateMesh("caster");
    caster->CreateBox(60, 20, 60, 0);
    caster->SetPosition(0, 100, 0);
    caster->SetLightingMode(0, -1, -1);
    caster->SetShadowFlags(c.casterCasts ? -1 : 0, 0);
    auto draw = [&](bool extra) {
      engine->ClearFrame(0);
      if (ground) ground->Render();
      if (floorMesh) floorMesh->Render();
      caster->Render();
      if (extra) scene->RenderExtraPass();
      engine->PresentFrame();
      return PixelAt(kWidth / 2, kHeight / 2);
    };
    const auto plain = draw(false), shaded = draw(true);
    const int drop = (plain[0] + plain[1] + plain[2]) - (shaded[0] + shaded[1] + shaded[2]);
    ASSERT_GT(plain[0] + plain[1] + plain[2], 150) << c.name << ": the floor is not in view " << Show(plain);
    if (c.darker) {
      EXPECT_GT(drop, 90) << c.name << ": " << Show(plain) << " -> " << Show(shaded);
    } else {
      EXPECT_EQ(drop, 0) << c.name << ": " << Show(plain) << " -> " << Show(shaded);
    }
  }
}

// The sky box lies behind everything: opaque objects cover it, see-through ones show it
// through them, and it fills every pixel that nothing else covers.
TEST_F(GoldenSceneTest, TheSkyShowsBehindOpaqueObjectsAndThroughSeeThroughOnes) {
  auto globals = CoTVGlobals();
  auto textures = CoTVTextureFactory();
  auto atmosphere = CoTVAtmosphere();
  auto scene = SceneLookingAlongZ();
  scene->SetBackgroundColour(1, 0, 0, 1);
  const std::string blueFile = Picture(dir, "blue.bmp", 4, 4, [](int, int) { return std::array<int, 3>{0, 0, 255}; });
  const int blue = textures->LoadTexture(blueFile, "sky_blue", -1, -1, 0, -1);
  atmosphere->SetSkyBoxTextures(blue, blue, blue, blue, blue, blue);
  atmosphere->SetSkyBoxScale(4, 4, 4);
  atmosphere->EnableSkyBox(-1);
  auto solid = scene->CreateMesh("solid");
  solid->CreateBox(40, 40, 40, 0);
  solid->SetLightingMode(0, -1, -1);
  solid->SetColour(globals->MakeColour(0, 1, 0, 1), -1);
  solid->SetPosition(-50, 0, 200);
  auto glass = scene->CreateMesh("glass");
  glass->CreateBox(40, 40, 40, 0);
  glass->SetLightingMode(0, -1, -1);
  glass->SetColour(globals->MakeColour(1, 1, 1, 0.5f), -1);
  glass->SetPosition(50, 0, 200);
  // One by one after the sky, as the mission draws its objects.
  engine->ClearFrame(0);
  atmosphere->RenderSky();
  solid->Render();
  glass->Render();
  engine->PresentFrame();
  const int offset = static_cast<int>(std::lround((50.0 / 180.0) * (kHeight / 2.0) / std::tan(22.5 * M_PI / 180.0)));
  const std::array<int, 3> corner = PixelAt(4, 4), left = PixelAt(kWidth / 2 - offset, kHeight / 2),
                           right = PixelAt(kWidth / 2 + offset, kHeight / 2);
  EXPECT_TRUE(Near(corner, {0, 0, 255})) << Show(corner);
  EXPECT_TRUE(Near(left, {0, 255, 0})) << Show(left);
  // Through both walls of the half see-through box: a quarter of the sky's blue is left.
  EXPECT_TRUE(Near(right, {191, 191, 255})) << Show(right);
}

// The glow spreads around what was drawn into its surface and nowhere else; a frame that
// draws nothing into the surface shows no glow, not the last frame's.
TEST_F(GoldenSceneTest, TheGlowSurroundsWhatTheSurfaceHoldsAndAnEmptySurfaceAddsNone) {
  auto globals = CoTVGlobals();
  auto glow = CoTVGraphicEffect();
  auto scene = SceneLookingAlongZ();
  auto box = scene->CreateMesh("glowing");
  box->CreateBox(20, 20, 20, 0);
  box->SetLightingMode(0, -1, -1);
  box->SetColour(globals->MakeColour(1, 1, 1, 1), -1);
  box->SetPosition(-60, 0, 200);
  box->Enable(0);  // drawn only into the glow surface
  auto surface = scene->CreateRenderSurface(1024, 1024, -1, 0);
  glow->SetGlowSurface(surface);
  glow->SetGlowParams(globals->MakeColourRecord(1, 1, 1, 1), 1.4f, 0.8f);
  auto frame = [&](bool drawBox) {
    surface->BeginSurface(0);
    if (drawBox) {
      box->Enable(-1);
      box->Render();
      box->Enable(0);
    }
    surface->EndSurface();
    glow->UpdateGlow();
    engine->ClearFrame(0);
    scene->RenderScene(-1);
    glow->DrawGlow();
    engine->PresentFrame();
  };
  frame(true);
  const int offset = static_cast<int>(std::lround((60.0 / 200.0) * (kHeight / 2.0) / std::tan(22.5 * M_PI / 180.0)));
  const std::array<int, 3> atBox = PixelAt(kWidth / 2 - offset, kHeight / 2), far = PixelAt(kWidth - 4, 4);
  EXPECT_GT(atBox[0], 40) << Show(atBox);
  EXPECT_TRUE(Near(far, {0, 0, 0})) << Show(far);
  frame(false);
  const std::array<int, 3> after = PixelAt(kWidth / 2 - offset, kHeight / 2);
  EXPECT_TRUE(Near(after, {0, 0, 0})) << Show(after);
}

// Particles that fill the frame many times over are shaded at half the resolution and added
// to the frame: they still add up layer upon layer, and still hide behind what stands in front.
TEST_F(GoldenSceneTest, ParticlesFillingTheFrameAddUpAndHideBehindNearerObjects) {
  auto globals = CoTVGlobals();
  auto textures = CoTVTextureFactory();
  auto scene = SceneLookingAlongZ();
  const std::string whiteFile = Picture(dir, "white.bmp", 4, 4, [](int, int) { return std::array<int, 3>{255, 255, 255}; });
  const int white = textures->LoadTexture(whiteFile, "white_particle", -1, -1, 0, -1);
  auto box = scene->CreateMesh("near");
  box->CreateBox(20, 20, 20, 0);
  box->SetLightingMode(0, -1, -1);
  box->SetColour(globals->MakeColour(1, 0, 0, 1), -1);
  box->SetPosition(0, 0, 150);
  auto psys = scene->CreateParticleSystem("fill");
  const int e = psys->CreateEmitter(0, 100);
  psys->SetEmitterRates(e, 50, 100.0f);  // 2 a frame, fading by a thousandth a frame
  psys->SetEmitterPower(e, 0);
  psys->SetEmitterVector(e, globals->MakeVector(5, 5, 5));
  psys->SetEmitterColour(e, globals->MakeColourRecord(0.02f, 0.02f, 0.02f, 1));
  psys->SetEmitterTexture(e, white, 600, -1, globals->MakeVector(600, 600, 600));
  psys->SetEmitterPosition(e, globals->MakeVector(0, 0, 300));
  for (int frame = 0; frame < 10; ++frame) {
    psys->UpdateParticles();
    engine->ClearFrame(0);
    scene->RenderScene(-1);
    psys->RenderParticles();
    engine->PresentFrame();
  }
  // About twenty layers of 0.02 each: 0.4 of white, over the whole frame but the box.
  const std::array<int, 3> open = PixelAt(30, 30), other = PixelAt(kWidth - 30, kHeight - 30),
                           front = PixelAt(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(open[0], 102, 16) << Show(open);
  EXPECT_NEAR(other[0], open[0], 3) << Show(other);
  EXPECT_TRUE(Near(front, {255, 0, 0})) << Show(front);
}

namespace {

// The last frame as read back (rows top down).
struct Shot {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  std::array<int, 3> At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  template <class F>
  int Count(F pred) const {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) n += pred(At(x, y)) ? 1 : 0;
    return n;
  }
};

Shot TakeShot() {
  Shot s;
  EXPECT_TRUE(tvtest::ReadPixels(s.rgba, s.w, s.h));
  return s;
}

// The largest difference of one colour channel between two pictures of one size.
int MaxDifference(const Shot& a, const Shot& b) {
  if (a.rgba.size() != b.rgba.size()) return 256;
  int most = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i)
    if (i % 4 != 3) most = std::max(most, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
  return most;
}

// Pixels whose channels add up to more than `by` less in `darker` than in `lighter`.
int DarkerPixels(const Shot& lighter, const Shot& darker, int by) {
  int n = 0;
  for (int y = 0; y < lighter.h; ++y)
    for (int x = 0; x < lighter.w; ++x) {
      const auto l = lighter.At(x, y), d = darker.At(x, y);
      n += (l[0] + l[1] + l[2]) - (d[0] + d[1] + d[2]) > by ? 1 : 0;
    }
  return n;
}

bool Red(const std::array<int, 3>& c) { return c[0] > 200 && c[1] < 40 && c[2] < 40; }
bool Green(const std::array<int, 3>& c) { return c[1] > 200 && c[0] < 40 && c[2] < 40; }
bool Blue(const std::array<int, 3>& c) { return c[2] > 200 && c[0] < 40 && c[1] < 40; }

// The named pass of the frames drawn since the pass times were last reset.
tvtest::PassTime PassNamed(const std::string& name) {
  for (const auto& p : tvtest::PassTimes())
    if (p.name == name) return p;
  ADD_FAILURE() << "no pass " << name;
  return {};
}

// What one kind of thing drew in a pass (zeros where it drew nothing).
tvtest::KindTime Drawn(const std::string& pass, const std::string& kind) {
  for (const auto& k : PassNamed(pass).kinds)
    if (k.kind == kind) return k;
  tvtest::KindTime none;
  none.kind = kind;
  return none;
}

// Adds to `psys` an emitter that puts `count` squares of `size` units, all of one colour, at
// `at` on the system's next update, and keeps them there (fading by a 25,000th a frame).
void AddSquares(ITVParticleSystem& psys, ITVGlobals& globals, int texture, int count, float size,
                const TVColourRecord& colour, bool additive, const TVVector& at) {
  const int e = psys.CreateEmitter(0, count);
  psys.SetEmitterRates(e, (static_cast<float>(count) + 0.5f) * 25.0f, 1000.0f);  // all in one 40 ms frame
  psys.SetEmitterPower(e, 0);
  psys.SetEmitterVector(e, globals.MakeVector(0, 0, 0));
  psys.SetEmitterColour(e, colour);
  psys.SetEmitterTexture(e, texture, size, additive ? -1 : 0, globals.MakeVector(size, size, size));
  psys.SetEmitterPosition(e, at);
}

// A white particle picture, loaded.
int WhiteParticle(ITVTextureFactory& textures, const std::filesystem::path& dir) {
  const std::string file = Picture(dir, "white.bmp", 4, 4, [](int, int) { return std::array<int, 3>{255, 255, 255}; });
  return textures.LoadTexture(file, "white_particle", -1, -1, 0, -1);
}

constexpr double kFramePixels = double(kWidth) * kHeight;
// Screen pixels per unit of size at `distance` ahead of the eye (a 45-degree view).
double PixelsPerUnit(double distance) { return (kHeight / 2.0) / std::tan(22.5 * M_PI / 180.0) / distance; }

}  // namespace

// A sky that opens a cleared frame is not drawn at all when a landscape drawn in the same
// frame hides every pixel of the view; it is drawn, and shows, where the view reaches past the
// landscape's edge or the eye is below the ground.
TEST_F(GoldenSceneTest, TheSkyIsLeftOutWhenTheGroundHidesTheWholeView) {
  auto globals = CoTVGlobals();
  auto textures = CoTVTextureFactory();
  auto atmosphere = CoTVAtmosphere();
  auto scene = SceneLookingAlongZ();
  scene->SetSceneColour(globals->MakeColour(1, 1, 1, 1), -1);
  const std::string blueFile = Picture(dir, "blue.bmp", 4, 4, [](int, int) { return std::array<int, 3>{0, 0, 255}; });
  const int blue = textures->LoadTexture(blueFile, "sky_blue", -1, -1, 0, -1);
  atmosphere->SetSkyBoxTextures(blue, blue, blue, blue, blue, blue);
  atmosphere->EnableSkyBox(-1);
  const std::string flat = Picture(dir, "flat.bmp", 4, 4, [](int, int) { return std::array<int, 3>{0, 0, 0}; });
  const std::string earth = Picture(dir, "earth.bmp", 4, 4, [](int, int) { return std::array<int, 3>{120, 90, 40}; });
  auto ground = scene->CreateLandscape("ground");
  ground->GenerateTerrain(flat, 4, 1, 1, 0, 0, 0, -1);
  ground->SetTexture(textures->LoadTexture(earth, "earth", -1, -1, 0, -1), -1);
  ground->SetScale(4, 1, 4);  // 1024 units square around the origin, at height 0
  ground->SetPosition(-512, 0, -512);
  tvtest::SetPassTimings(true);

  struct Case {
    const char* name;
    std::array<float, 3> eye, look;
    bool sky;
  };
  const Case cases[] = {
      {"ground seen from above", {0, 150, -20}, {0, 0, 0}, false},
      {"view past the ground's far edge", {0, 200, 300}, {0, 0, 500}, true},
      {"eye below the ground", {0, -100, 0}, {0, -300, 50}, true},
  };
  for (const Case& c : cases) {
    // Frames of the red background first: a pixel that nothing paints stays red.
    scene->SetBackgroundColour(1, 0, 0, 1);
    for (int k = 0; k < 2; ++k) {
      engine->ClearFrame(0);
      engine->PresentFrame();
    }
    scene->SetCamera(c.eye[0], c.eye[1], c.eye[2], c.look[0], c.look[1], c.look[2]);
    tvtest::ResetPassTimes();
    engine->ClearFrame(0);
    atmosphere->RenderSky();
    ground->Render();
    engine->PresentFrame();
    const Shot shot = TakeShot();
    const tvtest::KindTime sky = Drawn("main pass", "sky");
    const int skyPixels = shot.Count(Blue);
    EXPECT_EQ(shot.Count(Red), 0) << c.name << ": pixels left unpainted";
    if (c.sky) {
      EXPECT_EQ(sky.draws, 6u) << c.name << ": one draw for each face";
      EXPECT_GT(skyPixels, kWidth * kHeight / 10) << c.name;
      EXPECT_NEAR(double(sky.samples), skyPixels, skyPixels / 100.0) << c.name;
    } else {
      EXPECT_EQ(sky.draws, 0u) << c.name;
      EXPECT_EQ(skyPixels, 0) << c.name;
    }
  }
}

// Particles that cover the frame many times over are shaded at a lower resolution: half of
// each side, or a quarter where they cover it more than twice over; then one pass over the
// part of the frame they reach adds them. Particles covering less than
// half of the frame are shaded at its own resolution. They show alike either way.
TEST_F(GoldenSceneTest, ParticlesCoveringTheFrameManyTimesOverAreShadedAtALowerResolution) {
  if (!tvcore::SoftwareRasteriser()) GTEST_SKIP() << "a GPU keeps particles at the frame's resolution";
  auto globals = CoTVGlobals();
  auto textures = CoTVTextureFactory();
  auto scene = SceneLookingAlongZ();
  const int white = WhiteParticle(*textures, dir);
  struct Case {
    const char* name;
    int layers;
    double side;  // of a square on the screen, in pixels
    int divisor;  // frame pixels along a side for each pixel shaded
  };
  const Case cases[] = {
      {"a spark over a twentieth of the frame", 1, 50, 1},
      {"one square just larger than the frame", 1, 280, 2},
      {"twenty squares over the frame", 20, 480, 4},
  };
  tvtest::SetPassTimings(true);
  int made = 0;
  for (const Case& c : cases) {
    auto psys = scene->CreateParticleSystem("squares" + std::to_string(++made));
    const float share = 0.4f / static_cast<float>(c.layers);  // all layers: 0.4 of white
    AddSquares(*psys, *globals, white, c.layers, static_cast<float>(c.side / PixelsPerUnit(300)),
               globals->MakeColourRecord(share, share, share, 1), true, globals->MakeVector(0, 0, 300));
    psys->UpdateParticles();
    tvtest::ResetPassTimes();
    engine->ClearFrame(0);
    psys->RenderParticles();
    engine->PresentFrame();
    const Shot shot = TakeShot();
    const int lit = shot.Count([](const std::array<int, 3>& p) { return p[0] > 0; });
    EXPECT_NEAR(lit, std::min(c.side, double(kWidth)) * std::min(c.side, double(kHeight)), c.side * 4) << c.name;
    EXPECT_EQ(shot.Count([](const std::array<int, 3>& p) { return p[0] > 0 && std::abs(p[0] - 102) > 6; }), 0)
        << c.name << ": " << Show(shot.At(kWidth / 2, kHeight / 2));
    const double d = c.divisor;
    const double expected = c.layers * lit / (d * d) + (c.divisor > 1 ? kFramePixels : 0.0);
    EXPECT_NEAR(double(Drawn("main pass", "particles").samples), expected, expected * 0.03) << c.name;
  }
}

// The same inside a render surface whose glow the frame shows: the layers still add up at the
// surface's lower resolution and stay hidden behind a nearer object drawn into the surface,
// and the glow shows them.
TEST_F(GoldenSceneTest, ParticlesFillingAGlowSurfaceAddUpHideBehindNearerObjectsAndShowInTheGlow) {
  if (!tvcore::SoftwareRasteriser()) GTEST_SKIP() << "a GPU keeps particles at the frame's resolution";
  auto globals = CoTVGlobals();
  auto textures = CoTVTextureFactory();
  auto glow = CoTVGraphicEffect();
  auto scene = SceneLookingAlongZ();
  const int white = WhiteParticle(*textures, dir);
  auto box = scene->CreateMesh("near");
  box->CreateBox(60, 60, 60, 0);
  box->SetLightingMode(0, -1, -1);
  box->SetColour(globals->MakeColour(0, 0, 0, 1), -1);
  box->SetPosition(0, 0, 150);
  box->Enable(0);  // drawn only into the surface
  auto psys = scene->CreateParticleSystem("fill");
  AddSquares(*psys, *globals, white, 20, 600, globals->MakeColourRecord(0.02f, 0.02f, 0.02f, 1), true,
             globals->MakeVector(0, 0, 300));
  psys->UpdateParticles();
  auto surface = scene->CreateRenderSurface(1024, 1024, -1, 0);  // drawn at 256 x 256
  glow->SetGlowSurface(surface);
  glow->SetGlowParams(globals->MakeColourRecord(1, 1, 1, 1), 1.0f, 0.8f);
  tvtest::SetPassTimings(true);
  surface->BeginSurface(0);
  box->Enable(-1);
  box->Render();
  box->Enable(0);
  psys->RenderParticles();
  surface->EndSurface();
  glow->UpdateGlow();
  engine->ClearFrame(0);
  glow->DrawGlow();
  engine->PresentFrame();
  // Twenty layers of 0.02 each, blurred where they are even: the glow adds 0.4 of white.
  const std::array<int, 3> open = PixelAt(30, 30), other = PixelAt(kWidth - 30, kHeight - 30),
                           behind = PixelAt(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(open[0], 102, 16) << Show(open);
  EXPECT_NEAR(other[0], open[0], 3) << Show(other);
  EXPECT_LT(behind[0], 12) << Show(behind);
  // A quarter of each side: 20 layers of a sixteenth of the surface, and a pass over it.
  const double surfacePixels = 256.0 * 256.0;
  EXPECT_LT(double(Drawn("glow pass", "particles").samples), 3 * surfacePixels);
}

// Particles shaded at a lower resolution and the glow added right after them over the same
// frame go onto the frame in one pass: each pixel is the frame behind them times what shows
// through the smoke, plus the particles' light, plus the glow. Only the names of the calls
// may stand between the two; a 2D picture drawn between them lies over the particles and
// under the glow.
TEST_F(GoldenSceneTest, LowResolutionParticlesAndTheGlowRightAfterThemAreAddedInOnePass) {
  if (!tvcore::SoftwareRasteriser()) GTEST_SKIP() << "a GPU keeps particles at the frame's resolution";
  auto globals = CoTVGlobals();
  auto textures = CoTVTextureFactory();
  auto glow = CoTVGraphicEffect();
  auto screen = CoTVScreen2DImmediate();
  auto scene = SceneLookingAlongZ();
  scene->SetBackgroundColour(0.4f, 0.2f, 0.6f, 1);
  const int white = WhiteParticle(*textures, dir);
  // Smoke that lets half of what lies behind it through, then fire, each a square over the
  // whole frame (together near nine times its pixels: shaded at a quarter of each side).
  auto psys = scene->CreateParticleSystem("explosion");
  const TVVector at = globals->MakeVector(0, 0, 300);
  AddSquares(*psys, *globals, white, 1, 600, globals->MakeColourRecord(0.2f, 0.2f, 0.2f, 0.5f), false, at);
  AddSquares(*psys, *globals, white, 1, 600, globals->MakeColourRecord(0.4f, 0.2f, 0.0f, 0.5f), true, at);
  psys->UpdateParticles();
  // The glow of a grey box over the left half of the frame, top to bottom.
  auto box = scene->CreateMesh("glowing");
  box->CreateBox(120, 180, 2, 0);
  box->SetLightingMode(0, -1, -1);
  box->SetColour(globals->MakeColour(0.2f, 0.2f, 0.2f, 1), -1);
  box->SetPosition(-60, 0, 200);
  box->Enable(0);
  auto surface = scene->CreateRenderSurface(1024, 1024, -1, 0);
  glow->SetGlowSurface(surface);
  glow->SetGlowParams(globals->MakeColourRecord(1, 1, 1, 1), 1.0f, 0.8f);
  const TVColour green = globals->MakeColour(0, 0.4f, 0, 1);
  auto frame = [&](bool pictureBetween) {
    surface->BeginSurface(0);
    box->Enable(-1);
    box->Render();
    box->Enable(0);
    surface->EndSurface();
    glow->UpdateGlow();
    engine->ClearFrame(0);
    psys->RenderParticles();
    if (pictureBetween) screen->DrawFilledBox(0, 140, kWidth, kHeight, green);
    glow->DrawGlow();
    engine->PresentFrame();
  };
  // In 0..1: behind 0.5 of the background shows through the smoke; the smoke adds 0.2 * 0.5,
  // the fire (0.4, 0.2, 0) * 0.5; the glow 0.2.
  const std::array<double, 3> particles{0.4 * 0.5 + 0.1 + 0.2, 0.2 * 0.5 + 0.1 + 0.1, 0.6 * 0.5 + 0.1};
  const double glowLight = 0.2;
  auto level = [](double v) { return static_cast<int>(std::lround(v * 255.0)); };
  struct Spot {
    const char* name;
    int x, y;
    bool inGlow, underPicture;
  };
  const Spot spots[] = {{"in the glow", 40, 60, true, false},
                        {"beside the glow", 200, 60, false, false},
                        {"in the glow, where the picture is", 40, 170, true, true},
                        {"beside the glow, where the picture is", 200, 170, false, true}};
  for (const bool timed : {false, true}) {
    tvtest::SetPassTimings(timed);
    for (const bool pictureBetween : {false, true}) {
      tvtest::ResetPassTimes();
      frame(pictureBetween);
      const std::string how =
          std::string(timed ? "timed, " : "") + (pictureBetween ? "a picture between" : "nothing between");
      for (const Spot& s : spots) {
        const bool picture = pictureBetween && s.underPicture;
        const std::array<double, 3> base = picture ? std::array<double, 3>{0, 0.4, 0} : particles;
        std::array<int, 3> want;
        for (int k = 0; k < 3; ++k) want[k] = level(base[k] + (s.inGlow ? glowLight : 0.0));
        const std::array<int, 3> got = PixelAt(s.x, s.y);
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(got[k], want[k], 4) << how << ", " << s.name << ": " << Show(got) << " where " << Show(want)
                                          << " was expected";
      }
      if (!timed) continue;
      // Added with the glow, the particles cost the frame one pass (in the glow's), besides
      // their own samples at a sixteenth of the frame; added on their own, a pass of their own.
      const double particlesOwn = double(Drawn("main pass", "particles").samples);
      const double composite = double(PassNamed("glow composite").samples);
      if (!pictureBetween) {
        EXPECT_LT(particlesOwn, 0.5 * kFramePixels) << how;
        EXPECT_GE(composite, kFramePixels) << how;
        EXPECT_LT(composite, 1.1 * kFramePixels) << how;
      } else {
        EXPECT_GE(particlesOwn, kFramePixels) << how;
      }
    }
  }
}

// When every object receiving the shadows is drawn earlier in the same run of 3D steps as the
// shadow pass, the receivers are drawn darkened where the casters hide them from the light,
// in their own pass, and not drawn a second time. The picture is the one the extra pass over
// them gives (made here by a 2D step between the scene and the pass), for a receiver lit
// beyond white too: the darkening applies to the colour as the picture holds it.
TEST_F(GoldenSceneTest, ShadowsDrawnWithTheirReceiversLookAsTheExtraPassOverThemLooks) {
  auto globals = CoTVGlobals();
  auto textures = CoTVTextureFactory();
  auto lights = CoTVLightEngine();
  auto screen = CoTVScreen2DImmediate();
  auto scene = CoTVScene();
  scene->SetViewFrustum(45, 4000);
  scene->SetBackgroundColour(0, 0, 0, 1);
  scene->SetCamera(0, 300, -300, 0, 0, 0);
  lights->CreateDirectionalLight(globals->MakeVector(0.4f, -1, 0.2f), 1, 1, 1, "sun", 1.0f);
  const std::string flat = Picture(dir, "flat.bmp", 4, 4, [](int, int) { return std::array<int, 3>{0, 0, 0}; });
  const std::string checker = Picture(dir, "checker.bmp", 8, 8, [](int x, int y) {
    return ((x / 2 + y / 2) % 2) ? std::array<int, 3>{200, 180, 150} : std::array<int, 3>{90, 110, 70};
  });
  const int checkerTexture = textures->LoadTexture(checker, "checker", -1, -1, 0, -1);
  tvtest::SetPassTimings(true, [](const std::string& key) { return key == "floor" || key == "caster" ? key : ""; });

  struct Case {
    const char* name;
    bool landscape;  // else a mesh floor
    bool lit;
    float ambient;
    std::array<float, 3> colour;
  };
  const Case cases[] = {
      {"textured ground", true, true, 0.2f, {1, 1, 1}},
      {"unlit floor", false, false, 0.0f, {0.8f, 0.8f, 0.8f}},
      {"floor lit beyond white", false, true, 0.6f, {0.9f, 0.8f, 0.7f}},
  };
  for (const Case& c : cases) {
    scene->ClearSceneA();
    scene->ClearSceneD();
    scene->SetSceneColour(globals->MakeColour(c.ambient, c.ambient, c.ambient, 1), -1);
    std::shared_ptr<ITVLandscape> ground;
    std::shared_ptr<ITVMesh> floor;
    if (c.landscape) {
      ground = scene->CreateLandscape("ground");
      ground->GenerateTerrain(flat, 4, 1, 1, 0, 0, 0, -1);
      ground->SetTexture(checkerTexture, -1);
      ground->SetTextureScale(8, 8, -1);
      ground->SetScale(4, 1, 4);
      ground->SetPosition(-512, 0, -512);
    } else {
      floor = scene->CreateMesh("floor");
      floor->CreateBox(800, 2, 800, 0);
      floor->SetPosition(0, -1, 0);
      floor->SetLightingMode(c.lit ? 2 : 0, -1, -1);
      floor->SetColour(globals->MakeColour(c.colour[0], c.colour[1], c.colour[2], 1), -1);
      floor->SetShadowFlags(0, -1);
    }
    auto caster = scene->CreateMesh("caster");
    caster->CreateBox(60, 20, 60, 0);
    caster->SetPosition(0, 100, 0);
    caster->SetLightingMode(0, -1, -1);
    caster->SetColour(globals->MakeColour(0.3f, 0.3f, 0.9f, 1), -1);
    caster->SetShadowFlags(-1, 0);
    enum Pass { None, Folded, Extra };
    auto draw = [&](Pass pass) {
      tvtest::ResetPassTimes();
      engine->ClearFrame(0);
      if (ground) ground->Render();
      if (floor) floor->Render();
      caster->Render();
      if (pass == Extra) screen->DrawFilledBox(0, 0, 1, 1, globals->MakeColour(0, 0, 0, 0));
      if (pass != None) scene->RenderExtraPass();
      engine->PresentFrame();
      return TakeShot();
    };
    const std::string receiverKind = c.landscape ? "landscape" : "floor";
    const Shot plain = draw(None);
    const Shot folded = draw(Folded);
    const tvtest::KindTime foldedShadows = Drawn("main pass", "shadows");
    const Shot extra = draw(Extra);
    const tvtest::KindTime extraShadows = Drawn("main pass", "shadows");
    const std::uint64_t receiverTriangles = Drawn("main pass", receiverKind).triangles;
    // The shadow map takes the caster's 12 triangles; the extra pass draws the receiver again.
    EXPECT_EQ(foldedShadows.triangles, 12u) << c.name;
    EXPECT_GT(receiverTriangles, 0u) << c.name;
    EXPECT_EQ(extraShadows.triangles, 12u + receiverTriangles) << c.name;
    EXPECT_GT(DarkerPixels(plain, extra, 60), 200) << c.name << ": no shadow to compare";
    EXPECT_LE(MaxDifference(folded, extra), 2) << c.name;
    if (c.lit && !c.landscape) {
      const std::array<int, 3> lit = plain.At(kWidth / 2, kHeight - 10);
      EXPECT_EQ(lit, (std::array<int, 3>{255, 255, 255})) << c.name << ": " << Show(lit);
    }
  }
}

// A caster whose shadow cannot fall on anything in view is left out of the shadow map, and
// the picture is the one without a shadow pass; a caster outside the view whose shadow falls
// into it is drawn into the map, and its shadow shows.
TEST_F(GoldenSceneTest, CastersWhoseShadowMissesTheViewAreLeftOutOfTheShadowMap) {
  auto globals = CoTVGlobals();
  auto lights = CoTVLightEngine();
  auto scene = CoTVScene();
  scene->SetViewFrustum(45, 4000);
  scene->SetBackgroundColour(0, 0, 0, 1);
  scene->SetCamera(0, 300, -300, 0, 0, 0);
  // The light falls at 45 degrees toward +x: a shadow lies as far to the right as its caster
  // stands high.
  lights->CreateDirectionalLight(globals->MakeVector(1, -1, 0), 1, 1, 1, "sun", 1.0f);
  const std::string flat = Picture(dir, "flat.bmp", 4, 4, [](int, int) { return std::array<int, 3>{0, 0, 0}; });
  auto ground = scene->CreateLandscape("ground");
  ground->GenerateTerrain(flat, 4, 1, 1, 0, 0, 0, -1);
  ground->SetScale(4, 1, 4);
  ground->SetPosition(-512, 0, -512);
  tvtest::SetPassTimings(true);

  struct Case {
    const char* name;
    std::vector<std::array<float, 3>> casters;
    int reaching;  // casters whose shadow can reach the view
  };
  const Case cases[] = {
      {"in view", {{0, 60, 0}}, 1},
      {"left of the view, shadow in it", {{-300, 300, 0}}, 1},
      {"right of the view, shadow too", {{400, 100, -400}}, 0},
      {"one of each", {{0, 60, 0}, {400, 100, -400}}, 1},
  };
  for (const Case& c : cases) {
    scene->ClearSceneA();
    std::vector<std::shared_ptr<ITVMesh>> casters;
    for (const auto& p : c.casters) {
      auto m = scene->CreateMesh("caster");
      m->CreateBox(60, 20, 60, 0);
      m->SetPosition(p[0], p[1], p[2]);
      m->SetLightingMode(0, -1, -1);
      m->SetColour(globals->MakeColour(0.3f, 0.3f, 0.9f, 1), -1);
      m->SetShadowFlags(-1, 0);
      casters.push_back(m);
    }
    auto draw = [&](bool shadows) {
      tvtest::ResetPassTimes();
      engine->ClearFrame(0);
      ground->Render();
      for (const auto& m : casters) m->Render();
      if (shadows) scene->RenderExtraPass();
      engine->PresentFrame();
      return TakeShot();
    };
    const Shot plain = draw(false), shaded = draw(true);
    EXPECT_EQ(Drawn("main pass", "shadows").triangles, 12u * c.reaching) << c.name;
    if (c.reaching > 0)
      EXPECT_GT(DarkerPixels(plain, shaded, 60), 100) << c.name << ": no shadow";
    else
      EXPECT_EQ(MaxDifference(plain, shaded), 0) << c.name;
  }
}

// With a classifier the pass timer splits the main pass by the kind of thing drawn: copies of
// one model go in one draw call with the model's triangles times the copies, the samples that
// passed the depth test are the pixels the kind covers, and what the classifier does not name
// keeps the renderer's own kind. Without pass timing nothing is counted.
TEST_F(GoldenSceneTest, ThePassTimerCountsTheDrawsTrianglesAndSamplesOfEachKind) {
  auto globals = CoTVGlobals();
  auto screen = CoTVScreen2DImmediate();
  auto scene = SceneLookingAlongZ();
  ASSERT_TRUE(fixtures::Write(fixtures::CubeModel({1, 0, 0, 1}), (dir / "crate.tvm").string()));
  auto crate = scene->CreateMesh("crate");  // 12 triangles, its faces turned away skipped
  crate->LoadModel((dir / "crate.tvm").string(), -1, -1);
  crate->SetLightingMode(0, -1, -1);
  crate->SetScale(30, 30, 30);
  crate->SetPosition(-70, 35, 200);
  auto crate2 = crate->Duplicate("crate", -1);
  crate2->SetPosition(-70, -35, 200);
  auto crate3 = crate->Duplicate("crate", -1);
  crate3->SetPosition(0, 35, 200);
  auto ball = scene->CreateMesh("ball");
  ball->CreateSphere(25, 8, 6);  // 8 x 6 x 2 triangles
  ball->SetLightingMode(0, -1, -1);
  ball->SetColour(globals->MakeColour(0, 1, 0, 1), -1);
  ball->SetPosition(60, 0, 200);
  auto lamp = scene->CreateMesh("lamp");
  lamp->CreateBox(20, 20, 20, 0);
  lamp->SetLightingMode(0, -1, -1);
  lamp->SetColour(globals->MakeColour(0, 0, 1, 1), -1);
  lamp->SetPosition(0, -40, 200);
  auto frames = [&] {
    tvtest::ResetPassTimes();
    for (int f = 0; f < 2; ++f) {
      engine->ClearFrame(0);
      scene->RenderScene(-1);
      screen->DrawFilledBox(4, 4, 20, 20, globals->MakeColour(1, 1, 1, 1));
      engine->PresentFrame();
    }
  };
  tvtest::SetPassTimings(true, [](const std::string& key) -> std::string {
    return key == "crate" ? "crates" : key == "ball" ? "balls" : "";
  });
  frames();
  const Shot shot = TakeShot();
  struct Expected {
    const char* pass;
    const char* kind;
    std::uint64_t draws, triangles;
  };
  const Expected expected[] = {
      {"main pass", "crates", 2, 2 * 3 * 12},
      {"main pass", "balls", 2, 2 * 96},
      {"main pass", "meshes", 2, 2 * 12},
      {"2D", "boxes and lines", 2, 2 * 2},
  };
  for (const Expected& e : expected) {
    const tvtest::KindTime k = Drawn(e.pass, e.kind);
    EXPECT_EQ(k.draws, e.draws) << e.pass << ", " << e.kind;
    EXPECT_EQ(k.triangles, e.triangles) << e.pass << ", " << e.kind;
  }
  const tvtest::PassTime main = PassNamed("main pass");
  EXPECT_EQ(main.frames, 2);
  EXPECT_EQ(main.draws, 6u) << "draws of no kind counted in the main pass";
  // Each pixel of a crate passes once; the ball shows its faces turned away too, behind.
  const int crates = shot.Count(Red), balls = shot.Count(Green);
  EXPECT_GT(crates, 3 * 30 * 30);
  EXPECT_NEAR(double(Drawn("main pass", "crates").samples), 2.0 * crates, crates / 50.0);
  EXPECT_GE(Drawn("main pass", "balls").samples, 2u * balls);
  EXPECT_GT(balls, 1000);

  tvtest::SetPassTimings(false);
  frames();
  for (const auto& p : tvtest::PassTimes()) {
    EXPECT_EQ(p.frames, 0) << p.name;
    EXPECT_EQ(p.draws + p.triangles + p.samples + p.shaded, 0u) << p.name;
    EXPECT_TRUE(p.kinds.empty()) << p.name;
  }
}
