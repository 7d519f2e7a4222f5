/*
 * Builds a throwaway program folder from the data set, with links and copies, then points the
 * working folder, the program folder and the application's hooks at it. The run is driven one
 * dispatcher pass at a time. The constructor must run before Boot, ToBriefing or PressStart. Frame
 * queues scripted input and works out the pass's frames from the current engine's present counter.
 * The clock hook reads the file-scope millisecond value that AdvanceClock raises. The destructor
 * clears the hooks, restores the working folder and deletes the run folder. Passes and Objects
 * only read the null renderer's last frame and the current world.
 */
#include "MissionDriver.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Application.h"
#include "Clock.h"
#include "Canvas.h"
#include "MessageBox.h"
#include "ITVEngine.h"
#include "Paths.h"
#include "Scene3DHelpers.h"
#include "core/EngineCore.h"
#include "core/World3D.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMissionBegin.h"
#include "uProfiles.h"
#include "uRunState.h"

namespace fs = std::filesystem;

namespace missiondriver {

namespace {

// The application's clock while a driver runs.
std::uint64_t gClockMs = 100000;
// Files of the data set's top folder up to this size are copied into the run's folder (the
// stored records and small files the game may rewrite); bigger ones are linked.
constexpr std::uintmax_t kCopyLimit = 1 << 20;
// The stored records in the graphics folder, which the game rewrites.
constexpr const char* kStoredRecords[] = {"i_spec6.dds", "i_spec7.dds"};

// Makes `dir` (a link to a folder) a real folder of links to the folder's entries.
void UnfoldLink(const fs::path& dir) {
  // The target is read before the link is removed. Each entry then gets its own link, so one entry
  // can later be swapped for a copy without touching its siblings or the data set.
  const fs::path target = fs::read_symlink(dir);
  fs::remove(dir);
  fs::create_directory(dir);
  for (const auto& entry : fs::directory_iterator(target)) fs::create_symlink(entry.path(), dir / entry.path().filename());
}

// Each call yields a distinct folder under the temp folder, named from the process id, the current
// gtest name ("run" outside a test) and a per-process counter. For example, ..._Foo_1/ is followed
// by ..._Foo_2/ for the next driver. The trailing '/' lets callers append names by string
// concatenation.
std::string RunFolderName() {
  static int runs = 0;
  std::string test = "run";
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) test = info->name();
  return (fs::temp_directory_path() /
          ("skv_mission_" + std::to_string(getpid()) + "_" + test + "_" + std::to_string(++runs)))
             .string() +
         "/";
}

}  // namespace

// Copies each step's Key in step order; repeated keys are kept.
std::vector<std::string> TPasses::Keys(const std::vector<tvcore::DrawObjectStep>& steps) {
  std::vector<std::string> keys;
  keys.reserve(steps.size());
  for (const auto& s : steps) keys.push_back(s.Key);
  return keys;
}

TMissionDriver::TMissionDriver(TOptions options) : options_(std::move(options)) {
  // The last argument 0 keeps a value the environment already holds, so a caller can still pick
  // other SDL drivers.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // data_ always ends in '/' so file names can be appended by concatenation. The check below
  // requires the bosses model folder to exist under it.
  data_ = options_.dataSet.empty() ? std::string(SKV_GAME_DIR) : options_.dataSet;
  if (data_.back() != '/') data_ += '/';
  if (!fs::exists(rt::ResolvePath(data_, "models\\bosses")))
    throw std::runtime_error("no mission data set in " + data_ + " (build the project first)");

  // A folder of links to the data set; the stored records and small top-level files are
  // copies, the engine log starts anew.
  folder_ = RunFolderName();
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  for (const auto& entry : fs::directory_iterator(data_)) {
    const std::string name = entry.path().filename().string();
    // The log and the stored score and profile files are left out, so each run starts without
    // them.
    if (name == "debugfile.txt" || name == "scores.dat" || name == "profiles.dat") continue;
    // Regular files up to 1 MiB (1 << 20 bytes) are copied so the game may rewrite them. Folders
    // and larger files become links; a 2 MiB file, for example, is linked.
    if (entry.is_regular_file() && entry.file_size() <= kCopyLimit) {
      fs::copy_file(entry.path(), folder_ + name);
    } else {
      fs::create_symlink(entry.path(), folder_ + name);
    }
  }
  // graphics is a link at this point, since every top-level folder was linked above. Unfolding it
  // lets the two records be replaced while the other graphics stay linked.
  const fs::path graphics = rt::ResolvePath(folder_, "graphics");
  UnfoldLink(graphics);
  for (const char* r : kStoredRecords) {
    const fs::path record = graphics / r;
    // Only a record that is still a link gets replaced by a copy of its target; a missing record
    // is skipped.
    if (fs::is_symlink(record)) {
      const fs::path source = fs::read_symlink(record);
      fs::remove(record);
      fs::copy_file(source, record);
    }
  }

  // The configuration: the data set's, with the test's changes, in a 1024 x 768 window.
  {
    // The stored bytes are read straight into the array. A short or missing file leaves the
    // remaining bytes as the constructor set them.
    TGameConfig config;
    std::ifstream in(folder_ + "config.dat", std::ios::binary);
    in.read(reinterpret_cast<char*>(config.Bytes.data()), static_cast<std::streamsize>(config.Bytes.size()));
    config.DisplayFlag() = 1;
    config.SetWidth(1024);
    config.SetHeight(768);
    // The test's hook runs last, on top of the forced display flag and window size.
    if (options_.config) options_.config(config);
    // Truncation rewrites the file with exactly the array's size.
    std::ofstream out(folder_ + "config.dat", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(config.Bytes.data()), static_cast<std::streamsize>(config.Bytes.size()));
  }

  // The old working folder is kept for the destructor. From here on, relative paths resolve inside
  // the run folder.
  oldCwd_ = fs::current_path().string();
  fs::current_path(folder_);
  rt::SetProgramFolder(folder_);

  // The global run state and every test seam are reset before Initialize, because the game's state
  // is shared by all drivers in the process.
  ResetRunState();
  tvtest::UseRenderer(options_.renderer);
  tvtest::SetFixedFrameTime(options_.frameMs);
  tvtest::SetRandomSeed(options_.seed);
  tvtest::ResetInput();
  tvtest::ClearFrames();
  // Each box records the log as it stood at that moment, read from the run folder's debugfile.txt.
  app::SetMessageBoxHook([this](const std::string& caption, const std::string& text) {
    boxes_.push_back({caption, text, LogLines()});
  });
  // The clock restarts at 100000 ms for each driver.
  gClockMs = 100000;
  app::SetClock([] { return gClockMs; });
  app::Application->Initialize();
}

