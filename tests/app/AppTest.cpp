// The application object, forms, timers, the error box and the media player, headless
// (offscreen video driver, dummy audio driver), with the clock stepped by hand.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "Application.h"
#include "ApplicationEvents.h"
#include "Clock.h"
#include "Form.h"
#include "MediaFixtures.h"
#include "MediaPlayer.h"
#include "MessageBox.h"
#include "Termination.h"
#include "TestFiles.h"
#include "Timer.h"

using namespace app;

namespace {

// One error box as the hook installed in SetUp receives it, so tests check caption and text
// without a window on screen.
struct Box {
  std::string caption, text;
};

class AppTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Windows and sound run without devices, and DISPLAY is removed so DisplayAvailable reports no
    // display, as the standard-error test expects; all of this precedes Initialize.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    // The application clock reads the fixture's now, so time moves only when a test adds to it,
    // and timers and players see exactly those steps.
    SetClock([this] { return now; });
    SetMessageBoxHook([this](const std::string& c, const std::string& t) { boxes.push_back({c, t}); });
    Application->Initialize();
    Application->Title = "SKARVELIN";
  }
  void TearDown() override {
    // Forms go while the hooks are still set; flushing drops events a test pushed but never
    // processed, so they cannot reach the next test.
    Application->DestroyForms();
    SetMessageBoxHook(nullptr);
    SetClock(nullptr);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // Well above the video lengths used here; the skip test sets it lower on purpose.
  std::uint64_t now = 100000;
  std::vector<Box> boxes;
};

class TestForm : public TForm {
public:
  // With failInCreate the OnCreate handler throws after marking the form created; the other
  // handlers record what the application delivers.
  explicit TestForm(bool failInCreate = false)
      : TForm(FormSettings{"test", 320, 240, true, true, true}) {
    OnCreate = [this, failInCreate] {
      created = true;
      if (failInCreate) throw std::runtime_error("File not found");
    };
    OnKeyPress = [this](char32_t c) { keys.push_back(c); };
    OnClick = [this](int x, int y) { clicks.emplace_back(x, y); };
    OnClose = [this] { ++closes; };
  }
  bool created = false;
  std::u32string keys;
  std::vector<std::pair<int, int>> clicks;
  int closes = 0;
};

TEST_F(AppTest, TheMainWindowShowsTheApplicationTitleOtherWindowsTheirCaption) {
  TestForm* main = nullptr;
  TestForm* other = nullptr;
  // The first form created is the main form; its window shows the application title, not its
  // caption.
  Application->CreateForm(main);
  Application->CreateForm(other);
  ASSERT_TRUE(main && other);
  EXPECT_STREQ(SDL_GetWindowTitle(main->Handle()), "SKARVELIN");
  EXPECT_EQ(main->Caption(), "test");
  EXPECT_STREQ(SDL_GetWindowTitle(other->Handle()), "test");
  // A new caption of the main form changes the form, not its entry in the task bar.
  main->SetCaption("renamed");
  EXPECT_EQ(main->Caption(), "renamed");
  EXPECT_STREQ(SDL_GetWindowTitle(main->Handle()), "SKARVELIN");
  other->SetCaption("renamed");
  EXPECT_STREQ(SDL_GetWindowTitle(other->Handle()), "renamed");
}

TEST_F(AppTest, TimerFiresOnlyFromMessageProcessingAndKeepsItsInterval) {
  TTimer timer;
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  timer.SetInterval(1000);
  EXPECT_FALSE(timer.Enabled());
  now += 5000;
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 0) << "a disabled timer never fires";

  // Enabled at 0 and enabled again at 600 without restarting: 999 ms at the first pass fire
  // nothing, and the tick at 1000 ms waits for the next ProcessMessages.
  timer.SetEnabled(true);
  now += 600;
  timer.SetEnabled(true);  // the mission frame enables it every frame: the interval runs on
  now += 399;
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 0);
  now += 1;
  EXPECT_EQ(ticks, 0) << "time passing alone fires nothing";
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 1);

  // Disabling and enabling again starts a fresh interval.
  now += 500;
  // Disabling and enabling 500 ms into an interval puts the next tick 1000 ms after this point.
  timer.SetEnabled(false);
  timer.SetEnabled(true);
  now += 999;
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 1);
  now += 1;
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 2);
}

TEST_F(AppTest, TicksMissedWhileBlockedArriveAsOne) {
  TTimer timer;
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  timer.SetInterval(1000);
  timer.SetEnabled(true);
  now += 5500;  // a blocking loop ran for five and a half intervals
  // The second pass adds nothing, and the next tick falls 1000 ms after the pass that delivered
  // this one, not at the 6000 ms mark only 500 ms later.
  Application->ProcessMessages();
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 1);
  now += 999;
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 1);
  now += 1;
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 2);
}

