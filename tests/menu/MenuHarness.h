#pragma once
// The game run headless up to its main menu, with helpers to point and click with the
// scripted mouse and to read one frame's 2D and text batches from the null renderer's record.
#include <gtest/gtest.h>

#include <cstdint>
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

public:
  // The quads drawn between Begin2D and End2D of a frame, and the texts between BeginText
  // and EndText, in drawing order.
  static std::vector<tvcore::QuadCmd> Batch2D(const tvcore::Frame& frame);
  static std::vector<tvcore::TextCmd> TextBatch(const tvcore::Frame& frame);
  // The untextured boxes drawn inside the 2D batches of a frame (not the fade's cover).
  static std::vector<tvcore::BoxCmd> Boxes2D(const tvcore::Frame& frame);
  // The packed colour the game makes from components 0..1.
  static TVColour Colour(double r, double g, double b, double a);
  // Text of a TextCmd as 8-bit text.
  static std::string Text(const tvcore::TextCmd& t);
  // The keys of the scene objects a frame draws, in drawing order.
  static std::vector<std::string> DrawnObjects(const tvcore::Frame& frame);

protected:
  // A pilot in use in slot p with the given name.
  static void GivePilot(int p, const std::string& name);
  // Writes PilotProfiles as the stored profile file (before the game starts and loads it).
  void StoreProfiles() const;
  // The bytes of the stored profile file.
  std::vector<std::uint8_t> StoredProfiles() const;
  // The file the texture under `key` was loaded from ("" when the key names none).
  static std::string TextureFile(const std::string& key);
  // The x at which the screens draw a text of font size `size` centred about c.
  static int Centred(int c, int size, const std::string& text);
};

// Counts the saves of the profile file from its construction on: every save replaces the
// file by renaming a finished temporary file over it.
class ProfileSaveCounter {
public:
  explicit ProfileSaveCounter(const std::string& programFolder);
  ~ProfileSaveCounter();
  ProfileSaveCounter(const ProfileSaveCounter&) = delete;
  ProfileSaveCounter& operator=(const ProfileSaveCounter&) = delete;
  // Saves seen since construction.
  int Count();

private:
  int fd_ = -1;
  int saves_ = 0;
};
