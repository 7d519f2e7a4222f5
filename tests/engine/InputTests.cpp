// Keys as DirectInput scan codes, the mouse in layout pixels, and scripted input consumed
// frame by frame.
#include <SDL2/SDL.h>

#include "EngineFixture.h"
#include "Termination.h"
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

namespace {
struct MouseRead {
  std::int32_t x = 0, y = 0, wheel = 0;
  std::int16_t b1 = 0, b2 = 0, b3 = 0, b4 = 0;
};
MouseRead State(ITVInputEngine& input) {
  MouseRead r;
  input.GetMouseState(r.x, r.y, r.b1, r.b2, r.b3, r.b4, r.wheel);
  return r;
}
MouseRead Move(ITVInputEngine& input) {
  MouseRead r;
  input.GetMouseMove(r.x, r.y, r.b1, r.b2, r.b3, r.b4, r.wheel);
  return r;
}
}  // namespace

TEST_F(InputTest, MouseMoveCountsMovementButNotWarps) {
  auto input = CoTVInputEngine();
  input->InitInput(-1, -1);
  input->SetMousePosition(512, 368);
  MouseRead m = Move(*input);
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.y, 0);
  tvtest::QueueInput({tvtest::Mouse(520, 360), tvtest::Mouse(530, 350)});
  tvtest::ApplyNextInput();
  m = Move(*input);
  EXPECT_EQ(m.x, 18);
  EXPECT_EQ(m.y, -18);
  input->SetMousePosition(512, 368);  // every frame in missions: no movement
  m = Move(*input);
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.y, 0);
  std::int32_t x, y;
  input->GetMousePosition(x, y);
  EXPECT_EQ(x, 512);
  EXPECT_EQ(y, 368);
}

// Movement and the wheel are what happened since the previous read of the mouse by either
// call, or since the pointer was placed.
TEST_F(InputTest, MovementAndWheelCountFromThePreviousMouseReadOrPlacement) {
  auto input = CoTVInputEngine();
  input->InitInput(-1, -1);
  input->SetMousePosition(512, 384);

  // 30 menu frames read the state while the pointer wanders; the mission then places the
  // pointer and its first frame reads the movement: none.
  for (int i = 1; i <= 30; ++i) {
    tvtest::QueueInput({tvtest::Mouse(512 + 12 * i, 384 + 7 * i)});
    engine->PresentFrame();
    EXPECT_EQ(State(*input).x, 512 + 12 * i);
  }
  MouseRead m = Move(*input);
  EXPECT_EQ(m.x, 0) << "the menus read the mouse already";
  EXPECT_EQ(m.y, 0);
  tvtest::QueueInput({tvtest::Mouse(700, 500), tvtest::WheelBy(1)});
  engine->PresentFrame();
  input->SetMousePosition(512, 368);
  m = Move(*input);
  EXPECT_EQ(m.x, 0) << "placing the pointer drops the movement so far";
  EXPECT_EQ(m.y, 0);
  EXPECT_EQ(m.wheel, 0);

  // Either read takes the movement and the wheel: the other one then reports none.
  tvtest::QueueInput({tvtest::Mouse(520, 360), tvtest::WheelBy(2)});
  engine->PresentFrame();
  m = State(*input);
  EXPECT_EQ(m.wheel, 2);
  m = Move(*input);
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.wheel, 0);
  tvtest::QueueInput({tvtest::Mouse(530, 350), tvtest::WheelBy(-1)});
  engine->PresentFrame();
  m = Move(*input);
  EXPECT_EQ(m.x, 10);
  EXPECT_EQ(m.y, -10);
  EXPECT_EQ(m.wheel, -1);
  EXPECT_EQ(State(*input).wheel, 0);
}