TEST_F(AppTest, ErrorBoxAddsAFullStopOnlyWhenMissing) {
  struct Case {
    std::string message, shown;
  };
  // A full stop is added to a message that lacks one and not doubled on one that ends in it.
  for (const Case& c : std::vector<Case>{{"File not found", "File not found."},
                                         {"Done.", "Done."},
                                         {"Read beyond end of file", "Read beyond end of file."}}) {
    boxes.clear();
    Application->ShowException(std::make_exception_ptr(std::runtime_error(c.message)));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "SKARVELIN");
    EXPECT_EQ(boxes[0].text, c.shown);
  }
}

// A message made of the bytes of a damaged file stays a box that fits on the screen: control
// characters and bytes that are no UTF-8 character show as "?", line ends as blanks, and a
// long message is cut.
TEST_F(AppTest, ErrorBoxShowsPrintableCharactersOfABoundedLength) {
  struct Case {
    std::string message, shown;
  };
  const std::string a300(300, 'a');
  // Each control character and each byte that is no valid UTF-8 character shows as one ?, line
  // ends and tabs as blanks. Up to 300 characters stay whole before the full stop; a longer
  // message becomes 297 characters and "..." with no full stop, and 100 bad bytes count as 100 of
  // those characters.
  for (const Case& c : std::vector<Case>{
           {"bad \x01\x1b[2J\x7f name", "bad ??[2J? name."},
           {"two\r\nlines\tand a tab", "two  lines and a tab."},
           {"Za\xbf\xf3\xb3\xe6 (Windows-1250)", "Za???? (Windows-1250)."},
           {"Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 (UTF-8)", "Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 (UTF-8)."},
           {"C1 \xc2\x85, overlong \xc0\xaf, cut \xe2\x82", "C1 ??, overlong ??, cut ??."},
           {a300, a300 + "."},
           {a300 + "b", std::string(297, 'a') + "..."},
           {std::string(100, '\xc4') + std::string(100000, 'x'), std::string(100, '?') + std::string(197, 'x') + "..."},
       }) {
    boxes.clear();
    Application->ShowException(std::make_exception_ptr(std::runtime_error(c.message)));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.shown);
  }
  // Called directly with limit 10: seven characters and the ellipsis fill it.
  EXPECT_EQ(PrintableText(std::string(20, 'x'), 10), "xxxxxxx...");
}

TEST_F(AppTest, WithoutADisplayTheErrorBoxWritesToStandardError) {
  // With the hook cleared and no display, the box is written to standard error as caption, colon,
  // text and the added full stop.
  SetMessageBoxHook(nullptr);
  EXPECT_FALSE(DisplayAvailable());
  testing::internal::CaptureStderr();
  ShowErrorBox("SKARVELIN - submit", "File access denied");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "SKARVELIN - submit: File access denied.\n");
}

TEST_F(AppTest, ExceptionsGoToTheApplicationEventsHandler) {
  TApplicationEvents events;
  std::vector<std::string> seen;
  // Exceptions from handlers run by ProcessMessages reach this handler instead of the error box;
  // this one also ends the loop.
  events.OnException = [&](std::exception_ptr e) {
    seen.push_back(ExceptionMessage(e));
    Application->Terminate();
  };
  TTimer timer;
  timer.OnTimer = [] { throw std::runtime_error("engine call failed"); };
  timer.SetInterval(10);
  timer.SetEnabled(true);
  // Exactly one interval, so this pass delivers the throwing tick.
  now += 10;
  Application->ProcessMessages();
  EXPECT_EQ(seen, std::vector<std::string>{"engine call failed"});
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(boxes.empty()) << "the handler decides what to show";
}

TEST_F(AppTest, FailedCreationHandlerIsShownAndTheFormStays) {
  TestForm* form = nullptr;
  // The true reaches TestForm's failInCreate, as the box text shows; CreateForm shows the error
  // and still keeps the form as the main form.
  Application->CreateForm(form, true);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->created);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "File not found.");
  EXPECT_EQ(Application->MainForm(), form);
  Application->ShowMainForm();
  EXPECT_TRUE(form->Visible());
}