// Every hook the run installed is cleared, so a later driver starts without callbacks that capture
// this one. Errors from restoring the folder or removing the run folder go into ec, so the
// destructor does not throw.
TMissionDriver::~TMissionDriver() {
  app::Application->DestroyForms();
  app::Application->OnIdle = nullptr;
  LoadMissionPicture = nullptr;
  app::SetMessageBoxHook(nullptr);
  app::SetTextWidthHook(nullptr);
  app::SetClock(nullptr);
  tvtest::ResetInput();
  tvtest::OnNullFrame(nullptr);
  tvtest::SetFixedFrameTime(-1);
  tvtest::SetRandomSeed(-1);
  std::error_code ec;
  fs::current_path(oldCwd_, ec);
  fs::remove_all(folder_, ec);
}

std::string TMissionDriver::Detach(const std::string& relPath) {
  fs::path at = folder_;
  const fs::path rel(relPath);
  for (auto it = rel.begin(); it != rel.end(); ++it) {
    at /= *it;
    if (!fs::is_symlink(at)) continue;
    if (std::next(it) == rel.end()) {
      const fs::path source = fs::read_symlink(at);
      fs::remove(at);
      if (fs::is_directory(source)) {
        fs::copy(source, at, fs::copy_options::recursive);
      } else {
        fs::copy_file(source, at);
      }
    } else {
      UnfoldLink(at);
    }
  }
  return at.string();
}

void TMissionDriver::Boot() {
  // Boot runs at most once per driver: once mf exists, the call returns.
  if (mf) return;
  app::Application->Title = "SKARVELIN";
  app::Application->CreateForm(mf);
  if (!mf) throw std::runtime_error("the main form was not created");
  app::Application->ShowMainForm();
  mf->SetFocused(true);
  tvtest::SetInputWindow(mf->Handle());
  // The intro skipped by a click; the next pass sets the engine up and builds the menu scene.
  mf->FormClick(10, 10);
  // One pass handles the click. Any screen other than the logo throws, with the first box's text
  // when there is one.
  Frame();
  if (ScreenState != Screen::Logo)
    throw std::runtime_error("the game did not reach the logo screen" +
                             (boxes_.empty() ? std::string() : ": " + boxes_.front().text));
}

void TMissionDriver::ToBriefing(const TPilot& pilot) {
  Boot();
  // The slot's profile is overwritten: all upgrade items are reset to 0, then the listed ones set
  // to 1, which must lie in 0..UpgradeItems-1.
  const int p = pilot.slot;
  PilotSlot = p;
  PilotProfiles.Used(p) = 1;
  PilotProfiles.SetName(p, "Driver");
  PilotProfiles.Ship(p) = pilot.ship;
  PilotProfiles.Weapon(p) = static_cast<std::uint8_t>(pilot.weapon);
  for (int j = 0; j < TPilotProfiles::UpgradeItems; ++j) PilotProfiles.Upgrades(p, j) = 0;
  for (int j : pilot.upgrades) PilotProfiles.Upgrades(p, j) = 1;
  PilotProfiles.Skin(p) = pilot.skin;
  MissionIndex = pilot.mission;
  // The record number is one past the zero-based MissionIndex; mission 0 loads record 1.
  LoadMissionRecord(MissionIndex + 1);
  ScreenState = Screen::Briefing;
}

