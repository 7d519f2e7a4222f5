// Keys as DirectInput scan codes, the mouse in layout pixels, and scripted input consumed
// frame by frame.
#include <SDL2/SDL.h>

#include "EngineFixture.h"
#include "core/InputState.h"
#include "core/ScanCodes.h"

TEST(ScanCodes, OneTableBothWays) {
  struct Case {
    SDL_Scancode sdl;
    int dik;
  };
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_1, 2},       {SDL_SCANCODE_9, 10},      {SDL_SCANCODE_0, 11},
      {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_SPACE, 57}, {SDL_SCANCODE_A, 30},
      {SDL_SCANCODE_W, 17},      {SDL_SCANCODE_S, 31},      {SDL_SCANCODE_D, 32},      {SDL_SCANCODE_T, 20},
      {SDL_SCANCODE_P, 25},      {SDL_SCANCODE_N, 49},      {SDL_SCANCODE_Q, 16},      {SDL_SCANCODE_M, 50},
      {SDL_SCANCODE_Z, 44},      {SDL_SCANCODE_UP, 200},    {SDL_SCANCODE_LEFT, 203},  {SDL_SCANCODE_RIGHT, 205},
      {SDL_SCANCODE_DOWN, 208},  {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_F1, 59},  {SDL_SCANCODE_F12, 88},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.sdl));
    EXPECT_EQ(tvcore::DikFromSdlScancode(c.sdl), c.dik);
    EXPECT_EQ(tvcore::SdlScancodeFromDik(c.dik), c.sdl);
  }
  // The 26 letters the name entry reads map to distinct codes.
  std::set<int> letters;
  for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_Z; ++sc) letters.insert(tvcore::DikFromSdlScancode(sc));
  EXPECT_EQ(letters.size(), 26u);
  EXPECT_EQ(letters.count(0), 0u);
  EXPECT_EQ(tvcore::DikFromSdlScancode(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(tvcore::SdlScancodeFromDik(0), 0);
  EXPECT_EQ(tvcore::SdlScancodeFromDik(255), 0);
}

using InputTest = NullEngineTest;

TEST_F(InputTest, ScriptedInputFrameByFrame) {
  auto input = CoTVInputEngine();
  input->InitInput(-1, -1);
  tvtest::QueueInput({tvtest::Key(28), tvtest::Mouse(100, 200)});
  tvtest::QueueIdle(1);
  tvtest::QueueInput({tvtest::Key(28, false), tvtest::Button(1), tvtest::WheelBy(2)});
  tvtest::QueueInput({tvtest::Button(1, false)});
  EXPECT_EQ(tvtest::PendingInput(), 4u);

  std::int32_t x, y, wheel;
  std::int16_t b1, b2, b3, b4;
  EXPECT_FALSE(input->IsKeyDown(28));
  engine->PresentFrame();  // frame 1's input arrives
  EXPECT_TRUE(input->IsKeyDown(28));
  input->GetMouseState(x, y, b1, b2, b3, b4, wheel);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
  EXPECT_EQ(b1, 0);
  engine->PresentFrame();  // nothing new: the key is still held
  EXPECT_TRUE(input->IsKeyDown(28));
  engine->PresentFrame();
  EXPECT_FALSE(input->IsKeyDown(28));
  input->GetMouseState(x, y, b1, b2, b3, b4, wheel);
  EXPECT_NE(b1, 0);
  EXPECT_EQ(b2, 0);
  EXPECT_EQ(wheel, 2);
  input->GetMouseState(x, y, b1, b2, b3, b4, wheel);
  EXPECT_EQ(wheel, 0);  // wheel movement is reported once
  engine->PresentFrame();
  input->GetMouseState(x, y, b1, b2, b3, b4, wheel);
  EXPECT_EQ(b1, 0);
  EXPECT_EQ(tvtest::PendingInput(), 0u);
  EXPECT_FALSE(tvtest::ApplyNextInput());
}

TEST_F(InputTest, MouseMoveCountsMovementButNotWarps) {
  auto input = CoTVInputEngine();
  input->InitInput(-1, -1);
  input->SetMousePosition(512, 368);
  std::int32_t dx, dy, wheel, x, y;
  std::int16_t b1, b2, b3, b4;
  input->GetMouseMove(dx, dy, b1, b2, b3, b4, wheel);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  tvtest::QueueInput({tvtest::Mouse(520, 360), tvtest::Mouse(530, 350)});
  tvtest::ApplyNextInput();
  input->GetMouseMove(dx, dy, b1, b2, b3, b4, wheel);
  EXPECT_EQ(dx, 18);
  EXPECT_EQ(dy, -18);
  input->SetMousePosition(512, 368);  // every frame in missions: no movement
  input->GetMouseMove(dx, dy, b1, b2, b3, b4, wheel);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  input->GetMousePosition(x, y);
  EXPECT_EQ(x, 512);
  EXPECT_EQ(y, 368);
}

TEST_F(InputTest, FocusLossReleasesKeysAndButtons) {
  auto input = CoTVInputEngine();
  tvtest::QueueInput({tvtest::Key(57), tvtest::Button(1)});
  tvtest::QueueInput({tvtest::Focus(false)});
  tvtest::ApplyNextInput();
  EXPECT_TRUE(input->IsKeyDown(57));
  tvtest::ApplyNextInput();
  EXPECT_FALSE(input->IsKeyDown(57));
  std::int32_t x, y, wheel;
  std::int16_t b1, b2, b3, b4;
  input->GetMouseState(x, y, b1, b2, b3, b4, wheel);
  EXPECT_EQ(b1, 0);
}

TEST(InputMapping, WindowToLayoutKeepsProportions) {
  auto& in = tvcore::InputState::Get();
  // A 1024 x 768 display in a 1920 x 1080 window: scale 1.40625, bars of 240 px left and right.
  in.SetMapping(1024, 768, 1920, 1080);
  struct Case {
    int wx, wy, lx, ly;
  };
  const Case cases[] = {{240, 0, 0, 0}, {960, 540, 512, 384}, {1679, 1079, 1023, 767}, {0, 0, 0, 0},
                        {1919, 500, 1023, 355}};
  for (const auto& c : cases) {
    int lx, ly;
    in.WindowToLayout(c.wx, c.wy, lx, ly);
    EXPECT_EQ(lx, c.lx) << c.wx;
    EXPECT_EQ(ly, c.ly) << c.wy;
    int wx, wy;
    in.LayoutToWindow(lx, ly, wx, wy);
    int bx, by;
    in.WindowToLayout(wx, wy, bx, by);
    EXPECT_EQ(bx, lx);
    EXPECT_EQ(by, ly);
  }
  in.SetMapping(0, 0, 0, 0);
}

// With SDL's event system running, scripted events also reach SDL's queue (for the
// application's handlers), and events SDL queues from elsewhere reach the engine.
TEST_F(InputTest, ScriptedEventsGoThroughSdl) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  auto input = CoTVInputEngine();
  input->InitInput(-1, -1);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  tvtest::QueueInput({tvtest::Key(30), tvtest::TextInput("a"), tvtest::Focus(true)});
  tvtest::ApplyNextInput();
  EXPECT_TRUE(input->IsKeyDown(30));
  std::vector<SDL_Event> got;
  SDL_Event e;
  while (SDL_PollEvent(&e)) got.push_back(e);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].type, SDL_KEYDOWN);
  EXPECT_EQ(got[0].key.keysym.scancode, SDL_SCANCODE_A);
  EXPECT_EQ(got[1].type, SDL_TEXTINPUT);
  EXPECT_STREQ(got[1].text.text, "a");
  EXPECT_EQ(got[2].type, SDL_WINDOWEVENT);
  EXPECT_EQ(got[2].window.event, SDL_WINDOWEVENT_FOCUS_GAINED);

  SDL_Event key{};
  key.type = SDL_KEYUP;
  key.key.keysym.scancode = SDL_SCANCODE_A;
  SDL_PushEvent(&key);
  EXPECT_FALSE(input->IsKeyDown(30));  // seen by the engine before anyone reads the queue
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}