TEST_F(AppTest, FormGetsTypedCharactersClicksFocusAndClose) {
  TestForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_NE(form->Handle(), nullptr);
  // Form windows are created for OpenGL.
  EXPECT_TRUE(SDL_GetWindowFlags(form->Handle()) & SDL_WINDOW_OPENGL);
  Application->ShowMainForm();
  EXPECT_TRUE(form->Focused());

  SDL_Event ev{};
  ev.type = SDL_TEXTINPUT;
  ev.text.windowID = form->WindowID();
  // One event carries two characters, the second two bytes long; it must yield two char32_t
  // values.
  std::snprintf(ev.text.text, sizeof ev.text.text, "a\xc4\x99");  // "a" and "ę" in one event
  SDL_PushEvent(&ev);
  // Enter, Escape, Backspace and Tab type control characters; arrow, function and shift
  // keys type nothing.
  for (SDL_Scancode code : {SDL_SCANCODE_RETURN, SDL_SCANCODE_LEFT, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_F1,
                            SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_TAB, SDL_SCANCODE_KP_ENTER}) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = form->WindowID();
    key.key.keysym.scancode = code;
    SDL_PushEvent(&key);
  }
  SDL_Event down{}, up{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.windowID = form->WindowID();
  down.button.x = 10;
  down.button.y = 20;
  up = down;
  up.type = SDL_MOUSEBUTTONUP;
  // A press and release at one point make one click at its window coordinates.
  SDL_PushEvent(&down);
  SDL_PushEvent(&up);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  focus.window.windowID = form->WindowID();
  SDL_PushEvent(&focus);
  Application->ProcessMessages();

  // In push order: the text characters, Return as \r, Escape, Backspace, Tab and keypad Enter as
  // \r; Left, F1 and Left Shift add nothing.
  EXPECT_EQ(form->keys, std::u32string(U"a\u0119\r\x1b\b\t\r"));
  EXPECT_EQ(form->clicks, (std::vector<std::pair<int, int>>{{10, 20}}));
  EXPECT_FALSE(form->Focused());
  // After the focus-lost event, focus can be set back by hand.
  form->SetFocused(true);
  EXPECT_TRUE(form->Focused());

  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = form->WindowID();
  SDL_PushEvent(&close);
  Application->ProcessMessages();
  EXPECT_EQ(form->closes, 1);
  EXPECT_TRUE(Application->Terminated()) << "closing the main form ends the message loop";
}

