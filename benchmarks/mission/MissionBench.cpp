// The mission through the real game on the generated data set, driven by the mission driver:
//
//   mission_bench start [repeats]      StartMission to the first presented mission frame, for
//                                      each mission of the campaign, GL renderer (ms)
//   mission_bench frame gl [frames]    the first mission's frame at 1024 x 768 with the glow
//                                      pass, the ship flying and firing at weapon level 10:
//                                      frames per second (each frame finished before the next),
//                                      CPU ms per frame over all threads of the process and on
//                                      the drawing thread, then the render passes split by what
//                                      they draw (landscape, scenery, enemies and boss, ship and
//                                      shield, bullets and shots, powerups, particles, sky,
//                                      shadows; 2D pictures, texts, boxes) with their draw calls,
//                                      triangles, samples passed and pixels shaded
//   mission_bench frame null [frames]  the same frame with the null renderer: CPU ms per frame
//                                      of the game's own work (the engine's core included)
//   mission_bench wave gl|null [frames]
//                                      the frame in the thick of a wave: every enemy slot of
//                                      the first mission filled again as it frees, the ship
//                                      firing at weapon level 10 through them, turrets and
//                                      enemies firing, explosions and trails, the HUD
//
// Options after the others: --antialias N, --filter N, --shadows N set the configuration's
// antialiasing level (0..4: off, 2x .. 16x), texture filter level (0..4) and shadows (0, 1)
// for the frame and the wave, to measure what each setting costs.
//
// Run with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy; LP_NUM_THREADS sets llvmpipe's
// threads; SKV_BENCH_SHOT=FILE saves the last frame of `frame gl` or `wave gl` as a PNG, to compare the
// picture before and after a change. The game's state is global, so each measurement makes
// one driver at a time.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "../ConfigSettings.h"
#include "../CpuTime.h"
#include "../PassReport.h"
#include "MissionDriver.h"
#include "Paths.h"
#include "uMain.h"
#include "uMissionState.h"
#include "uWaves.h"

