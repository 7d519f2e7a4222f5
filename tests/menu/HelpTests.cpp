// The help screen run headless through the real game: the page on display, page turning with
// its 600 ms delay and the wrap between pages 1 and 22, short and missing page files, and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MenuHarness.h"
#include "Paths.h"
#include "TestFiles.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMenuFrame.h"
#include "uProfiles.h"

namespace {

// The main-menu row that opens the help screen; row 590 lies inside the help item's hit box.
constexpr int kHelpItemY = 590;
constexpr int kNextX = 650, kPreviousX = 250, kTurnY = 455;
constexpr int kBackX = 780, kBackY = 680;
// An x far from every button; with y 100 it is where the pointer rests between actions.
constexpr int kAway = 950;

class HelpTest : public MenuTest {
protected:
  // After the item is opened, one pass with the pointer away and the button up lets the help
  // screen draw its first frame, which the drawing test reads through LastFrame.
  void OpenHelp() {
    StartToMainMenu();
    OpenFromMainMenu(kHelpItemY);
    ASSERT_EQ(ScreenState, Screen::Help);
    Rest(kAway, 100, 1);
  }

  // One frame with the button down over (x, y), then the button let go.
  void Click(int x, int y) {
    // Only the pressed pass runs; the release is applied at once without a pass, so the game first
    // sees it on the next pass.
    MenuFrame(x, y, true);
    PointAt(x, y, false);
  }

  // The page shown after one more frame.
  std::string ShownTitle() {
    // A turn shows only in the frame after the click, so a pass runs first; an empty text batch
    // reads as "".
    Rest(kAway, 100, 1);
    const auto texts = TextBatch(tvtest::LastFrame());
    return texts.empty() ? "" : Text(texts[0]);
  }
};

}  // namespace

TEST_F(HelpTest, ThePageIsDrawnWithItsPictureFiveTimesAndTheTurnButtons) {
  OpenHelp();
  const tvcore::Frame& frame = tvtest::LastFrame();
  const auto quads = Batch2D(frame);
  std::vector<std::string> keys;
  for (const auto& q : quads) keys.push_back(q.textureKey);
  // A panel, five copies of the page picture, then the three turn and back buttons.
  EXPECT_EQ(keys, (std::vector<std::string>{"p512x512", "help_tex", "help_tex", "help_tex", "help_tex", "help_tex",
                                            "p128x64", "p128x64", "p128x64"}));
  const float pictureX1[] = {214, 224, 234, 244, 250};
  const float pictureX2[] = {698, 688, 678, 623, 506};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(quads[static_cast<std::size_t>(1 + i)].x1, pictureX1[i]);
    EXPECT_EQ(quads[static_cast<std::size_t>(1 + i)].x2, pictureX2[i]);
    EXPECT_EQ(quads[static_cast<std::size_t>(1 + i)].y2, 240);
  }
  // The panel is white at alpha 0.8.
  EXPECT_EQ(quads[0].colours[0], Colour(1, 1, 1, 0.8));
  EXPECT_EQ(quads[7].x1, 190);
  EXPECT_EQ(quads[8].x1, 594);

  const auto texts = TextBatch(frame);
  ASSERT_EQ(texts.size(), 12u);
  EXPECT_EQ(Text(texts[0]), "Help title 1");
  EXPECT_EQ(texts[0].x, 350);
  EXPECT_EQ(texts[0].y, 155);
  EXPECT_EQ(Text(texts[1]), "Help subtitle");
  EXPECT_EQ(texts[1].fontKey, "Font32");
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(Text(texts[static_cast<std::size_t>(1 + i)]), "Line " + std::to_string(i));
    EXPECT_EQ(texts[static_cast<std::size_t>(1 + i)].y, 250 + 20 * (i - 1));
  }
  // After the six lines, the entry at row 370 is one more 20-row step down and has its own colour.
  EXPECT_EQ(texts[8].y, 370);
  EXPECT_EQ(texts[8].colour, Colour(0.7, 0.6, 0.9, 0.8));
  EXPECT_EQ(Text(texts[9]), "<<<");
  EXPECT_EQ(Text(texts[10]), ">>>");
  EXPECT_EQ(texts[10].x, 650);
  EXPECT_EQ(Text(texts[11]), "Text 4");
}