// A request to end the program raised inside a frame is no error: the main form closes as
// for its close box and the loop ends, without an error box or the exception handler.
TEST_F(AppTest, ATerminationRequestClosesTheMainFormWithoutAnError) {
  TestForm* form = nullptr;
  Application->CreateForm(form);
  Application->ShowMainForm();
  int closed = 0;
  // Replaces the counting handler of TestForm, so its closes stays 0 and only this count is
  // checked.
  form->OnClose = [&] { ++closed; };
  TApplicationEvents events;
  int errors = 0;
  events.OnException = [&](std::exception_ptr) { ++errors; };
  int passes = 0;
  Application->OnIdle = [&](bool& done) {
    done = false;
    // The third idle pass raises the termination request inside Run.
    if (++passes == 3) throw rt::ETerminate();
  };
  Application->Run();
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(AppTest, RunCallsTheIdleHandlerUntilTerminated) {
  TestForm* form = nullptr;
  Application->CreateForm(form);
  int passes = 0;
  Application->OnIdle = [&](bool& done) {
    // Each idle pass is handed done set to true; clearing it asks for another pass without
    // waiting.
    EXPECT_TRUE(done);
    done = false;
    if (++passes == 5) Application->Terminate();
    Application->ProcessMessages();
  };
  Application->Run();
  EXPECT_EQ(passes, 5);
  EXPECT_EQ(Application->MainForm(), nullptr) << "Run destroys the forms on its way out";
}

TEST_F(AppTest, TimersRunWhileTheIdleHandlerLetsTheLoopSleep) {
  SetClock(nullptr);  // the loop sleeps on the real clock until the next tick is due
  TestForm* form = nullptr;
  Application->CreateForm(form);
  int idlePasses = 0, ticks = 0;
  Application->OnIdle = [&](bool&) { ++idlePasses; };  // done left true: nothing to do
  TTimer timer;
  // At 15 ms three ticks take about 45 ms on the real clock; fewer than 50 idle passes show the
  // loop slept between them.
  timer.SetInterval(15);
  timer.OnTimer = [&] {
    if (++ticks == 3) Application->Terminate();
  };
  timer.SetEnabled(true);
  Application->Run();
  EXPECT_EQ(ticks, 3);
  EXPECT_LT(idlePasses, 50) << "the loop waits for the timer instead of spinning";
}

TEST_F(AppTest, MediaPlayerPlaysAVideoOverTheFormAndReportsPositionAndLength) {
  std::string dir = testfiles::MakeTempDir("video");
  fixtures::WriteMpeg1(dir + "intro.mpg", 50, 64, 48, 25, true);  // 2 seconds
  TestForm* form = nullptr;
  Application->CreateForm(form);
  Application->ShowMainForm();

  TMediaPlayer mp;
  mp.FileName = dir + "intro.mpg";
  mp.Open();
  EXPECT_TRUE(mp.HasVideo());
  EXPECT_EQ(mp.Length(), 2000);
  EXPECT_EQ(mp.Position(), 0);
  // With a display set, Play shows the first frame at once, before any time passes.
  mp.SetDisplay(form);
  mp.Play();
  EXPECT_EQ(mp.Position(), 0);
  EXPECT_EQ(mp.FramesShown(), 1);

  now += 1000;
  // The position follows the clock and reads 1000 before any message pass.
  EXPECT_EQ(mp.Position(), 1000);
  Application->ProcessMessages();
  EXPECT_EQ(mp.FramesShown(), 2) << "frames missed between passes are decoded, only the latest is shown";
  EXPECT_TRUE(mp.Playing());

  // Skipping: the position is set to the length.
  mp.SetPosition(mp.Length());
  EXPECT_EQ(mp.Position(), mp.Length());
  // Five seconds past the end the position stays at the length and play has stopped.
  now += 5000;
  Application->ProcessMessages();
  EXPECT_EQ(mp.Position(), mp.Length());
  EXPECT_FALSE(mp.Playing());

  // Once the player is closed the window takes the engine's GL 3.3 core context.
  mp.Close();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GLContext gl = SDL_GL_CreateContext(form->Handle());
  ASSERT_NE(gl, nullptr) << SDL_GetError();
  int depth = 0;
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
  // The engine's context needs a depth buffer of at least 24 bits on the form's window.
  EXPECT_GE(depth, 24);
  SDL_GL_DeleteContext(gl);
  SDL_GL_ResetAttributes();
}

TEST_F(AppTest, MediaPlayerPlaysToTheEndOnce) {
  std::string dir = testfiles::MakeTempDir("video");
  fixtures::WriteMpeg1(dir + "clip.mpg", 10, 32, 32, 25);
  TMediaPlayer mp;
  mp.FileName = dir + "clip.mpg";
  mp.Open();
  EXPECT_EQ(mp.Length(), 400);
  mp.Play();
  // One millisecond short of the end play goes on; the next 10000 ms reach the end.
  now += 399;
  Application->ProcessMessages();
  EXPECT_LT(mp.Position(), mp.Length());
  now += 10000;
  Application->ProcessMessages();
  EXPECT_EQ(mp.Position(), mp.Length());
  EXPECT_FALSE(mp.Playing());
  EXPECT_EQ(mp.FramesShown(), 0) << "no display was set";
}

// Early in the program's run the clock is still below the video's length: moving to the
// end then ends the play at once.
TEST_F(AppTest, MediaPlayerSkipsToTheEndWhileTheClockIsBelowTheLength) {
  std::string dir = testfiles::MakeTempDir("video");
  fixtures::WriteMpeg1(dir + "clip.mpg", 10, 32, 32, 25);
  TMediaPlayer mp;
  mp.FileName = dir + "clip.mpg";
  mp.Open();
  ASSERT_EQ(mp.Length(), 400);
  // Play starts with the clock at 150, so at 250 the position is 100; a move to 400 while the
  // clock still reads 250 must end play on the next pass.
  now = 150;
  mp.Play();
  now = 250;
  EXPECT_EQ(mp.Position(), 100);
  mp.SetPosition(mp.Length());
  EXPECT_EQ(mp.Position(), mp.Length());
  Application->ProcessMessages();
  EXPECT_EQ(mp.Position(), mp.Length());
  EXPECT_FALSE(mp.Playing());

  // Moving back while playing counts from the new position.
  now = 0;
  mp.Play();
  mp.SetPosition(300);
  now = 50;
  EXPECT_EQ(mp.Position(), 350);
}

TEST_F(AppTest, MediaPlayerPlaysASoundFileAndReportsMissingFiles) {
  std::string dir = testfiles::MakeTempDir("theme");
  fixtures::WriteWma(dir + "theme.wma", 0.5);
  TMediaPlayer mp;
  mp.FileName = dir + "theme.wma";
  mp.Open();
  EXPECT_FALSE(mp.HasVideo());
  EXPECT_NEAR(double(mp.Length()), 500.0, 100.0);
  mp.Play();
  EXPECT_TRUE(mp.Playing());

  TMediaPlayer missing;
  missing.FileName = dir + "none.wma";
  try {
    // Opening a missing file raises EMediaError naming the file.
    missing.Open();
    FAIL() << "a missing file must raise";
  } catch (const EMediaError& e) {
    EXPECT_NE(std::string(e.what()).find("none.wma"), std::string::npos);
  }
  // Play on a player whose Open failed raises as well.
  EXPECT_THROW(missing.Play(), EMediaError);
}

}  // namespace
