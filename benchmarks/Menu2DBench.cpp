// A menu-like 2D frame with the GL renderer at 1024 x 768: 40 textured quads with corner
// colours over 8 textures, 30 texts in two fonts. Each frame is forced to finish (glFinish)
// so that the offscreen driver cannot report frames it has not drawn. Reports frames per
// second as the "fps" counter.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TV3D.h"
#include "TestSeams.h"

namespace {

// A 256 x 256 32-bit DDS with a pattern, written by hand.
void WriteDds(const std::string& path, int seed) {
  // Writes a 128-byte header and then 256 x 256 four-byte pixels, so the file is 128 + 262144 =
  // 262272 bytes.
  const int w = 256, h = 256;
  std::vector<std::uint8_t> d(128 + std::size_t(w) * h * 4, 0);
  // Stores a 32-bit value at byte offset `at`, lowest byte first.
  auto put = [&](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) d[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
  };
  d[0] = 'D', d[1] = 'D', d[2] = 'S', d[3] = ' ';
  put(4, 124), put(8, 0x100F), put(12, h), put(16, w), put(20, w * 4), put(76, 32), put(80, 0x41), put(88, 32);
  put(92, 0x00FF0000), put(96, 0x0000FF00), put(100, 0x000000FF), put(104, 0xFF000000), put(108, 0x1000);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Pixel (x, y) starts at 128 + (y * 256 + x) * 4; for example, (3, 2) starts at byte 2188.
      std::uint8_t* p = &d[128 + (std::size_t(y) * w + x) * 4];
      // The seed shifts the first and third channels, so each of the eight files holds a different
      // picture.
      p[0] = static_cast<std::uint8_t>(x + seed * 30);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>((x ^ y) + seed);
      // Alpha alternates in 32-pixel squares: (40, 10) gives 1 + 0 = 1, which is odd, so 255; (10,
      // 10) gives 160.
      p[3] = static_cast<std::uint8_t>(((x / 32 + y / 32) % 2) ? 255 : 160);
    }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(d.data()), std::streamsize(d.size()));
}

void BM_MenuFrame2D(benchmark::State& state) {
  // A last argument of 0 keeps any SDL_VIDEODRIVER already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  // A window like the game's: a 24-bit depth buffer.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  tvtest::UseRenderer(tvcore::RendererKind::GL);
  {
    auto engine = CoTVEngine();
    engine->InitDisplay(1024, 768, 32, -1, -1, 4, 0.0f, window);
    auto textures = CoTVTextureFactory();
    auto globals = CoTVGlobals();
    auto screen = CoTVScreen2DImmediate();
    auto text = CoTVScreen2DText();
    // The process id keeps the folders of runs started at the same time apart.
    auto dir = std::filesystem::temp_directory_path() / ("skv_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::vector<int> tex;
    for (int i = 0; i < 8; ++i) {
      std::string f = (dir / ("p" + std::to_string(i) + ".dds")).string();
      WriteDds(f, i);
      tex.push_back(textures->LoadTexture(f, "p" + std::to_string(i), -1, -1, 0xFFFAFFAC, -1));
    }
    // Each file has been loaded in the loop above before the folder is deleted.
    std::filesystem::remove_all(dir);
    int font22 = text->CreateFont("Font22", "Astron Boy", 22, -1, 0, 0);
    int font14 = text->CreateFont("Font14", "Astron Boy", 14, -1, 0, 0);
    TVColour white = globals->MakeColour(1, 1, 1, 1), dim = globals->MakeColour(1, 1, 1, 0.6f);
    TVColour label = globals->MakeColour(1, 0.9f, 0.6f, 0.9f);

    for (auto _ : state) {
      engine->ClearFrame(0);
      screen->Begin2D();
      for (int i = 0; i < 40; ++i) {
        // There are 8 columns 128 px apart and 5 rows 150 px apart, and each quad is 160 px wide,
        // so neighbours overlap by 32 px; i = 13 draws from (640, 150) to (800, 270).
        float x = static_cast<float>((i % 8) * 128), y = static_cast<float>((i / 8) * 150);
        screen->DrawTexture(tex[std::size_t(i % 8)], x, y, x + 160, y + 120, white, dim, white, dim, 0, 0, 1, 1);
      }
      screen->End2D();
      text->BeginText(-1);
      for (int i = 0; i < 30; ++i)
        text->DrawText("Pilot " + std::to_string(i) + ": Misja ukonczona", static_cast<float>(40 + (i % 3) * 330),
                       static_cast<float>(20 + (i / 3) * 72), label, i % 2 ? font22 : font14);
      text->EndText();
      engine->PresentFrame();
      glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
}

}  // namespace

// Real time is used, so the driver's own threads and the wait in glFinish count toward each
// iteration, with at least 3 s of runs.
BENCHMARK(BM_MenuFrame2D)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

BENCHMARK_MAIN();
