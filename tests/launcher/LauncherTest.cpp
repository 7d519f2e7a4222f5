// The launcher in this process: its window, picture and captions, the hit areas of the links
// and the hot spot (programs and addresses captured), and the theme, missing or present.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "Application.h"
#include "MediaFixtures.h"
#include "MessageBox.h"
#include "Paths.h"
#include "TestFiles.h"
#include "Timer.h"
#include "Unit1.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteScript(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  chmod(path.c_str(), 0755);
}

// Waits (bounded) until the file holds `lines` lines; returns its text.
std::string WaitForLines(const std::string& path, int lines, int timeoutMs = 5000) {
  std::string text;
  for (int waited = 0; waited <= timeoutMs; waited += 10) {
    text = ReadFile(path);
    if (std::count(text.begin(), text.end(), '\n') >= lines) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return text;
}

class Launcher : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    dir = testfiles::MakeTempDir("launcher");
    mkdir((dir + "music").c_str(), 0755);
    fixtures::WriteWma(dir + "music/menutheme.wma", 0.5);
    WritePicture(dir + "launcher.bmp");
    rt::SetProgramFolder(dir);
    // The programs the links start, each noting its start.
    WriteScript(dir + "skarvelin", "echo game >> '" + dir + "started'");
    WriteScript(dir + "config", "echo config >> '" + dir + "started'");
    WriteScript(dir + "opener.sh", "echo \"$1\" >> '" + dir + "started'");
    setenv("SKARVELIN_OPENER", (dir + "opener.sh").c_str(), 1);
    char buf[4096];
    oldCwd = getcwd(buf, sizeof buf);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    app::SetMessageBoxHook([this](const std::string& c, const std::string& t) { boxes.push_back(c + ": " + t); });
  }
  void TearDown() override {
    app::Application->DestroyForms();
    app::SetMessageBoxHook(nullptr);
    unsetenv("SKARVELIN_OPENER");
    (void)chdir(oldCwd.c_str());
  }

  // A 292 x 480 24-bit picture: red grows to the right, green downwards.
  static void WritePicture(const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 292, 480, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 292; ++x) {
        auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 3;
        p[0] = std::uint8_t(x * 255 / 291);
        p[1] = std::uint8_t(y * 255 / 479);
        p[2] = 40;
      }
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
  }

  void Start() {
    std::string program = dir + "launcher";
    char* argv[] = {program.data()};
    LauncherStart(1, argv);
    ASSERT_NE(Form1, nullptr);
  }

  std::string dir, oldCwd;
  std::vector<std::string> boxes;
};

TEST_F(Launcher, WindowPictureAndCaptions) {
  Start();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Form1->ClientWidth(), 292);
  EXPECT_EQ(Form1->ClientHeight(), 481);
  EXPECT_TRUE(SDL_GetWindowFlags(Form1->Handle()) & SDL_WINDOW_BORDERLESS);
  EXPECT_EQ(Form1->Caption(), "SKARVELIN - MENU");
  EXPECT_TRUE(Form1->MediaPlayer1.Playing()) << "the theme plays from the start";

  const auto& pic = Form1->Picture();
  auto at = [&](int x, int y, int c) { return int(pic[(std::size_t(y) * 292 + std::size_t(x)) * 3 + std::size_t(c)]); };
  EXPECT_EQ(at(0, 0, 0), 0);
  EXPECT_EQ(at(291, 0, 0), 255);
  EXPECT_EQ(at(10, 479, 1), 255);
  EXPECT_EQ(at(10, 480, 0), 0xF0) << "the last row is the window's own colour";
  // Each link is drawn in white over the picture inside its own area; the hot spot is not drawn.
  for (int i = 0; i < 3; ++i) {
    const TLabel& l = Form1->Labels[std::size_t(i)];
    EXPECT_GT(l.Width, 30);
    EXPECT_GT(l.Height, 8);
    int white = 0;
    for (int y = l.Top; y < l.Top + l.Height; ++y)
      for (int x = l.Left; x < l.Left + l.Width; ++x) white += at(x, y, 0) == 255 && at(x, y, 1) == 255 && at(x, y, 2) == 255;
    EXPECT_GT(white, 10) << "Label" << i + 1;
  }
  const TLabel& spot = Form1->Labels[3];
  for (int y = spot.Top; y < spot.Top + spot.Height; ++y)
    for (int x = spot.Left; x < spot.Left + spot.Width; ++x) ASSERT_EQ(at(x, y, 2), 40);
}

// The captions fit the 292-pixel window whatever font stands in for Tahoma: each link's area
// ends inside the window, and each caption's ink ends at its area (a glyph may overhang it by
// a pixel), clear of the window's last column.
TEST_F(Launcher, CaptionsFitInsideTheWindow) {
  Start();
  const auto& pic = Form1->Picture();
  auto painted = [&](int x, int y) {
    const std::uint8_t* p = &pic[(std::size_t(y) * 292 + std::size_t(x)) * 3];
    return p[0] != x * 255 / 291 || p[1] != y * 255 / 479 || p[2] != 40;
  };
  for (int i = 0; i < 3; ++i) {
    const TLabel& l = Form1->Labels[std::size_t(i)];
    EXPECT_LE(l.Left + l.Width, Form1->ClientWidth()) << "Label" << i + 1 << " is " << l.Width << " wide";
    int right = -1;
    for (int y = l.Top - 3; y < l.Top + l.Height + 3; ++y)
      for (int x = l.Left; x < 292; ++x)
        if (painted(x, y)) right = std::max(right, x);
    EXPECT_GT(right, l.Left + l.Width / 2) << "Label" << i + 1;
    EXPECT_LE(right, l.Left + l.Width) << "Label" << i + 1;
    EXPECT_LT(right, Form1->ClientWidth() - 1) << "Label" << i + 1 << " touches the window's edge";
  }
}

