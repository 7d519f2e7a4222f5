#pragma once
// The mission driver: runs the real game headless in the test process on the generated data
// set, up to the briefing of a pilot, then through StartMission and any number of mission
// frames with scripted input, and lets the test look at the mission's records, the engine's
// objects, the null renderer's frames and the engine log.
//
//   TMissionDriver d;                         // null renderer, 30 ms frames, seed 1
//   d.StartMission({.ship = 3, .weapon = 2, .upgrades = {2, 3}, .mission = 0});
//   d.Frame({tvtest::Key(DIK_SPACE)});        // one mission frame with Space held
//   d.Frames(50);                             // fifty more without new input
//   EXPECT_EQ(PlayerState.Life, 100);
//   auto passes = TMissionDriver::Passes(d.LastFrame());
//
// The game runs on a folder of links to the data set (SKV_GAME_DIR unless another is named),
// so that the engine log, the stored records it writes and the files a test changes stay
// apart from the data set: Detach gives a writable copy of any file of it.
//
// One driver at a time: the game's state is global. Benchmarks use the driver directly;
// tests derive from MissionTest below.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSeams.h"
#include "core/DrawList.h"
#include "core/SceneCommands.h"
#include "core/Settings.h"
#include "uConfig.h"

namespace tvcore {
struct SceneObject;
}

namespace missiondriver {

// The pilot whose briefing the driver brings up.
struct TPilot {
  int slot = 1;                // PilotSlot, 1..5
  int ship = 1;                // PilotProfiles.Ship, 1..5
  int weapon = 0;              // PilotProfiles.Weapon: 0 laser, 1 plasma, 2 gauss, 3 machinegun
  std::vector<int> upgrades{}; // upgrade items 0..14 the pilot owns (set to 1, the rest 0)
  int skin = 0;                // PilotProfiles.Skin in the profile before the start
  int mission = 0;             // MissionIndex, counted from 0
};

struct TOptions {
  tvcore::RendererKind renderer = tvcore::RendererKind::Null;
  float frameMs = 30.0f;       // the engine's fixed frame time
  std::int64_t seed = 1;       // the shared random generator's seed at every engine set-up
  std::string dataSet;         // folder of the data set; empty: SKV_GAME_DIR
  // Changes to the data set's configuration before the game starts (for example the
  // shadows); the window is always 1024 x 768.
  std::function<void(TGameConfig&)> config;
};

// An error box the game showed, with the engine log as it stood then.
struct TBox {
  std::string caption, text;
  std::vector<std::string> logAtBox;
};

// The scene draw steps of one frame: those drawn into the glow surface, and the rest of the
// frame (the main pass), each in call order.
struct TPasses {
  std::vector<tvcore::DrawObjectStep> glow, main;
  int glowParticles = 0, mainParticles = 0;  // RenderParticles steps
  int skies = 0;                             // RenderSky steps (main pass)
  // The keys of the drawn objects, in order.
  static std::vector<std::string> Keys(const std::vector<tvcore::DrawObjectStep>& steps);
};

class TMissionDriver {
public:
  explicit TMissionDriver(TOptions options = {});
  ~TMissionDriver();
  TMissionDriver(const TMissionDriver&) = delete;
  TMissionDriver& operator=(const TMissionDriver&) = delete;

  // The program folder of this run (links to the data set), with a trailing '/'.
  const std::string& Folder() const { return folder_; }
  // Makes the file `relPath` (native, relative to the program folder, e.g.
  // "models/desert/map.dat") a writable copy of its own, so that the test may change or
  // remove it without touching the data set; returns its full path.
  std::string Detach(const std::string& relPath);

  // The game program started as the player starts it: the main form, the intro skipped,
  // the engine set up, the profiles, sounds and menu scene loaded (the logo screen).
  void Boot();
  // The briefing of `pilot`: boots when needed, writes the pilot into the profiles, sets
  // PilotSlot and MissionIndex, loads the mission record as pilot selection does and sets
  // ScreenState to the briefing.
  void ToBriefing(const TPilot& pilot);
  // The briefing's start button: MissionIndex stored in the pilot's profile, the profiles
  // saved, StartMission. An exception goes to the application's handling, as it does from
  // the dispatcher (critical-error line, error box, program ended).
  void PressStart();
  // ToBriefing, then PressStart.
  void StartMission(const TPilot& pilot);

  // One pass of the dispatcher (one mission frame while ScreenState is 200) with `input`
  // as this frame's scripted input: the input reads after this frame's present see it.
  // Returns the frames presented during the pass.
  int Frame(std::vector<tvtest::InputEvent> input = {});
  // n passes without new input.
  void Frames(int n);

  // The application's clock (milliseconds): timers and the music positions run on it. It
  // stands still unless advanced; due timers fire at the next pass.
  std::uint64_t Clock() const;
  void AdvanceClock(std::uint64_t ms);

  // The engine log's lines; those of the game's progress and boss lines ("SKARVELIN..."),
  // without the banner's version and rule lines.
  std::vector<std::string> LogLines() const;
  std::vector<std::string> ProgressLines() const;
  const std::vector<TBox>& Boxes() const { return boxes_; }
  // True once an exception ended the program.
  bool Ended() const;

  // The newest frame of the null renderer.
  static const tvcore::Frame& LastFrame();
  static TPasses Passes(const tvcore::Frame& frame);
  // The objects of the current engine's scene under `key` (meshes, actors, landscapes).
  static std::vector<tvcore::SceneObject*> Objects(const std::string& key);

private:
  TOptions options_;
  std::string data_;
  std::string folder_;
  std::string oldCwd_;
  std::vector<TBox> boxes_;
};

// A test of a running mission: a fresh driver per test. Override Options() to change the
// renderer, the frame time or the configuration.
class MissionTest : public ::testing::Test {
protected:
  void SetUp() override { driver_ = std::make_unique<TMissionDriver>(Options()); }
  void TearDown() override { driver_.reset(); }
  virtual TOptions Options() const { return {}; }
  TMissionDriver& D() { return *driver_; }

private:
  std::unique_ptr<TMissionDriver> driver_;
};

}  // namespace missiondriver
