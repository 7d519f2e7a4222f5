#pragma once
// The game run headless up to its main menu, with helpers to point and click with the
// scripted mouse and to read one frame's 2D and text batches from the null renderer's record.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "TestSeams.h"
#include "core/DrawList.h"

class MenuTest : public GameTest {
protected:
  // From the intro through the logo and title screens to the first main-menu frame.
  void StartToMainMenu();
  // Moves the pointer to (x, y) with the first button held or not, at once.
  void PointAt(int x, int y, bool button = false);
  // One pass of the dispatcher with the pointer at (x, y); the frames it presented.
  int MenuFrame(int x, int y, bool button = false);

  // Clicks the main-menu item whose box holds row y and lets the button go: the next pass
  // runs the item's screen.
  void OpenFromMainMenu(int y);
  // `n` passes with the pointer at (x, y) and no button held.
  void Rest(int x, int y, int n);

  // Makes the engine report `ms` as the last frame's time from now on: the clock is fixed
  // and one bare frame is presented.
  void SetFrameTime(float ms);

  // Stops every sound item, so that the items a step plays can be read afterwards.
  void StopAllSounds();
  // The sound items playing now.
  std::set<int> PlayingSounds();

  // The quads drawn between Begin2D and End2D of a frame, and the texts between BeginText
  // and EndText, in drawing order.
  static std::vector<tvcore::QuadCmd> Batch2D(const tvcore::Frame& frame);
  static std::vector<tvcore::TextCmd> TextBatch(const tvcore::Frame& frame);
  // The packed colour the game makes from components 0..1.
  static TVColour Colour(double r, double g, double b, double a);
  // Text of a TextCmd as 8-bit text.
  static std::string Text(const tvcore::TextCmd& t);
  // The keys of the scene objects a frame draws, in drawing order.
  static std::vector<std::string> DrawnObjects(const tvcore::Frame& frame);
};