TEST_F(Launcher, HitAreasStartTheRightThing) {
  Start();
  struct Case {
    int label;  // 0: a point outside every element
    std::string started;
    bool ends;
  };
  const Case cases[] = {
      {0, "", false},
      {2, "config\n", false},
      {2, "config\nconfig\n", false},  // twice: started twice, launcher still open
      {3, "config\nconfig\nhttp://localhost/skarv/?template=highscore\n", false},
      {1, "config\nconfig\nhttp://localhost/skarv/?template=highscore\ngame\n", true},
  };
  int lines = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.label == 0) {
      Form1->ClickAt(100, 100);
    } else {
      const TLabel& l = Form1->Labels[std::size_t(c.label - 1)];
      Form1->ClickAt(l.Left + l.Width / 2, l.Top + l.Height / 2);
      ++lines;
    }
    EXPECT_EQ(WaitForLines(dir + "started", lines), c.started);
    EXPECT_EQ(app::Application->Terminated(), c.ends);
  }
}

// A left click on a label as the window system delivers it, handled before this returns.
void ClickThroughTheWindow(const TLabel& l) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.windowID = Form1->WindowID();
  down.button.x = l.Left + 1;
  down.button.y = l.Top + 1;
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&down);
  SDL_PushEvent(&up);
  app::Application->ProcessMessages();
}

TEST_F(Launcher, ClicksComeThroughTheWindow) {
  Start();
  app::Application->ShowMainForm();
  ClickThroughTheWindow(Form1->Labels[1]);
  EXPECT_EQ(WaitForLines(dir + "started", 1), "config\n");
}

// A host setting that could change the page's path opens nothing; like any failed web
// address it gives no message, and the launcher stays open.
TEST_F(Launcher, AHostSettingThatIsNoHostOpensNothing) {
  std::ofstream(dir + "web.cfg") << "host=evil.example/phish#\n";
  Start();
  app::Application->ShowMainForm();
  ClickThroughTheWindow(Form1->Labels[2]);
  EXPECT_TRUE(boxes.empty());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(ReadFile(dir + "started"), "");
  EXPECT_FALSE(app::Application->Terminated());
}

TEST_F(Launcher, HotSpotIsFifteenByThirteenInTheTopRightCorner) {
  Start();
  struct Case {
    int x, y, element;
  };
  const Case cases[] = {{274, 3, 4}, {288, 15, 4}, {273, 3, 0}, {289, 3, 0}, {274, 16, 0}, {274, 2, 0}};
  for (const Case& c : cases) EXPECT_EQ(Form1->ElementAt(c.x, c.y), c.element) << c.x << "," << c.y;
  Form1->ClickAt(280, 8);
  EXPECT_TRUE(app::Application->Terminated());
}

TEST_F(Launcher, MissingThemeShowsTheErrorFirstThenTheWindowOpensSilent) {
  unlink((dir + "music/menutheme.wma").c_str());
  Start();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("Skarvelin - Menu: Cannot find the file " + dir + "music/", 0), 0u) << boxes[0];
  EXPECT_EQ(boxes[0].back(), '.');
  EXPECT_FALSE(Form1->Visible()) << "the box comes before the window";
  EXPECT_FALSE(Form1->MediaPlayer1.Playing());

  // The message loop opens the window; a timer ends it.
  bool visibleInLoop = false;
  app::TTimer stop;
  stop.SetInterval(20);
  stop.OnTimer = [&] {
    visibleInLoop = Form1->Visible();
    app::Application->Terminate();
  };
  stop.SetEnabled(true);
  app::Application->Run();
  EXPECT_TRUE(visibleInLoop);
}

TEST_F(Launcher, FromAnotherFolderTheLinksFailSilentlyAndTheThemeStillPlays) {
  std::string other = testfiles::MakeTempDir("elsewhere");
  ASSERT_EQ(chdir(other.c_str()), 0);
  Start();
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Form1->MediaPlayer1.Playing());
  const TLabel& l = Form1->Labels[1];
  Form1->ClickAt(l.Left + 1, l.Top + 1);
  const TLabel& g = Form1->Labels[0];
  Form1->ClickAt(g.Left + 1, g.Top + 1);
  EXPECT_TRUE(app::Application->Terminated()) << "the game link ends the launcher even when the game is not found";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(ReadFile(dir + "started"), "");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Launcher, MissingPictureIsReportedAndTheWindowStillWorks) {
  unlink((dir + "launcher.bmp").c_str());
  Start();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("launcher.bmp"), std::string::npos);
  EXPECT_TRUE(Form1->MediaPlayer1.Playing());
  EXPECT_EQ(Form1->Picture()[0], 0xF0);
}

}  // namespace
