// The high-score screen run headless through the real game: the table's rows, the back
// button's single save, and the submit sequence that starts the submitter of the program
// folder (captured, or run as a small script) once per press.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "MenuHarness.h"
#include "Paths.h"
#include "Shell.h"
#include "TestFiles.h"
#include "uConfig.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMenuFrame.h"
#include "uProfiles.h"
#include "uScores.h"
#include "uTopScore.h"

namespace {

// Pointer places for the screen: the main-menu item's y, points on the submit and back buttons,
// and kAway as an x off every button (paired with y 100).
constexpr int kTopScoreItemY = 380;
constexpr int kSubmitX = 500, kSubmitY = 680;
constexpr int kBackX = 780, kBackY = 680;
constexpr int kAway = 950;

// The stored profile record's path in the program folder; the back test plants a marker there and
// expects the click to overwrite it.
std::string ProfilesFile() { return rt::ProgramPath("Graphics\\i_spec7.dds"); }

class TopScoreTest : public MenuTest {
protected:
  // The hook lambda captures this, so it is cleared before the fixture goes away; otherwise a
  // later start would write into a dead `started`.
  void TearDown() override {
    shell::SetStartProgramHook(nullptr);
    MenuTest::TearDown();
  }

  // From the main menu into the high-score screen, then one frame with the pointer away so no
  // button is lit.
  void OpenTopScores() {
    StartToMainMenu();
    OpenFromMainMenu(kTopScoreItemY);
    ASSERT_EQ(ScreenState, Screen::TopScore);
    Rest(kAway, 100, 1);
  }

  // Every start of a program goes to `started` instead.
  void CaptureStarts() {
    // Each start is recorded by path and reports 0 to the game; no process is run.
    shell::SetStartProgramHook([this](const std::string& path) {
      started.push_back(path);
      return 0;
    });
  }
  std::vector<std::string> started;
};

// Polls every 10 ms until the file opens, about 3001 tries for the default 30000 ms, and returns
// its whole content; "<nothing>" makes a timeout show as a readable mismatch.
std::string ReadWhenThere(const std::string& path, int timeoutMs = 30000) {
  for (int waited = 0; waited <= timeoutMs; waited += 10) {
    std::ifstream in(path);
    if (in) return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "<nothing>";
}

}  // namespace

// Entry 4 gets an empty name, and points run 1000 - 150 i: entry 1 has 850, entry 7 has -50, entry
// 15 has -1250.
TEST_F(TopScoreTest, TheTableShowsNumberedNamesAndSignedPointsInFadingRed) {
  OpenTopScores();
  for (int i = 1; i <= TTopScoreTable::Entries; ++i) {
    TopScoreTable.SetName(i, i == 4 ? "" : "PILOT " + std::to_string(i));
    TopScoreTable.Points(i) = 1000 - 150 * i;  // entries 7 .. 15 negative
  }
  Rest(kAway, 100, 1);
  const tvcore::Frame& frame = tvtest::LastFrame();

  const auto quads = Batch2D(frame);
  ASSERT_EQ(quads.size(), 4u) << "no backdrop picture on this screen";
  const std::vector<std::string> keys = {quads[0].textureKey, quads[1].textureKey, quads[2].textureKey,
                                         quads[3].textureKey};
  EXPECT_EQ(keys, (std::vector<std::string>{"p512x512", "puchar", "p128x64", "p256x64"}));
  EXPECT_EQ(quads[1].x2, 328);
  EXPECT_EQ(quads[1].y2, 238);
  EXPECT_EQ(quads[3].x1, 420);
  EXPECT_EQ(quads[3].x2, 676);

  const auto texts = TextBatch(frame);
  // Six fixed texts (back label, submit label, heading and its shadow, two column titles), then a
  // name and a points text for each of the 15 entries.
  ASSERT_EQ(texts.size(), 6u + 2 * 15);
  EXPECT_EQ(Text(texts[0]), "Text 4");
  EXPECT_EQ(texts[0].x, 780 - MeasureText(22, "Text 4") / 3);
  EXPECT_EQ(Text(texts[1]), "Text 110");
  EXPECT_EQ(texts[1].x, 460);
  EXPECT_EQ(texts[1].y, 666);
  EXPECT_EQ(texts[1].colour, Colour(1, 0.2, 0.2, 0.5));
  EXPECT_EQ(Text(texts[2]), "Text 50");
  EXPECT_EQ(texts[2].x, 450 - MeasureText(42, "Text 50") / 3);
  EXPECT_EQ(texts[2].y, 170);
  EXPECT_EQ(texts[2].colour, Colour(1, 1, 1, 0.4));
  EXPECT_EQ(texts[3].x, 460 - MeasureText(42, "Text 50") / 3);
  EXPECT_EQ(texts[3].colour, Colour(0, 0, 0, 0.3));
  EXPECT_EQ(Text(texts[4]), "Text 51");
  EXPECT_EQ(Text(texts[5]), "Text 52");
  EXPECT_EQ(texts[5].x, 550);
  for (int i = 1; i <= 15; ++i) {
    SCOPED_TRACE(i);
    // Entry i's pair sits at 4 + 2i and 5 + 2i: entry 1 at 6 and 7, entry 15 at 34 and 35, as
    // checked below the loop.
    const auto& name = texts[static_cast<std::size_t>(4 + 2 * i)];
    const auto& points = texts[static_cast<std::size_t>(5 + 2 * i)];
    EXPECT_EQ(Text(name), std::to_string(i) + ". " + (i == 4 ? "" : "PILOT " + std::to_string(i)));
    EXPECT_EQ(name.x, 230);
    EXPECT_EQ(name.y, 240 + 20 * i);
    EXPECT_EQ(Text(points), std::to_string(1000 - 150 * i));
    EXPECT_EQ(points.x, 550);
    EXPECT_EQ(points.y, 240 + 20 * i);
    // The red part fades by 0.01 per row, 0.90 for entry 1 down to 0.76 for entry 15; both texts
    // of a row share it.
    EXPECT_EQ(name.colour, Colour(0.91 - 0.01 * i, 0.6, 0.6, 0.8));
    EXPECT_EQ(points.colour, name.colour);
  }
  EXPECT_EQ(Text(texts[34]), "15. PILOT 15");
  EXPECT_EQ(Text(texts[35]), "-1250");
}

TEST_F(TopScoreTest, SubmitStartsTheProgramFolderSubmitterOncePerPress) {
  CaptureStarts();
  OpenTopScores();
  StopAllSounds();
  // The button stays down for three frames: the pointer jumps to the middle at once, out of
  // the box, so only the first frame starts the submitter.
  MenuFrame(kSubmitX, kSubmitY, true);
  IdlePass();
  IdlePass();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], Folder() + "submit");
  EXPECT_TRUE(PlayingSounds().count(5));
  EXPECT_EQ(MouseX, 512);
  EXPECT_EQ(MouseY, 384);
  EXPECT_EQ(ScreenState, Screen::TopScore);
  // Another press starts another one.
  PointAt(kSubmitX, kSubmitY, false);
  MenuFrame(kSubmitX, kSubmitY, true);
  EXPECT_EQ(started.size(), 2u);
  // The box ends at x 649: the right end of the button's picture starts nothing.
  MenuFrame(660, kSubmitY, true);
  EXPECT_EQ(started.size(), 2u);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(TopScoreTest, TheSubmitterOfTheProgramFolderRunsWhateverTheCurrentDirectory) {
  OpenTopScores();
  // Both folders hold a program "submit"; the one beside the game must run.
  const std::string elsewhere = testfiles::MakeTempDir("topscore_cwd");
  // Each script writes into its own folder, so the file that appears tells which copy ran; writing
  // ran.part and then moving it means ReadWhenThere never reads half a line.
  auto writeScript = [](const std::string& path, const std::string& said) {
    std::ofstream(path) << "#!/bin/sh\necho " << said << " > \"$(dirname \"$0\")/ran.part\" && mv \"$(dirname \"$0\")/ran.part\" \"$(dirname \"$0\")/ran\"\n";
    chmod(path.c_str(), 0755);
  };
  writeScript(Folder() + "submit", "program-folder");
  writeScript(elsewhere + "submit", "current-directory");
  // The current directory now holds the other "submit", so a start resolved against it would write
  // elsewhere + "ran".
  std::filesystem::current_path(elsewhere);
  MenuFrame(kSubmitX, kSubmitY, true);
  EXPECT_EQ(ReadWhenThere(Folder() + "ran"), "program-folder\n");
  EXPECT_FALSE(std::filesystem::exists(elsewhere + "ran"));
  EXPECT_EQ(ScreenState, Screen::TopScore);
}

