// A small 3D scene drawn by the GL renderer on SDL's offscreen driver, compared with the
// reference picture kept in golden/: terrain, sky box, fog, a lit mesh, particles, glow.
// SKV_UPDATE_GOLDEN=1 writes the picture drawn as the new reference.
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
