// Draws a mission-sized scene the way the mission frame does: a glow pass into a 1024 x 1024
// surface, then sky, terrain, 300 scenery meshes, 20 enemy models, 100 bullets, 10 emitters of
// 100 particles, the glow and HUD-sized 2D on top, at 1024 x 768.
//
//   engine3d_bench gl [frames]    frames per second with the GL renderer (SDL offscreen),
//                                 each frame finished before the next
//   engine3d_bench gl-flow [frames]  the same with frames overlapping as in the game loop
//   engine3d_bench null [frames]  CPU milliseconds per frame of the engine's own work with
//                                 the null renderer
// With gl, each pass's share of the frame follows. Run on an idle machine, cores pinned:
//   LP_NUM_THREADS=4 taskset -c 0-3 build/benchmarks/engine3d_bench gl 300
//   LP_NUM_THREADS=2 taskset -c 0-1 build/benchmarks/engine3d_bench gl 300
// SHOT=file.png saves the last frame.
#include <SDL2/SDL.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "TV3D.h"
#include "../CpuTime.h"
#include "../PassReport.h"
#include "TestSeams.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

using bench::ThreadCpuSeconds;

std::string Picture(const std::filesystem::path& dir, const std::string& name, int size, int seed) {
  std::vector<unsigned char> rgb(static_cast<size_t>(size) * size * 3);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      for (int k = 0; k < 3; ++k)
        rgb[(static_cast<size_t>(y) * size + x) * 3 + k] =
            static_cast<unsigned char>((x * (k + 1) * 7 + y * (seed + k) * 5 + seed * 40) & 0xFF);
  const std::string file = (dir / name).string();
  stbi_write_bmp(file.c_str(), size, size, 3, rgb.data());
  return file;
}