// No "submit" exists, so the start fails with ENOENT; the last log line names the full path and
// the error text.
TEST_F(TopScoreTest, AFailedStartIsLoggedAndTheGameGoesOn) {
  OpenTopScores();
  ASSERT_FALSE(std::filesystem::exists(Folder() + "submit"));
  MenuFrame(kSubmitX, kSubmitY, true);
  const auto lines = gamefixture::LogLines(Folder());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "SKARVELIN : Cannot start the score submitter \"" + Folder() + "submit\" (" +
                              std::strerror(ENOENT) + ")");
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(EndedByError);
  // Two more frames with the button up show the screen still running after the failure.
  PointAt(kAway, 100, false);
  Rest(kAway, 100, 2);
  EXPECT_EQ(ScreenState, Screen::TopScore);
}

TEST_F(TopScoreTest, BackSavesTheProfilesOnceAtTheClickWithoutASound) {
  CaptureStarts();
  OpenTopScores();
  // 716 bytes of 0xAA: any save overwrites them, so an unchanged file proves nothing was written.
  const testfiles::Bytes marker(716, 0xAA);
  testfiles::WriteBytes(ProfilesFile(), marker);
  // Resting on the button only lights it.
  Rest(kBackX, kBackY, 3);
  EXPECT_EQ(BackHighlight, 0.7);
  EXPECT_EQ(testfiles::ReadBytes(ProfilesFile()), marker);
  StopAllSounds();
  MenuFrame(kBackX, kBackY, true);
  EXPECT_EQ(ScreenState, Screen::MainMenu);
  const auto saved = testfiles::ReadBytes(ProfilesFile());
  // Compares the file's bytes, as many as it holds, against the start of PilotProfiles.Bytes.
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), PilotProfiles.Bytes.begin()));
  EXPECT_TRUE(PlayingSounds().empty());
  EXPECT_TRUE(started.empty());
}

TEST_F(TopScoreTest, ComingFromTheCampaignEndTheBackLabelStartsLitAndAHeldButtonLeavesAtOnce) {
  StartToMainMenu();
  // The campaign-end button shares the back button's box and highlight.
  BackHighlight = 0.7;
  ScreenState = Screen::TopScore;
  MenuFrame(kBackX, kBackY, true);
  // The label colour is read from a frame drawn before the leaving fade, where the preset 0.7
  // still shows.
  const auto texts = TextBatch(tvtest::Frames()[tvtest::Frames().size() - 11]);  // before the fade
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].colour, BackLabelColour(0.7));
  EXPECT_EQ(ScreenState, Screen::MainMenu);
}