// The system pointer's arrival at the place it was warped to is the warp, not movement,
// also where window pixels and layout pixels do not map one to one.
TEST(InputWarp, ThePointersArrivalAtTheWarpIsNoMovement) {
  auto& in = tvcore::InputState::Get();
  in.Reset();
  in.SetMapping(1024, 768, 800, 600);  // layout x 2 is window x 1, which maps back to layout 1
  int wx, wy;
  in.LayoutToWindow(2, 368, wx, wy);
  in.Warp(2, 368);
  in.ExpectWarpMotion(wx, wy);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = wx;
  motion.motion.y = wy;
  in.Apply(motion);
  int dx, dy, wheel, x, y;
  std::array<std::int16_t, 4> buttons{};
  in.MouseMove(dx, dy, buttons, wheel);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  in.MousePosition(x, y);
  EXPECT_EQ(x, 2);
  // Later motion is movement again.
  motion.motion.x = wx + 80;
  in.Apply(motion);
  in.MouseMove(dx, dy, buttons, wheel);
  int lx, ly;
  in.WindowToLayout(wx + 80, wy, lx, ly);
  EXPECT_EQ(dx, lx - 2);
  EXPECT_EQ(dy, 0);
  in.SetMapping(0, 0, 0, 0);
  in.Reset();
}

// A press that falls between two frames is seen by the next frame's reads, once, even when
// the key or button was released before; a held one is down in every frame.
TEST_F(InputTest, ShortPressesAreSeenByTheNextFrame) {
  auto input = CoTVInputEngine();
  input->InitInput(-1, -1);
  constexpr int kEnter = DIK_RETURN, kSpace = DIK_SPACE;

  // A tap of Enter and a quick click, both within one frame.
  tvtest::QueueInput({tvtest::Key(kEnter), tvtest::Key(kEnter, false), tvtest::Button(1), tvtest::Button(1, false)});
  engine->PresentFrame();
  EXPECT_TRUE(input->IsKeyDown(kEnter));
  EXPECT_TRUE(input->IsKeyDown(kEnter)) << "every read of the frame agrees";
  EXPECT_FALSE(input->IsKeyDown(kSpace));
  EXPECT_NE(State(*input).b1, 0);
  EXPECT_NE(Move(*input).b1, 0) << "both mouse reads of the frame report the click";
  EXPECT_EQ(State(*input).b2, 0);
  engine->PresentFrame();
  EXPECT_FALSE(input->IsKeyDown(kEnter)) << "reported once";
  EXPECT_EQ(State(*input).b1, 0);

  // Held: down in every frame until released.
  tvtest::QueueInput({tvtest::Key(kSpace), tvtest::Button(2)});
  tvtest::QueueIdle(2);
  tvtest::QueueInput({tvtest::Key(kSpace, false), tvtest::Button(2, false)});
  for (int frame = 0; frame < 3; ++frame) {
    engine->PresentFrame();
    EXPECT_TRUE(input->IsKeyDown(kSpace)) << frame;
    EXPECT_NE(State(*input).b2, 0) << frame;
  }
  engine->PresentFrame();
  EXPECT_FALSE(input->IsKeyDown(kSpace));
  EXPECT_EQ(State(*input).b2, 0);

  // A press read by neither the frame it came in nor the next one has expired: a key tapped
  // on a screen that does not read it does not act on a later screen.
  const std::vector<tvtest::InputEvent> tapAndClick{tvtest::Key(DIK_ESCAPE), tvtest::Key(DIK_ESCAPE, false),
                                                     tvtest::Button(1), tvtest::Button(1, false)};
  tvtest::QueueInput(tapAndClick);
  engine->PresentFrame();
  engine->PresentFrame();
  EXPECT_TRUE(input->IsKeyDown(DIK_ESCAPE)) << "read in the frame after the press";
  tvtest::QueueInput(tapAndClick);
  for (int frame = 0; frame < 3; ++frame) engine->PresentFrame();
  EXPECT_FALSE(input->IsKeyDown(DIK_ESCAPE));
  EXPECT_EQ(State(*input).b1, 0);
}

