#include "GameHarness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Application.h"
#include "Clock.h"
#include "Canvas.h"
#include "MessageBox.h"
#include "Paths.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMenu.h"
#include "uRunState.h"

namespace fs = std::filesystem;

namespace {

// The master copy of the data set, built once per test program and removed at its end.
struct TMasterFolder {
  std::string path;
  TMasterFolder() : path((fs::temp_directory_path() / ("skv_game_fixture_" + std::to_string(getpid()))).string() + "/") {
    fs::create_directories(path);
    gamefixture::BuildDataSet(path);
  }
  ~TMasterFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const std::string& MasterFolder() {
  static const TMasterFolder folder;
  return folder.path;
}

}  // namespace

void GameTest::SetUp() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string master = MasterFolder();
  // A folder of its own for every run, also for a test repeated or set up again in this
  // process: the engine starts a log file anew only the first time a run names it.
  static int runs = 0;
  folder_ = master.substr(0, master.size() - 1) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(++runs) + "/";
  fs::remove_all(folder_);
  fs::copy(master, folder_, fs::copy_options::recursive);
  oldCwd_ = fs::current_path().string();
  fs::current_path(folder_);
  rt::SetProgramFolder(folder_);

  // Each test is a new run of the program, whatever ran before it in this process.
  ResetRunState();
  tvtest::UseRenderer(tvcore::RendererKind::Null);
  tvtest::SetFixedFrameTime(kFrameMs);
  tvtest::ResetInput();
  tvtest::ClearFrames();
  app::SetMessageBoxHook([this](const std::string& caption, const std::string& text) {
    boxes.push_back({caption, text, gamefixture::LogLines(folder_)});
  });
  // The application's clock stands still: the intro video ends only when it is skipped.
  app::SetClock([] { return std::uint64_t{100000}; });
  app::Application->Initialize();
}

void GameTest::TearDown() {
  app::Application->DestroyForms();
  app::Application->OnIdle = nullptr;
  LoadMissionPicture = nullptr;
  app::SetMessageBoxHook(nullptr);
  app::SetTextWidthHook(nullptr);
  app::SetClock(nullptr);
  tvtest::ResetInput();
  tvtest::SetFixedFrameTime(-1);
  fs::current_path(oldCwd_);
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

void GameTest::UseFolder(const std::string& folder) {
  std::error_code ec;
  fs::remove_all(folder_, ec);
  folder_ = folder;
  fs::current_path(folder_);
  rt::SetProgramFolder(folder_);
}

void GameTest::WriteConfig(const TGameConfig& config) {
  std::FILE* f = std::fopen((folder_ + "config.dat").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(config.Bytes.data(), 1, config.Bytes.size(), f);
  std::fclose(f);
}

void GameTest::CreateGame() {
  app::Application->Title = "SKARVELIN";
  app::Application->CreateForm(mf);
  if (!mf) return;
  app::Application->ShowMainForm();
  mf->SetFocused(true);
  tvtest::SetInputWindow(mf->Handle());
}

void GameTest::IdlePass() {
  if (!mf || !mf->Engine) tvtest::ApplyNextInput();
  app::Application->ProcessMessages();
  bool done = true;
  try {
    if (app::Application->OnIdle) app::Application->OnIdle(done);
  } catch (...) {
    app::Application->HandleException(std::current_exception());
  }
}

void GameTest::FinishIntro() {
  ASSERT_NE(mf, nullptr);
  mf->FormClick(10, 10);
  IdlePass();
  ASSERT_EQ(ScreenState, 1);
}

int GameTest::RunUntilState(int state, int limit) {
  int passes = 0;
  while (ScreenState != state && passes < limit && !app::Application->Terminated()) {
    IdlePass();
    ++passes;
  }
  return passes;
}