TEST_F(HelpTest, PagesTurnBothWaysAndWrapBetweenOneAndTwentyTwo) {
  OpenHelp();
  EXPECT_EQ(ShownTitle(), "Help title 1");
  Click(kPreviousX, kTurnY);
  // Right after the click the number is 0; the next pass turns it into 22, so the wrap is applied
  // at the start of the following frame.
  EXPECT_EQ(HelpPageNo, 0) << "wrapped at the start of the next frame";
  EXPECT_EQ(ShownTitle(), "Help title 22");
  EXPECT_EQ(HelpPageNo, 22);
  // Twenty rests outlast the 600 ms turn delay, so the next click is not blocked.
  Rest(kAway, 100, 20);
  Click(kNextX, kTurnY);
  EXPECT_EQ(ShownTitle(), "Help title 1");
  EXPECT_EQ(HelpPageNo, 1);
  Rest(kAway, 100, 20);
  Click(kNextX, kTurnY);
  EXPECT_EQ(ShownTitle(), "Help title 2");
}

TEST_F(HelpTest, ATurnBlocksBothButtonsFor600Ms) {
  OpenHelp();
  StopAllSounds();
  Click(kNextX, kTurnY);
  EXPECT_TRUE(PlayingSounds().count(18));
  // The 600 ms delay is held as 6.0 just after a turn.
  EXPECT_EQ(HelpTurnDelay, 6.0);
  // 300 ms later (ten 30 ms frames) a click on either button does nothing.
  Rest(kAway, 100, 9);
  Click(kPreviousX, kTurnY);
  EXPECT_EQ(HelpPageNo, 2);
  // 700 ms after the turn it turns again.
  Rest(kAway, 100, 12);
  Click(kNextX, kTurnY);
  EXPECT_EQ(HelpPageNo, 3);

  // A button held down turns a page every 600 ms or so: 3 turns in 1.3 s.
  Rest(kAway, 100, 21);
  const int before = HelpPageNo;
  // 44 held frames of 30 ms span 1320 ms: a turn on the first frame, then one after about 600 ms
  // and one after about 1200 ms, which makes 3.
  for (int i = 0; i < 44; ++i) MenuFrame(kNextX, kTurnY, true);
  EXPECT_EQ(HelpPageNo, before + 3);
}

TEST_F(HelpTest, AShortPageFileShowsEmptyLinesAndAMissingOneEndsTheGameWithAnError) {
  // Page 2 has five lines: title and subtitle, no text lines.
  testfiles::WriteText(Folder() + "lang/english_h2.dat", "x\r\nShort page\r\nx\r\nOnly a subtitle\r\nx\r\n");
  // With page 3's file gone, turning onto page 3 fails.
  std::filesystem::remove(Folder() + "lang/english_h3.dat");
  OpenHelp();
  Click(kNextX, kTurnY);
  Rest(kAway, 100, 1);
  const auto texts = TextBatch(tvtest::LastFrame());
  ASSERT_EQ(texts.size(), 12u);
  EXPECT_EQ(Text(texts[0]), "Short page");
  EXPECT_EQ(Text(texts[1]), "Only a subtitle");
  // Seven empty entries: the six text lines and the entry at row 370.
  for (std::size_t i = 2; i <= 8; ++i) EXPECT_EQ(Text(texts[i]), "") << "line " << i - 1;

  Rest(kAway, 100, 20);
  Click(kNextX, kTurnY);
  Rest(kAway, 100, 1);
  // The failed page load shows one message box, ends the game by error and leaves the
  // critical-error marker as the last log line.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "File not found.");
  EXPECT_TRUE(EndedByError);
  const auto lines = gamefixture::LogLines(Folder());
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("!!! CRITICAL ERROR !!!"), std::string::npos);
}

TEST_F(HelpTest, BackSavesTheProfilesWithItsSoundAndReturnsToTheMainMenu) {
  OpenHelp();
  // 716 bytes, the size of the stored profile file, all 0xAA, so any save by the game shows as
  // changed bytes.
  const testfiles::Bytes marker(716, 0xAA);
  testfiles::WriteBytes(rt::ProgramPath("Graphics\\i_spec7.dds"), marker);
  // Hovering Back for two passes only lights it up; the profile file still holds the marker.
  Rest(kBackX, kBackY, 2);
  EXPECT_EQ(BackHighlight, 0.7);
  EXPECT_EQ(testfiles::ReadBytes(rt::ProgramPath("Graphics\\i_spec7.dds")), marker);
  StopAllSounds();
  // The press alone, in a single pass, returns to the main menu, plays sound 18 and rewrites the
  // profile file.
  MenuFrame(kBackX, kBackY, true);
  EXPECT_EQ(ScreenState, Screen::MainMenu);
  EXPECT_TRUE(PlayingSounds().count(18));
  EXPECT_NE(testfiles::ReadBytes(rt::ProgramPath("Graphics\\i_spec7.dds")), marker);
}
