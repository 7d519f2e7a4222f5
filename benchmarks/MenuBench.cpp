// The real main menu drawn by the GL renderer: the game runs from its start-up road to the
// main menu on the generated data set (the program folder next to the binaries), then the
// game's own screen routine draws frames at a fixed frame time of 16 ms with the pointer on
// the second item. Reports frames per second (every frame finished before the next, as the
// window's buffer swap does), CPU milliseconds per frame over all threads and on the calling
// thread, the resident and peak memory, the textures' size, and the share of each pass of
// the frame, measured in further frames with the GPU's work finished at every change of pass.
//
// Run on an idle machine, cores pinned, llvmpipe's thread count fixed:
//   cmake --build build --target menu_bench
//   taskset -c 0-3 build/benchmarks/menu_bench --threads 4 --frames 300
//   taskset -c 0-1 build/benchmarks/menu_bench --threads 2 --frames 300
// Options: --threads N sets LP_NUM_THREADS (llvmpipe's shading threads; default: Mesa's own
// choice), --frames N frames timed (default 300), --window WxH the window's size (default
// the 1024 x 768 layout), --shot FILE saves the last frame as a PNG; --antialias N,
// --filter N, --shadows N set the configuration's antialiasing level (0..4: off, 2x .. 16x),
// texture filter level (0..4) and shadows (0, 1), to measure what each setting costs. SDL_VIDEODRIVER is
// offscreen unless set (x11 under an X server works too).
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string>

#include "Application.h"
#include "Clock.h"
#include "ConfigSettings.h"
#include "CpuTime.h"
#include "PassReport.h"
#include "Paths.h"
#include "TestSeams.h"
#include "core/EngineCore.h"
#include "uConfig.h"
#include "uMain.h"

namespace {

using bench::ProcessCpuSeconds;
using bench::ThreadCpuSeconds;

double ResidentMb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakResidentMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// One pass of the application's loop: pending messages, then the idle handler (the frame
// dispatcher). Before the engine exists the next frame of scripted input is applied here.
void IdlePass() {
  if (!mf || !mf->Engine) tvtest::ApplyNextInput();
  app::Application->ProcessMessages();
  bool done = true;
  if (app::Application->OnIdle) app::Application->OnIdle(done);
}

void MenuFrame() {
  tvtest::QueueInput({tvtest::Mouse(150, 300)});
  tvtest::ApplyNextInput();
  IdlePass();
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 300;
  int windowW = 0, windowH = 0;
  std::string shot;
  bench::ConfigSettings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string opt = argv[i], value = argv[i + 1];
    if (opt == "--threads") setenv("LP_NUM_THREADS", value.c_str(), 1);
    else if (settings.Take(opt, value.c_str())) continue;
    else if (opt == "--frames") frames = std::max(10, std::atoi(value.c_str()));
    else if (opt == "--window") std::sscanf(value.c_str(), "%dx%d", &windowW, &windowH);
    else if (opt == "--shot") shot = value;
    else {
      std::fprintf(stderr,
                   "usage: menu_bench [--threads N] [--frames N] [--window WxH] [--shot FILE] [--antialias N] "
                   "[--filter N] [--shadows N]\n");
      return 2;
    }
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string folder = std::string(SKV_GAME_DIR) + "/";
  if (!std::filesystem::exists(folder + "config.dat")) {
    std::fprintf(stderr, "menu_bench: no data set in %s (build the project first)\n", folder.c_str());
    return 1;
  }
  std::filesystem::current_path(folder);
  rt::SetProgramFolder(folder);
  tvtest::UseRenderer(tvcore::RendererKind::GL);
  tvtest::SetRandomSeed(1);
  // Long frames take the logo, the title and their fades quickly.
  tvtest::SetFixedFrameTime(500);

  // The application's clock stands still until the menu: the intro video ends when skipped.
  app::SetClock([] { return std::uint64_t{100000}; });
  try {
    app::Application->Initialize();
    app::Application->Title = "SKARVELIN";
    app::Application->CreateForm(mf);
    if (!mf) return 1;
    // The configuration is read; the engine is set up from it when the intro ends.
    settings.ApplyTo(GameConfig);
    app::Application->ShowMainForm();
    mf->SetFocused(true);
    tvtest::SetInputWindow(mf->Handle());
    mf->FormClick(10, 10);  // ends the intro video
    for (int pass = 0; pass < 5000 && ScreenState != 100 && !app::Application->Terminated(); ++pass) IdlePass();
    if (ScreenState != 100) {
      std::fprintf(stderr, "menu_bench: the game did not reach the main menu (screen %d, focused %d)\n", int(ScreenState), int(mf->Focused()));
      return 1;
    }
    app::SetClock(nullptr);
    if (windowW > 0 && windowH > 0) SDL_SetWindowSize(mf->Handle(), windowW, windowH);
    tvtest::SetFixedFrameTime(16);
    for (int n = 0; n < 60; ++n) MenuFrame();  // warm-up: shaders compiled, captions running
    glFinish();

    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = ProcessCpuSeconds(), main0 = ThreadCpuSeconds();
    for (int n = 0; n < frames; ++n) {
      MenuFrame();
      glFinish();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double cpu = ProcessCpuSeconds() - cpu0, mainCpu = ThreadCpuSeconds() - main0;
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("main menu, %d frames at 1024x768, LP_NUM_THREADS=%s, antialias %d, filter %d, shadows %d: "
                "%.1f frames per second; CPU per frame %.1f ms in all, %.1f ms on the calling thread; resident "
                "%.0f MB, peak %.0f MB\n",
                frames, threads ? threads : "(default)", GameConfig.AntialiasLevel(), GameConfig.FilterLevel(),
                GameConfig.ShadowsOn(), frames / wall, 1000.0 * cpu / frames,
                1000.0 * mainCpu / frames, ResidentMb(), PeakResidentMb());

    std::size_t textureBytes = 0, kept = 0;
    for (const auto& [index, entry] : tvcore::Current().textures.Entries()) {
      textureBytes += std::size_t(entry.value.image.width) * std::size_t(entry.value.image.height) * 4;
      kept += entry.value.image.rgba.size();
    }
    std::printf("textures: %zu, %.1f MB of pictures, %.1f MB of them also kept by the engine core\n",
                tvcore::Current().textures.Size(), textureBytes / 1048576.0, kept / 1048576.0);

    // The passes, with the GPU's work finished at every change of pass.
    tvtest::SetPassTimings(true);
    tvtest::ResetPassTimes();
    const int timed = std::max(30, frames / 3);
    for (int n = 0; n < timed; ++n) MenuFrame();
    tvtest::SetPassTimings(false);
    bench::PrintPassTimes(timed);
    if (!shot.empty()) tvtest::SaveScreenshot(shot);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "menu_bench: %s\n", e.what());
    return 1;
  }
  app::Application->DestroyForms();
  return 0;
}
