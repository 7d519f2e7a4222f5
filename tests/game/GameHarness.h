#pragma once
// Runs the real game program headless in the test process: the application object, the
// main form and the frame dispatcher, on the fixture's program folder, with the engine's
// fixed frame time, scripted input and (by default) the null renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "TestSeams.h"

class GameTest : public ::testing::Test {
protected:
  static constexpr float kFrameMs = 30.0f;

  void SetUp() override;
  void TearDown() override;

  // A fresh copy of the fixture's data set for this test (it may change or remove files).
  std::string Folder() const { return folder_; }
  // Runs the test on another program folder (with a trailing '/') instead of the fixture's.
  void UseFolder(const std::string& folder);
  // Writes the configuration file of the fixture with changes.
  void WriteConfig(const TGameConfig& config);

  // ProgramMain up to the message loop: the application, its title and the main form.
  void CreateGame();
  // One pass of the message loop as the application runs it: pending messages, then the
  // idle handler; an exception goes to the application's exception handling. Before the
  // engine exists the next frame of scripted input is applied here.
  void IdlePass();
  // Ends the intro video as a click on the window would and runs the pass that sets the
  // engine up: the game is then on the logo screen.
  void FinishIntro();
  // Idle passes until ScreenState is `state` (at most `limit` passes); the passes made.
  int RunUntilState(int state, int limit = 2000);

  // Error boxes shown (caption and text), captured instead of shown.
  struct Box {
    std::string caption, text;
    std::vector<std::string> logAtBox;  // the engine log when the box came up
  };
  std::vector<Box> boxes;

private:
  std::string folder_;
  std::string oldCwd_;
};