void TMissionDriver::PressStart() {
  try {
    // Any exception from storing, saving or starting is handed to HandleException, as from the
    // dispatcher, so it surfaces in Boxes and Ended rather than propagating to the test.
    PilotProfiles.MissionStore(PilotSlot) = static_cast<std::uint8_t>(MissionIndex);
    SaveProfiles();
    ::StartMission();
  } catch (...) {
    app::Application->HandleException(std::current_exception());
  }
}

void TMissionDriver::StartMission(const TPilot& pilot) {
  ToBriefing(pilot);
  PressStart();
}

// The present counter is read before and after the idle handler. With the same engine on both
// sides, the difference is the pass's frames. If the pass made a new engine, its whole count is
// used: a start that presented once returns 1. With no engine after the pass, the result is 0.
int TMissionDriver::Frame(std::vector<tvtest::InputEvent> input) {
  tvtest::QueueInput(std::move(input));
  const ITVEngine* engine = mf ? mf->Engine.get() : nullptr;
  const std::int64_t before = engine ? tvcore::Current().clock.FramesPresented() : 0;
  // Without an engine nothing presents, so the input is applied here.
  if (!engine) tvtest::ApplyNextInput();
  app::Application->ProcessMessages();
  // OnIdle receives done by reference; its value afterwards is not used.
  bool done = true;
  try {
    if (app::Application->OnIdle) app::Application->OnIdle(done);
  } catch (...) {
    app::Application->HandleException(std::current_exception());
  }
  const ITVEngine* now = mf ? mf->Engine.get() : nullptr;
  if (!now) return 0;
  // An engine made during the pass (a mission start) counts its frames from its first.
  const std::int64_t presented = tvcore::Current().clock.FramesPresented() - (now == engine ? before : 0);
  // A pass that presented nothing applies its input afterwards, so that it stays this pass's.
  if (presented == 0 && engine) tvtest::ApplyNextInput();
  return static_cast<int>(presented);
}

void TMissionDriver::Frames(int n) {
  // Stops early once the application has terminated, so passes after a fatal error are not run.
  for (int i = 0; i < n && !Ended(); ++i) Frame();
}

std::uint64_t TMissionDriver::Clock() const { return gClockMs; }
void TMissionDriver::AdvanceClock(std::uint64_t ms) { gClockMs += ms; }

std::vector<std::string> TMissionDriver::LogLines() const {
  std::vector<std::string> lines;
  std::ifstream f(folder_ + "debugfile.txt");
  std::string line;
  while (std::getline(f, line)) {
    // A trailing carriage return is stripped so CRLF lines compare equal to plain text. A missing
    // log yields an empty list.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> TMissionDriver::ProgressLines() const {
  std::vector<std::string> out;
  for (const std::string& l : LogLines())
    if (l.rfind("SKARVELIN", 0) == 0) out.push_back(l);
  return out;
}

bool TMissionDriver::Ended() const { return app::Application->Terminated(); }

const tvcore::Frame& TMissionDriver::LastFrame() { return tvtest::LastFrame(); }

// Walks the commands once, keeping a flag for an open surface: a SurfaceStep with Begin sets it,
// one without clears it. Draw steps and particle calls go to glow or main by that flag, and a sky
// counts only outside a surface. Other commands are skipped.
TPasses TMissionDriver::Passes(const tvcore::Frame& frame) {
  TPasses p;
  bool inSurface = false;
  for (const auto& c : frame.commands) {
    if (const auto* call = std::get_if<tvcore::CallCmd>(&c)) {
      if (call->name == "RenderParticles") ++(inSurface ? p.glowParticles : p.mainParticles);
      if (call->name == "RenderSky" && !inSurface) ++p.skies;
      continue;
    }
    const auto* scene = std::get_if<tvcore::SceneCmd>(&c);
    if (!scene) continue;
    if (const auto* s = std::get_if<tvcore::SurfaceStep>(&scene->Step)) {
      inSurface = s->Begin;
    } else if (const auto* d = std::get_if<tvcore::DrawObjectStep>(&scene->Step)) {
      (inSurface ? p.glow : p.main).push_back(*d);
    }
  }
  return p;
}

std::vector<tvcore::SceneObject*> TMissionDriver::Objects(const std::string& key) {
  std::vector<tvcore::SceneObject*> out;
  // Scans every object of the current world and returns all matches of the key, in the world's
  // iteration order.
  for (const auto& [index, object] : tvcore::CurrentWorld().Objects())
    if (object->Key == key) out.push_back(object.get());
  return out;
}

}  // namespace missiondriver
