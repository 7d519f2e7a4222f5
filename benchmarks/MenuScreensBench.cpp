// Frames per second of the menu screens as the game draws them: the real game on the
// generated data set, started through its intro, logo and title, then each screen's routine
// run by the frame dispatcher back to back, with the pointer resting off every button.
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 build/benchmarks/menu_screens_bench [frames]
//
// Prints one line per screen: its state, its name and the frames per second of wall time.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Application.h"
#include "Clock.h"
#include "Paths.h"
#include "TestSeams.h"
#include "uMain.h"
#include "uMenu.h"
#include "uProfiles.h"

namespace {

void IdlePass() {
  app::Application->ProcessMessages();
  bool done = true;
  if (app::Application->OnIdle) app::Application->OnIdle(done);
}

bool RunUntil(std::uint8_t state, int limit) {
  for (int i = 0; i < limit && ScreenState != state; ++i) IdlePass();
  return ScreenState == state;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
  rt::SetProgramFolder(SKV_GAME_DIR "/");
  if (chdir(SKV_GAME_DIR) != 0) return 1;

  // Long frames take the start-up screens and their fades quickly; the application's clock
  // stands still while the skipped intro ends, as in the game's tests.
  tvtest::SetFixedFrameTime(500);
  app::SetClock([] { return std::uint64_t{100000}; });
  app::Application->Initialize();
  app::Application->Title = "SKARVELIN";
  app::Application->CreateForm(mf);
  if (!mf) return 1;
  app::Application->ShowMainForm();
  mf->SetFocused(true);
  mf->FormClick(10, 10);
  if (!RunUntil(100, 5000)) {
    std::fprintf(stderr, "the game did not reach the main menu (state %d)\n", ScreenState);
    return 1;
  }
  tvtest::SetFixedFrameTime(-1);
  app::SetClock(nullptr);

  // A pilot in memory only (nothing here saves): slot 1 on mission 1.
  PilotProfiles.Used(1) = 1;
  PilotProfiles.SetName(1, "BENCH");
  PilotSlot = 1;
  MissionIndex = 0;
  LoadMissionRecord(1);

  struct TScreen {
    std::uint8_t state;
    const char* name;
  };
  for (const TScreen s : {TScreen{100, "main menu"}, TScreen{101, "pilot screen"}, TScreen{120, "briefing"},
                          TScreen{140, "shop"}, TScreen{121, "ship selection"}}) {
    ScreenState = s.state;
    for (int i = 0; i < 20; ++i) IdlePass();  // warm-up
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) IdlePass();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%3d %-15s %7.1f fps\n", s.state, s.name, frames / seconds);
  }
  app::Application->DestroyForms();
  return 0;
}