// Rolling grey hills, as a map's ground.
std::string HeightMap(const std::filesystem::path& dir, const std::string& name, int size) {
  std::vector<unsigned char> rgb(static_cast<size_t>(size) * size * 3);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double h = 128.0 + 60.0 * std::sin(x * 0.11) * std::cos(y * 0.07) + 30.0 * std::sin((x + y) * 0.23);
      for (int k = 0; k < 3; ++k) rgb[(static_cast<size_t>(y) * size + x) * 3 + k] = static_cast<unsigned char>(h);
    }
  const std::string file = (dir / name).string();
  stbi_write_bmp(file.c_str(), size, size, 3, rgb.data());
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "gl";
  const int frames = argc > 2 ? std::max(10, std::atoi(argv[2])) : 300;
  // "gl" waits for every frame to be finished before the next one starts; "gl-flow" lets
  // the next frame be prepared while the last one is still being shaded, as the game's loop
  // does, and waits once at the end.
  const bool gl = mode == "gl" || mode == "gl-flow";
  const bool finishEachFrame = mode == "gl";
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "skv_engine3d_bench";
  std::filesystem::create_directories(dir);

  SDL_Window* window = nullptr;
  if (gl) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
      return 1;
    }
    // A window like the game's: a 24-bit depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("engine3d bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    tvtest::UseRenderer(tvcore::RendererKind::GL);
  } else {
    tvtest::UseRenderer(tvcore::RendererKind::Null);
  }
  tvtest::SetFixedFrameTime(16.0f);
  auto engine = CoTVEngine();
  engine->InitDisplay(1024, 768, 32, -1, -1, 4, 0.0f, window);
  auto scene = CoTVScene();
  auto globals = CoTVGlobals();
  auto textures = CoTVTextureFactory();
  auto atmosphere = CoTVAtmosphere();
  auto lights = CoTVLightEngine();
  auto materials = CoTVMaterialFactory();
  auto glow = CoTVGraphicEffect();
  auto screen = CoTVScreen2DImmediate();
  auto text = CoTVScreen2DText();
  auto math = CoTVMathLibrary();

  const char* faces[] = {"front", "back", "left", "right", "top"};
  for (int f = 0; f < 5; ++f) textures->LoadTexture(Picture(dir, std::string(faces[f]) + ".bmp", 64, f), faces[f], -1, -1, 0, -1);
  textures->LoadTexture(Picture(dir, "ground.bmp", 256, 7), "ground", -1, -1, 0, -1);
  textures->LoadTexture(Picture(dir, "skin.bmp", 128, 3), "skin", -1, -1, 0, -1);
  textures->LoadTexture(Picture(dir, "particle.bmp", 32, 5), "particle", -1, -1, 0xFF000000, -1);
  textures->LoadTexture(Picture(dir, "hud.bmp", 128, 9), "hud", -1, -1, 0, -1);
  const std::string heightMap = HeightMap(dir, "heightmap.bmp", 128);
  text->CreateFont("Font22", "Arial", 22, -1, 0, 0);

  scene->SetViewFrustum(45, 8000);
  scene->SetSceneColour(globals->MakeColour(0, 0, 0, 0.3f), -1);
  atmosphere->SetFogColour(0.2f, 0.2f, 0.3f);
  atmosphere->SetFogRange(2500, 19000, 0);
  atmosphere->EnableFog(-1);
  atmosphere->SetSkyBoxTextures(globals->GetTexture("front"), globals->GetTexture("back"), globals->GetTexture("left"),
                                globals->GetTexture("right"), globals->GetTexture("top"), globals->GetTexture("top"));
  atmosphere->SetSkyBoxScale(4, 4, 4);
  atmosphere->EnableSkyBox(-1);
  lights->CreateDirectionalLight(globals->MakeVector(0.2f, -1, 0.5f), 0.9f, 0.9f, 0.9f, "mainlight", 1.0f);
  materials->CreateMaterial(0, 0, 0, 1, 1, 1, "std");
  const int std = globals->GetMaterial("std");

  auto land = scene->CreateLandscape("name");
  land->GenerateTerrain(heightMap, 32, 40, 2, 0, 0, 0, -1);
  land->SetTexture(globals->GetTexture("ground"), -1);
  land->SetTextureScale(4, 4, -1);
  land->SetScale(5, 1, 5);
  land->SetMaterial(std, -1);
  land->SetPosition(-300, -200, -1200);

  // The models come from the generated data set next to the programs when it is there (as
  // the game loads and scales them); else spheres of about the same size stand in.
  auto shape = [&](ITVMesh& m, const std::string& file, float scale, float radius) {
    const std::filesystem::path path = std::filesystem::path(SKV_GAME_DIR) / file;
    if (std::filesystem::exists(path)) {
      m.LoadModel(path.string(), -1, -1);
      m.SetScale(scale, scale, scale);
    } else {
      m.CreateSphere(radius, 16, 12);
    }
  };
  // Scenery: 5 templates, 300 placed copies over the ground within 2000 of the ship.
  const char* sceneryFiles[] = {"models/canyon/obiekty/!cannon.tvm", "models/canyon/obiekty/arch.tvm",
                                "models/canyon/obiekty/boulder.tvm", "models/canyon/obiekty/deadtree.tvm",
                                "models/canyon/obiekty/mesa.tvm"};
  std::vector<std::shared_ptr<ITVMesh>> templates, scenery;
  for (int t = 0; t < 5; ++t) {
    auto m = scene->CreateMesh(std::filesystem::path(sceneryFiles[t]).filename().string());
    shape(*m, sceneryFiles[t], 0.3f, 20.0f + 5.0f * t);
    m->SetAlphaTest(-1, 100, -1, -1);
    m->SetTexture(globals->GetTexture("skin"), -1);
    m->SetMaterial(std, -1);
    m->SetLightingMode(2, -1, -1);
    m->Enable(0);
    templates.push_back(m);
  }
  for (int i = 0; i < 300; ++i) {
    auto m = templates[i % 5]->Duplicate(templates[i % 5]->GetName(), -1);
    m->Enable(-1);
    m->SetPosition(-300.0f + 2500.0f * ((i * 37) % 100) / 100.0f, 40.0f, -400.0f + 800.0f * ((i * 61) % 100) / 100.0f);
    m->SetRotation(0, static_cast<float>(i * 13 % 360), 0);
    scenery.push_back(m);
  }
  // Enemies: the alien ships.
  std::vector<std::shared_ptr<ITVMesh>> enemies;
  for (int i = 0; i < 20; ++i) {
    auto m = scene->CreateMesh("Przeciwnik_" + std::to_string(i));
    const std::string n = std::to_string(i % 14 + 1);
    shape(*m, "models/alienship" + n + "/alienship" + n + ".tvm", 0.2f, 30);
    m->SetTexture(globals->GetTexture("skin"), -1);
    m->SetMaterial(std, -1);
    m->SetPosition(200.0f + 40.0f * i, 150, -380.0f + 40.0f * i);
    enemies.push_back(m);
  }
  auto ship = scene->CreateMesh("Statek_TVM");
  shape(*ship, "models/ship1/fighter.tvm", 0.18f, 25);
  ship->SetPosition(-200, 150, 0);
  auto bulletTemplate = scene->CreateMesh("gracz_naboj");
  bulletTemplate->CreateBox(12, 2, 2, 0);
  bulletTemplate->SetLightingMode(1, -1, -1);
  bulletTemplate->SetColour(globals->MakeColour(1, 1, 1, 0.7f), -1);
  bulletTemplate->Enable(0);
  std::vector<std::shared_ptr<ITVMesh>> bullets;
  for (int i = 0; i < 100; ++i) {
    auto b = bulletTemplate->Duplicate("gracz_naboj", -1);
    b->Enable(-1);
    b->SetPosition(-180.0f + 6.0f * i, 150, -50.0f + i % 10 * 10.0f);
    bullets.push_back(b);
  }
  auto psys = scene->CreateParticleSystem("psys");
  for (int e = 0; e < 10; ++e) {
    const int em = psys->CreateEmitter(0, 100);
    psys->SetEmitterRates(em, 200, 0.5f);
    psys->SetEmitterPower(em, 5);
    psys->SetEmitterVector(em, globals->MakeEmitterVector(0, 0, 2));
    psys->SetEmitterDirection(em, -1, globals->MakeVector(-1, 0, 0), globals->MakeVector(0.3f, 0.3f, 0.3f));
    psys->SetEmitterColour(em, globals->MakeColourRecord(1, 0.6f, 0.2f, 0.5f));
    psys->SetEmitterTexture(em, globals->GetTexture("particle"), 20, -1, globals->MakeVector(20, 20, 20));
    psys->SetEmitterPosition(em, globals->MakeVector(100.0f * e, 150, 0));
  }
  auto surface = scene->CreateRenderSurface(1024, 1024, -1, 0);
  glow->SetGlowSurface(surface);
  glow->SetGlowParams(globals->MakeColourRecord(1, 1, 1, 1), 1.4f, 0.8f);
  scene->SetCamera(-500, 800, 0, 0, -50, 0);

  const TVColour white = globals->MakeColour(1, 1, 1, 1);
  const int hud = globals->GetTexture("hud");
  const int font = text->GetFont("Font22");
  auto frame = [&](int n) {
    for (auto& b : bullets) {
      const TVVector p = b->GetPosition();
      b->SetPosition(p.x > 500 ? -180.0f : p.x + 8.0f, p.y, p.z);
      b->RotateZ(12.8f, -1);
    }
    psys->UpdateParticles();
    surface->BeginSurface(0);
    for (auto& b : bullets) b->Render();
    psys->RenderParticles();
    surface->EndSurface();
    glow->UpdateGlow();
    engine->ClearFrame(0);
    atmosphere->RenderSky();
    land->Render();
    ship->Render();
    const TVVector sp = ship->GetPosition();
    for (auto& m : scenery) {
      const TVVector p = m->GetPosition();
      m->Enable(math->Distance2D(sp.x, sp.z, p.x, p.z) < 2000 ? -1 : 0);
      m->Render();
    }
    for (auto& e : enemies) e->Render();
    for (auto& b : bullets) b->Render();
    psys->RenderParticles();
    glow->DrawGlow();
    screen->Begin2D();
    for (int q = 0; q < 40; ++q) {
      const float x = static_cast<float>(20 + (q % 10) * 98), y = static_cast<float>(10 + (q / 10) * 180);
      screen->DrawTexture(hud, x, y, x + 64, y + 32, white, white, white, white, 0, 0, 1, 1);
    }
    screen->End2D();
    text->BeginText(-1);
    for (int t = 0; t < 10; ++t)
      text->DrawText("SCORE " + std::to_string(n * 10 + t), 20, 200.0f + 30.0f * t, white, font);
    text->EndText();
    engine->PresentFrame();
  };

  for (int n = 0; n < 20; ++n) frame(n);  // warm-up: particles reach their steady count
  if (gl) glFinish();
  const auto wall0 = std::chrono::steady_clock::now();
  const std::clock_t cpu0 = std::clock();
  const double main0 = ThreadCpuSeconds();
  for (int n = 0; n < frames; ++n) {
    frame(n);
    if (finishEachFrame) glFinish();
  }
  if (gl) glFinish();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
  const double mainCpu = ThreadCpuSeconds() - main0;
  if (gl)
    std::printf("%s: %d frames at 1024x768 in %.2f s: %.1f frames per second; CPU per frame: %.1f ms on the "
                "calling thread, %.1f ms in all\n",
                mode.c_str(), frames, wall, frames / wall, 1000.0 * mainCpu / frames, 1000.0 * cpu / frames);
  else
    std::printf("null: %d frames: %.3f ms per frame wall, %.3f ms CPU\n", frames, 1000.0 * wall / frames,
                1000.0 * cpu / frames);
  if (gl) {
    // Each pass's share, with the GPU's work finished at every change of pass.
    tvtest::SetPassTimings(true);
    tvtest::ResetPassTimes();
    const int timed = std::max(30, frames / 3);
    for (int n = 0; n < timed; ++n) frame(n);
    tvtest::SetPassTimings(false);
    bench::PrintPassTimes(timed);
  }
  if (std::getenv("SHOT")) tvtest::SaveScreenshot(std::getenv("SHOT"));
  engine.reset();
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  std::filesystem::remove_all(dir);
  return 0;
}