TEST_F(InputTest, FocusLossReleasesKeysAndButtons) {
  auto input = CoTVInputEngine();
  tvtest::QueueInput({tvtest::Key(57), tvtest::Button(1), tvtest::Key(28), tvtest::Key(28, false)});
  tvtest::QueueInput({tvtest::Focus(false)});
  engine->PresentFrame();
  EXPECT_TRUE(input->IsKeyDown(57));
  engine->PresentFrame();
  EXPECT_FALSE(input->IsKeyDown(57));
  EXPECT_FALSE(input->IsKeyDown(28)) << "a press not read yet is forgotten too";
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
  // The game's window, four pixels larger than the display: the picture sits unscaled in its
  // middle, two pixels in from each edge.
  in.SetMapping(1024, 768, 1028, 772);
  const Case unscaled[] = {{2, 2, 0, 0}, {0, 0, 0, 0}, {514, 386, 512, 384}, {1025, 769, 1023, 767}, {1027, 771, 1023, 767}};
  for (const auto& c : unscaled) {
    int lx, ly;
    in.WindowToLayout(c.wx, c.wy, lx, ly);
    EXPECT_EQ(lx, c.lx) << c.wx;
    EXPECT_EQ(ly, c.ly) << c.wy;
  }
  int wx, wy;
  in.LayoutToWindow(100, 200, wx, wy);
  EXPECT_EQ(wx, 102);
  EXPECT_EQ(wy, 202);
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
  engine->PresentFrame();  // the reads of the next frame (the key was read held in this one)
  EXPECT_FALSE(input->IsKeyDown(30));  // seen by the engine before anyone reads the queue
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

// Joysticks without a game-controller mapping are counted and read as well: axes 0..10000
// with the rest at 5000, buttons by number.
TEST_F(InputTest, PlainJoysticksAreCountedAndRead) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  auto input = CoTVInputEngine();
  input->InitInput(-1, -1);
  const int before = input->GetJoystickManager()->JoystickCount();
  const int stick = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 3, 4, 0);
  ASSERT_GE(stick, 0) << SDL_GetError();
  ASSERT_FALSE(SDL_IsGameController(stick)) << "the flight stick must have no mapping";
  EXPECT_EQ(input->GetJoystickManager()->JoystickCount(), before + 1);

  auto joystick = input->GetJoystickManager()->GetJoystick(stick);
  ASSERT_TRUE(joystick->InitDevice());
  TVJoystickState state;
  state.X = state.Y = state.Z = -1;
  joystick->ReadJoystick(state);
  EXPECT_EQ(state.X, 5000);
  EXPECT_EQ(state.Y, 5000);
  EXPECT_EQ(state.Z, 5000);
  EXPECT_FALSE(joystick->IsButtonDown(0));

  SDL_Joystick* device = SDL_JoystickOpen(stick);
  ASSERT_NE(device, nullptr);
  struct Case {
    Sint16 x, y;
    std::int32_t wantX, wantY;
  };
  for (const Case& c : {Case{-32768, 32767, 0, 10000}, Case{32767, -32768, 10000, 0}, Case{-16384, 16384, 2500, 7500}}) {
    SDL_JoystickSetVirtualAxis(device, 0, c.x);
    SDL_JoystickSetVirtualAxis(device, 1, c.y);
    joystick->ReadJoystick(state);
    EXPECT_NEAR(state.X, c.wantX, 1) << c.x;
    EXPECT_NEAR(state.Y, c.wantY, 1) << c.y;
    EXPECT_EQ(state.Z, 5000);
  }
  SDL_JoystickSetVirtualButton(device, 1, SDL_PRESSED);
  SDL_JoystickUpdate();
  EXPECT_FALSE(joystick->IsButtonDown(0));
  EXPECT_TRUE(joystick->IsButtonDown(1));
  EXPECT_FALSE(joystick->IsButtonDown(4)) << "a button the device lacks";

  // An index past the devices gives the rest position and no buttons.
  auto none = input->GetJoystickManager()->GetJoystick(before + 5);
  EXPECT_FALSE(none->InitDevice());
  none->ReadJoystick(state);
  EXPECT_EQ(state.X, 5000);
  EXPECT_FALSE(none->IsButtonDown(0));

  SDL_JoystickClose(device);
  joystick.reset();
  SDL_JoystickDetachVirtual(stick);
  EXPECT_EQ(input->GetJoystickManager()->JoystickCount(), before);
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

// SDL's quit event (a termination signal, the window manager closing the last window)
// ends a loop that renders frames without processing window messages at its next frame.
TEST_F(InputTest, AQuitRequestEndsTheNextFrame) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  auto input = CoTVInputEngine();
  input->InitInput(-1, -1);
  engine->PresentFrame();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_THROW(engine->PresentFrame(), rt::ETerminate);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  tvtest::ResetInput();
  EXPECT_NO_THROW(engine->PresentFrame());
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}