namespace {

using missiondriver::TMissionDriver;
using missiondriver::TOptions;
using Clock = std::chrono::steady_clock;

using bench::ProcessCpuSeconds;
using bench::ThreadCpuSeconds;

// The settings the options give, applied to the data set's configuration (-1: as it is).
struct TSettings : bench::ConfigSettings {
  void Apply(TOptions& options) const {
    options.config = [s = *this](TGameConfig& c) { s.ApplyTo(c); };
  }
  void Print() const {
    std::printf("  settings: antialias level %s, filter level %s, shadows %s\n", Name(antialias).c_str(),
                Name(filter).c_str(), Name(shadows).c_str());
  }
  static std::string Name(int v) { return v < 0 ? "(data set's)" : std::to_string(v); }
};
TSettings Settings;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The campaign's missions: those with a mission text file in the data set.
int CampaignMissions() {
  int n = 0;
  while (std::filesystem::exists(rt::ResolvePath(SKV_GAME_DIR "/", "Lang\\english_m" + std::to_string(n + 1) + ".dat")))
    ++n;
  return n;
}

int Start(int repeats) {
  const int missions = CampaignMissions();
  std::printf("mission start (StartMission to the first presented mission frame), GL renderer, ms\n");
  for (int m = 0; m < missions; ++m) {
    std::vector<double> times, cpus;
    for (int r = 0; r < repeats; ++r) {
      TOptions options;
      options.renderer = tvcore::RendererKind::GL;
      TMissionDriver d(options);
      d.ToBriefing({.ship = 1 + m % 5, .weapon = m % 4, .mission = m});
      const double cpu0 = ProcessCpuSeconds();
      const auto t0 = Clock::now();
      d.PressStart();
      d.Frame();
      glFinish();
      const auto t1 = Clock::now();
      cpus.push_back(1000 * (ProcessCpuSeconds() - cpu0));
      if (!d.Boxes().empty() || ScreenState != 200) {
        std::fprintf(stderr, "mission %d failed: %s\n", m + 1, d.Boxes().empty() ? "" : d.Boxes().front().text.c_str());
        return 1;
      }
      times.push_back(Ms(t1 - t0));
    }
    std::sort(times.begin(), times.end());
    std::sort(cpus.begin(), cpus.end());
    std::printf("  mission %d (map music %s): median %.0f ms (min %.0f, max %.0f), CPU %.0f ms over all threads\n",
                m + 1, MapData.Music.Str().c_str(), times[times.size() / 2], times.front(), times.back(),
                cpus[cpus.size() / 2]);
  }
  return 0;
}

// Scripted flight: the mouse sweeps the ship around, the fire button is held.
std::vector<tvtest::InputEvent> FlightInput(int frame) {
  const double t = frame * 0.05;
  const int dx = static_cast<int>(std::lround(12 * std::sin(t)));
  const int dy = static_cast<int>(std::lround(8 * std::cos(t * 0.7)));
  return {tvtest::Mouse(512 + dx, 368 + dy), tvtest::Button(1, true), tvtest::Key(57, true)};
}

// What a mission object is, by the key the mission gives its mesh or actor.
std::string KindOfObject(const std::string& key) {
  auto starts = [&key](const char* prefix) { return key.rfind(prefix, 0) == 0; };
  if (key == "Statek_TVM" || key == "Gracz_Shield") return "ship and shield";
  if (starts("gracz_naboj")) return "bullets and shots";
  if (starts("Przeciwnik_") || starts("Boss")) return "enemies and boss";
  if (key.find("powerup") != std::string::npos) return "powerups";
  return "scenery";
}

// Each render pass's share over a third of the run (at least 30 frames), with the GPU's work
// finished at every change of pass and of the kind of thing drawn; `frame(i)` runs the i-th
// of those frames. Per kind: milliseconds, draw calls, triangles, samples that passed the
// depth test and pixels shaded, per frame; the pixels shaded over the frame's pixels are the
// overdraw.
template <class F>
void PrintPassTimes(int frames, F frame) {
  tvtest::SetPassTimings(true, KindOfObject);
  tvtest::ResetPassTimes();
  const int timed = std::max(30, frames / 3);
  for (int i = 0; i < timed; ++i) frame(i);
  tvtest::SetPassTimings(false);
  bench::PrintPassTimes(timed);
}

int Frame(bool gl, int frames) {
  TOptions options;
  Settings.Apply(options);
  options.renderer = gl ? tvcore::RendererKind::GL : tvcore::RendererKind::Null;
  options.frameMs = 16;
  TMissionDriver d(options);
  d.StartMission({.ship = 1, .weapon = 0, .mission = 0});
  if (!d.Boxes().empty() || ScreenState != 200) {
    std::fprintf(stderr, "the mission did not start: %s\n", d.Boxes().empty() ? "" : d.Boxes().front().text.c_str());
    return 1;
  }
  // Warm up past the fade-in at weapon level 10.
  for (int i = 0; i < 150; ++i) {
    PlayerState.WeaponLevel = 10;
    d.Frame(FlightInput(i));
  }
  int bullets = 0;
  const double cpu0 = ProcessCpuSeconds(), main0 = ThreadCpuSeconds();
  const auto t0 = Clock::now();
  for (int i = 0; i < frames; ++i) {
    PlayerState.WeaponLevel = 10;
    d.Frame(FlightInput(i));
    if (gl) glFinish();
    for (const TPlayerBullet& b : PlayerState.Bullets) bullets += b.Active != 0;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const double cpu = ProcessCpuSeconds() - cpu0, mainCpu = ThreadCpuSeconds() - main0;
  if (ScreenState != 200 || !d.Boxes().empty()) {
    std::fprintf(stderr, "the mission ended during the run\n");
    return 1;
  }
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("mission frame, %s renderer, 1024 x 768, %d frames, LP_NUM_THREADS=%s\n", gl ? "GL" : "null", frames,
              threads ? threads : "(default)");
  Settings.Print();
  if (gl) std::printf("  %.1f frames per second (each frame finished)\n", frames / seconds);
  std::printf("  %.2f ms per frame wall, %.2f ms CPU per frame over all threads, %.2f ms on the drawing thread\n",
              1000 * seconds / frames, 1000 * cpu / frames, 1000 * mainCpu / frames);
  std::printf("  %.1f player bullets in flight per frame on average\n", static_cast<double>(bullets) / frames);
  if (gl) PrintPassTimes(frames, [&d, frames](int i) {
    PlayerState.WeaponLevel = 10;
    d.Frame(FlightInput(frames + i));
  });
  if (const char* shot = std::getenv("SKV_BENCH_SHOT"); gl && shot) tvtest::SaveScreenshot(shot);
  return 0;
}

// Fills every free enemy slot with an enemy of the map's types, spread over the field ahead of
// the ship and coming slowly, so that the field always holds twenty.
void FillEnemySlots(int frame) {
  const int types = std::max(1, static_cast<int>(EnemyTypeCount));
  for (int i = 1; i <= 20; ++i) {
    if (Enemies[i].Active != 0) continue;
    const int k = frame + 7 * i;
    const double x = 200 + (k * 37) % 600;
    const double z = -350 + (k * 53) % 700;
    SpawnEnemy(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(1 + k % types), x, z, 0.04, 0);
  }
}

struct TCounts {
  double enemies = 0, shots = 0, bullets = 0;
};

int Wave(bool gl, int frames) {
  TOptions options;
  Settings.Apply(options);
  options.renderer = gl ? tvcore::RendererKind::GL : tvcore::RendererKind::Null;
  options.frameMs = 16;
  TMissionDriver d(options);
  d.StartMission({.ship = 1, .weapon = 0, .upgrades = {0, 1, 2, 3}, .mission = 0});
  if (!d.Boxes().empty() || ScreenState != 200) {
    std::fprintf(stderr, "the mission did not start: %s\n", d.Boxes().empty() ? "" : d.Boxes().front().text.c_str());
    return 1;
  }
  // The ship cannot be lost, its gun never overheats and the clock stays in the waves.
  auto keep = [](int frame) {
    PlayerState.WeaponLevel = 10;
    PlayerState.Heat = 0;
    PlayerState.Life = 100;
    PlayerState.Armour = 100;
    MissionSeconds = 0;
    FillEnemySlots(frame);
  };
  for (int i = 0; i < 150; ++i) {
    keep(i);
    d.AdvanceClock(16);
    d.Frame(FlightInput(i));
  }
  TCounts counts;
  const double cpu0 = ProcessCpuSeconds(), main0 = ThreadCpuSeconds();
  const auto t0 = Clock::now();
  for (int i = 0; i < frames; ++i) {
    keep(150 + i);
    d.AdvanceClock(16);
    d.Frame(FlightInput(150 + i));
    if (gl) glFinish();
    for (const TEnemyRecord& e : Enemies) counts.enemies += e.Active != 0;
    for (const TShotRecord& s : Shots) counts.shots += s.Active != 0;
    for (const TPlayerBullet& b : PlayerState.Bullets) counts.bullets += b.Active != 0;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const double cpu = ProcessCpuSeconds() - cpu0, mainCpu = ThreadCpuSeconds() - main0;
  if (ScreenState != 200 || !d.Boxes().empty()) {
    std::fprintf(stderr, "the mission ended during the run\n");
    return 1;
  }
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("mission frame in the thick of a wave, %s renderer, 1024 x 768, %d frames, LP_NUM_THREADS=%s\n",
              gl ? "GL" : "null", frames, threads ? threads : "(default)");
  Settings.Print();
  if (gl) std::printf("  %.1f frames per second (each frame finished)\n", frames / seconds);
  std::printf("  %.2f ms per frame wall, %.2f ms CPU per frame over all threads, %.2f ms on the drawing thread\n",
              1000 * seconds / frames, 1000 * cpu / frames, 1000 * mainCpu / frames);
  std::printf("  on average per frame: %.1f enemies, %.1f enemy and turret shots, %.1f player bullets; %d killed\n",
              counts.enemies / frames, counts.shots / frames, counts.bullets / frames, EnemiesKilled);
  if (gl) PrintPassTimes(frames, [&d, &keep, frames](int i) {
    keep(150 + frames + i);
    d.AdvanceClock(16);
    d.Frame(FlightInput(150 + frames + i));
  });
  if (const char* shot = std::getenv("SKV_BENCH_SHOT"); gl && shot) tvtest::SaveScreenshot(shot);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The settings' options, taken out of the arguments.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 < argc && Settings.Take(a, argv[i + 1])) ++i;
    else args.push_back(argv[i]);
  }
  argc = static_cast<int>(args.size());
  argv = args.data();
  const std::string what = argc > 1 ? argv[1] : "";
  try {
    if (what == "start") return Start(argc > 2 ? std::max(1, std::atoi(argv[2])) : 3);
    if (what == "frame") {
      const std::string renderer = argc > 2 ? argv[2] : "gl";
      const int frames = argc > 3 ? std::max(10, std::atoi(argv[3])) : 600;
      return Frame(renderer == "gl", frames);
    }
    if (what == "wave") {
      const std::string renderer = argc > 2 ? argv[2] : "gl";
      const int frames = argc > 3 ? std::max(10, std::atoi(argv[3])) : 600;
      return Wave(renderer == "gl", frames);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: mission_bench start [repeats] | frame gl|null [frames] | wave gl|null [frames]\n"
               "       [--antialias N] [--filter N] [--shadows N]\n");
  return 2;
}
