// Two runs of the game in one test process: the game's run-state reset makes the second run
// start as a new program does, whatever the first one left behind.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "MenuHarness.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMenu.h"


TEST_F(MenuTest, ASecondRunInTheSameProcessStartsAsTheFirstDid) {
  std::string runs[2];
  for (std::string& run : runs) {
    if (&run != &runs[0]) {
      TearDown();
      SetUp();
    }
    tvtest::SetFixedFrameTime(500);
    CreateGame();
    FinishIntro();
    const int passes = RunUntilState(100);
    ASSERT_EQ(ScreenState, 100);
    SetFrameTime(kFrameMs);
    // A hover, then long frames away from the items: the caption sequence moves on by a few
    // captions.
    for (int frame = 0; frame < 5; ++frame) MenuFrame(150, 240);
    SetFrameTime(1000);
    for (int frame = 0; frame < 25; ++frame) MenuFrame(900, 100);
    EXPECT_GT(IntroCaptionPhase, 1);
    EXPECT_LT(IntroCaptionPhase, 14);
    // What a player and the log see of the run: the passes to the main menu, the engine log,
    // the sound switches, and the calls, quads and texts of the last menu frame.
    std::ostringstream s;
    s << "passes " << passes << " sound " << int(SoundOn) << " music " << int(MusicOn) << "\n";
    for (const std::string& line : gamefixture::LogLines(Folder())) s << "log " << line << "\n";
    const tvcore::Frame& frame = tvtest::LastFrame();
    for (const std::string& call : frame.Calls()) s << "call " << call << "\n";
    for (const tvcore::QuadCmd& q : Batch2D(frame)) {
      s << "quad " << q.textureKey << " " << q.x1 << " " << q.y1 << " " << q.x2 << " " << q.y2;
      for (TVColour c : q.colours) s << " " << c;
      s << "\n";
    }
    for (const tvcore::TextCmd& t : TextBatch(frame)) s << "text " << Text(t) << " " << t.x << " " << t.y << " " << t.colour << "\n";
    run = s.str();
  }
  EXPECT_EQ(runs[1], runs[0]);
}
