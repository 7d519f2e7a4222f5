// Ship control and the primary weapon, run headless on the real engine: the game started to
// its logo screen (engine, scene, particles, lights, input), a ship with its shield, beam,
// exhausts, engine light and shot templates made in the scene as the mission start makes them,
// then the ship-control phases called with scripted input (mouse, keys and an SDL virtual
// joystick read through the engine's game controller).
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameHarness.h"
#include "ITVMesh.h"
#include "TestSeams.h"
#include "core/EngineCore.h"
#include "core/World3D.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMissionPhases.h"
#include "uMissionState.h"
#include "uPlayerWeapon.h"
#include "uProfiles.h"
#include "uShipControl.h"

namespace {

// A joystick that SDL reports as a game controller; its axes and buttons are set by the test.
class VirtualJoystick {
public:
  // Attaches an SDL virtual joystick of game-controller type with 6 axes, 15 buttons and no hats,
  // then opens it. If either step fails, joystick_ stays null and Ready reports false.
  VirtualJoystick() {
    // The test window may not hold the focus; SDL drops joystick changes without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    if (device_ >= 0) joystick_ = SDL_JoystickOpen(device_);
  }
  // Closes the opened joystick before detaching the virtual device, the reverse of the
  // constructor's order. Each step is skipped when its part was never made.
  ~VirtualJoystick() {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
  }
  bool Ready() const { return joystick_ != nullptr; }
  // These pass straight to SDL and need a Ready joystick. UseJoystick checks Ready before the
  // tests set values.
  void SetAxis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
  void SetButton(int button, bool down) { SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0); }

private:
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

// This is the fixed frame time every phase sees, in milliseconds. Expectations scale per-ms rates
// by it: heat cooling of 0.03 per ms is 0.9 per frame.
constexpr float kDt = 30.0f;

}  // namespace

// Starts the game to its logo screen, then builds the pieces the ship-control phases read. The
// ship, shield and beam are boxes of edge 20, 30 and 40. There are also two exhaust emitters, the
// engine light, the shield and fire pictures, and five hidden shot templates.
class ShipControlTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    CreateGame();
    FinishIntro();
    ASSERT_TRUE(boxes.empty());
    // The frame time is fixed before PresentFrame, so the frame presented here reports kDt when
    // the phases read it.
    tvtest::SetFixedFrameTime(kDt);
    mf->Engine->PresentFrame();

    PilotSlot = 1;
    PilotProfiles.Ship(1) = 1;
    PlayerState.ShipMesh = Box("Statek_TVM", 20);
    PlayerState.ShipMesh->SetPosition(-200, 10, 0);
    PlayerState.ShieldMesh = Box("shield", 30);
    PlayerState.BeamMesh = Box("beam", 40);
    // Indexed from 1, as are ShotTemplates, SmokeEmitters and Bullets.
    for (int i = 1; i <= 2; ++i) PlayerState.ExhaustEmitters[i].Index = mf->Particles->CreateEmitter(0, 20);
    // The handle is kept in engineLight_ so the attachment test can reset and read this light's
    // range and position.
    engineLight_ = mf->LightEngine->CreatePointLight({-265, 150, 0}, 1, 0.5f, 0, 40, "silniklight", 0);
    // Shield frames are pictures keyed shield1..shield5. PlaceAttachments picks one by the shield
    // frame.
    for (int k = 1; k <= 5; ++k) LoadPicture("shield" + std::to_string(k));
    LoadPicture("fireparticle");
    // The shot templates: hidden boxes of different sizes, so that a copy tells its model.
    for (int t = 1; t <= 5; ++t) {
      ShotTemplates[t] = Box("naboj_" + std::to_string(t), static_cast<float>(t));
      ShotTemplates[t]->Enable(0);
    }
    // This is the starting state the tests override as needed: weapon level 1, shield frame 1 and
    // the joystick off.
    PlayerState.WeaponLevel = 1;
    PlayerState.ShieldFrame = 1;
    JoystickOn = 0;
  }

  // The joystick and JoystickOn are shared game state. They are cleared here, before the base
  // teardown, so they never carry into the next test.
  void TearDown() override {
    if (mf) mf->Joystick.reset();
    JoystickOn = 0;
    GameTest::TearDown();
  }

  static std::shared_ptr<ITVMesh> Box(const std::string& key, float size) {
    auto mesh = mf->Scene->CreateMesh(key);
    mesh->CreateBox(size, size, size);
    return mesh;
  }

  // Writes a 4 x 4 DDS picture into the test folder and loads it with its file name as the texture
  // key.
  void LoadPicture(const std::string& key) {
    const std::string path = Folder() + key + ".dds";
    gamefixture::WriteDds(path, 4, 4, {200, 100, 50, 255}, {200, 100, 50, 255});
    mf->TextureFactory->LoadTexture(path, key);
  }

  // Switches the joystick on with the virtual device as the game's joystick.
  void UseJoystick(VirtualJoystick& stick) {
    ASSERT_TRUE(stick.Ready()) << SDL_GetError();
    JoystickOn = 1;
    // Joystick 0 of the engine's manager is used as the virtual device. InitDevice must succeed
    // before the phases read it.
    mf->Joystick = mf->Input->GetJoystickManager()->GetJoystick(0);
    ASSERT_TRUE(mf->Joystick->InitDevice());
  }

  // Sets a virtual axis so that the engine reads exactly `raw` (0..10000) on it.
  void SetStick(VirtualJoystick& stick, int axis, std::int32_t raw) {
    // Binary search over every Sint16 value for the lowest one whose reading is at least raw; this
    // relies on readings rising with the SDL value. After about 16 steps lo is that value. The
    // final check fails if no SDL value reads exactly raw.
    int lo = -32768, hi = 32767;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      stick.SetAxis(axis, static_cast<Sint16>(mid));
      if (ReadAxis(axis) < raw)
        lo = mid + 1;
      else
        hi = mid;
    }
    stick.SetAxis(axis, static_cast<Sint16>(lo));
    ASSERT_EQ(ReadAxis(axis), raw);
  }
  // Axis 0 reads X; any other axis reads Y.
  static std::int32_t ReadAxis(int axis) {
    TVJoystickState s;
    mf->Joystick->ReadJoystick(s);
    return axis == 0 ? s.X : s.Y;
  }

  // One frame of input: the pointer moved by (dx, dy) from where the last frame put it back,
  // the keys held; then the movement input phase.
  void InputFrame(int dx, int dy, const std::vector<int>& keys, bool button1 = false) {
    tvtest::ResetInput();
    // The pointer is put at (512, 368) before the queued move, so the move ReadMoveInput measures
    // is (dx, dy): the mouse-alone row gets 7 and -4.
    mf->Input->SetMousePosition(512, 368);
    std::vector<tvtest::InputEvent> events{tvtest::Mouse(512 + dx, 368 + dy), tvtest::Button(1, button1)};
    for (int k : keys) events.push_back(tvtest::Key(k));
    tvtest::QueueInput(events);
    tvtest::ApplyNextInput();
    ReadMoveInput();
  }

  static TVVector ShipAt() { return PlayerState.ShipMesh->GetPosition(); }
  // Counts active slots 1..100, the whole bullet table.
  static int ActiveBullets() {
    int n = 0;
    for (int i = 1; i <= 100; ++i) n += PlayerState.Bullets[i].Active;
    return n;
  }
  // Looks up an emitter of the current particle system by index, or throws a runtime_error naming
  // the index.
  static const tvcore::Emitter& EmitterOf(int index) {
    const tvcore::Emitter* e = mf->Particles->State()->Sim.Get(index);
    if (!e) throw std::runtime_error("no emitter " + std::to_string(index));
    return *e;
  }

  int engineLight_ = 0;
};

// ---- Phase 7: movement input ----

TEST_F(ShipControlTest, KeysOverrideTheMouseAxisByAxisAndTheLaterKeyWins) {
  // Each key gives 3 on its axis and replaces the mouse on that axis alone: W, A, Up and Left give
  // -3, while S, D, Down and Right give +3. Which key wins does not follow the queue order. W
  // beats S, A beats D, any arrow beats any letter, Up beats Down and Left beats Right.
  struct Row {
    const char* what;
    int dx, dy;
    std::vector<int> keys;
    std::int32_t x, y;
  };
  const std::vector<Row> rows{
      {"mouse alone", 7, -4, {}, 7, -4},
      {"no input", 0, 0, {}, 0, 0},
      {"S replaces the mouse's fore-aft only", 7, -4, {DIK_S}, 7, 3},
      {"D replaces the mouse's lateral only", 7, -4, {DIK_D}, 3, -4},
      {"W over S", 0, 0, {DIK_W, DIK_S}, 0, -3},
      {"A over D", 0, 0, {DIK_D, DIK_A}, -3, 0},
      {"Up over Down", 0, 0, {DIK_UP, DIK_DOWN}, 0, -3},
      {"an arrow over a letter: A and Right give 3", 0, 0, {DIK_A, DIK_RIGHT}, 3, 0},
      {"an arrow over a letter: W and Down give 3", 0, 0, {DIK_W, DIK_DOWN}, 0, 3},
      {"Left over Right", 9, 9, {DIK_RIGHT, DIK_LEFT}, -3, 9},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    InputFrame(r.dx, r.dy, r.keys);
    EXPECT_EQ(MoveInputX, r.x);
    EXPECT_EQ(MoveInputY, r.y);
  }
}

// Buttons 1 and 2 and a wheel turn of -1 arrive in one frame. Both buttons read as pressed, button
// 3 stays 0 and the wheel keeps its sign.
TEST_F(ShipControlTest, MouseButtonsAndWheelAreReadWithTheMovement) {
  tvtest::ResetInput();
  mf->Input->SetMousePosition(512, 368);
  tvtest::QueueInput({tvtest::Button(1), tvtest::Button(2), tvtest::WheelBy(-1)});
  tvtest::ApplyNextInput();
  ReadMoveInput();
  EXPECT_NE(MouseBtn1, 0);
  EXPECT_NE(MouseBtn2, 0);
  EXPECT_EQ(MouseBtn3, 0);
  EXPECT_LT(MouseWheel, 0);
}

// The raw axis runs 0..10000 with 5000 as centre. The rows match (raw - 5000) / 2500 rounded to
// the nearest whole with halves to even: 1250 gives -1.5 and then -2, 3750 gives -0.5 and then 0,
// and 8750 gives 1.5 and then 2. The y axis is set to 10000 - raw, which yields the negated input.
TEST_F(ShipControlTest, TheJoystickReplacesMouseAndKeysWithHalvesRoundedToEven) {
  VirtualJoystick stick;
  UseJoystick(stick);
  struct Row {
    std::int32_t raw;
    std::int32_t input;
  };
  const std::vector<Row> rows{{0, -2},    {1250, -2}, {1251, -1}, {3749, -1}, {3750, 0},  {5000, 0},
                              {6250, 0},  {6251, 1},  {8749, 1},  {8750, 2},  {10000, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE("raw " + std::to_string(r.raw));
    SetStick(stick, 0, r.raw);
    SetStick(stick, 1, 10000 - r.raw);
    // Mouse and keys are ignored for flight while the joystick is on.
    InputFrame(40, -40, {DIK_A, DIK_S});
    EXPECT_EQ(MoveInputX, r.input);
    EXPECT_EQ(MoveInputY, -r.input);
    // The raw reading is kept in the engine's joystick state as well.
    EXPECT_EQ(mf->JoystickState.X, r.raw);
  }
  // Switched off, the device is not asked and mouse and keys count again.
  JoystickOn = 0;
  InputFrame(40, -40, {DIK_A});
  // With the joystick off, A gives -3 on X and the mouse's -40 counts on Y.
  EXPECT_EQ(MoveInputX, -3);
  EXPECT_EQ(MoveInputY, -40);
}

// ---- Phases 8 and 9: wheel zoom and exhaust ----

TEST_F(ShipControlTest, WheelZoomMovesByFrameTimeAndClampsOnlyWhenTheWheelTurned) {
  struct Row {
    double zoom;
    std::int32_t wheel;
    double after;
  };
  const std::vector<Row> rows{
      {-100, -1, -100 + kDt * 1.5},  // toward the ship
      {-100, 5, -100 - kDt * 1.5},   // the amount of movement does not matter
      {-10, -3, 0},                  // clamped at 0
      {-190, 1, -200},               // clamped at -200
      {50, 0, 50},                   // no wheel: a value out of range stays
      {-300, 0, -300},
      {50, -1, 0},
      {-300, -1, -200},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.zoom) + " wheel " + std::to_string(r.wheel));
    CameraZoom = r.zoom;
    MouseWheel = r.wheel;
    WheelZoom();
    EXPECT_DOUBLE_EQ(CameraZoom, r.after);
  }
}

// Both exhaust emitters get the same rate and life from MoveInputY. The positive values tried give
// rate 2 and life 0.01, while -3 and 0 keep life 0.1 and differ only in rate.
TEST_F(ShipControlTest, ExhaustRatesFollowTheForeAftInput) {
  struct Row {
    std::int32_t y;
    float rate, life;
  };
  for (const Row& r : std::vector<Row>{{3, 2, 0.01f}, {1, 2, 0.01f}, {-3, 140, 0.1f}, {0, 200, 0.1f}}) {
    SCOPED_TRACE(r.y);
    MoveInputY = r.y;
    ExhaustRates();
    for (int i = 1; i <= 2; ++i) {
      EXPECT_FLOAT_EQ(EmitterOf(PlayerState.ExhaustEmitters[i].Index).Rate, r.rate);
      EXPECT_FLOAT_EQ(EmitterOf(PlayerState.ExhaustEmitters[i].Index).Life, r.life);
    }
  }
}

// ---- Phase 10: velocity, roll, position ----

TEST_F(ShipControlTest, VelocityRollAndMoveOfOneFrame) {
  // decay is 30 * 0.006 = 0.18, applied after the frame's move. It subtracts from a positive
  // velocity and adds to zero or a negative one without stopping at 0, so 0.1 becomes -0.08.
  // MoveInputX and ShipVelX drive z with the sign flipped (input 3 moves z by -6); MoveInputY and
  // ShipVelY drive x the same way.
  const double decay = kDt * 0.006;
  struct Row {
    const char* what;
    int shipType;
    double speedFactor;
    double velX, velY, roll;
    std::int32_t inX, inY;
    double moveZ, moveX;  // the ship's move this frame (before the decay)
    double afterVelX, afterVelY, afterRoll;
  };
  // In these rows the roll grows by 0.2 per ms of input direction for type 1, 0.1 / 3 + 0.1 for
  // type 3 and 0.12 for type 5, then 0.08 per ms is taken back toward 0. One frame of type 1 input
  // 3 from 0 ends at 6 - 2.4 = 3.6. A return that would cross 0 stops at 0, and 359 + 3.6 lies
  // beyond 360 and snaps to 0.
  const std::vector<Row> rows{
      {"a key with limit 3 gives 6 per frame", 1, 1, 0, 0, 0, 3, 0, -6, 0, 6 - decay, decay,
       kDt * 0.2 - kDt * 0.08},
      {"no input from rest: no move, then +decay", 1, 1, 0, 0, 0, 0, 0, 0, 0, decay, decay, 0},
      {"no input swings the velocity through 0", 1, 1, 0.1, -0.1, 0, 0, 0, -0.1, 0.1, 0.1 - decay,
       -0.1 + decay, 0},
      {"fast mouse exceeds the limit by itself", 3, 0, 0, 0, 0, 20, 0, -22, 0, 22 - decay, decay,
       kDt * (0.1 / 3 + 0.1) - kDt * 0.08},
      {"back: velocity set, clamped, input added", 5, 1, 0, 5, 0, 0, 3, 0, -6, decay, 6 - decay, 0},
      {"forward against old velocity", 2, 1, 0, 5, 0, 0, -3, 0, 6, decay, -6 + decay, 0},
      {"heavy ship rolls slower: type 5 left", 5, 1, 0, 0, 0, -3, 0, 6, 0, -6 + decay, decay,
       -kDt * 0.12 + kDt * 0.08},
      {"roll beyond 360 snaps to 0", 1, 1, 0, 0, 359, 3, 0, -6, 0, 6 - decay, decay, 0},
      {"roll beyond -360 snaps to 0", 1, 1, 0, 0, -359, -3, 0, 6, 0, -6 + decay, decay, 0},
      {"roll returns to 0 without passing it", 1, 1, 0, 0, 1, 0, 0, 0, 0, decay, decay, 0},
      {"roll returns by 0.08 per ms", 1, 1, 0, 0, -10, 0, 0, 0, 0, decay, decay, -10 + kDt * 0.08},
      {"velocity above the limit is clamped, then the input added", 1, 0, 9, 0, 0, 1, 0, -2, 0,
       2 - decay, decay, kDt * 0.2 - kDt * 0.08},
      {"velocity above the limit is clamped without input too", 1, 0, 9, -9, 0, 0, 0, -2, 2, 2 - decay,
       -2 + decay, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    PilotProfiles.Ship(PilotSlot) = r.shipType;
    PlayerState.SpeedFactor = r.speedFactor;
    ShipVelX = r.velX;
    ShipVelY = r.velY;
    PlayerState.Roll = r.roll;
    MoveInputX = r.inX;
    MoveInputY = r.inY;
    // Position and pointer are reset for every row. FlyShip must put the pointer back at (512,
    // 368) whatever it was.
    PlayerState.ShipMesh->SetPosition(-100, 150, 50);
    mf->Input->SetMousePosition(100, 100);
    FlyShip();
    const TVVector p = ShipAt();
    EXPECT_NEAR(p.z, 50 + r.moveZ, 1e-4);
    EXPECT_NEAR(p.x, -100 + r.moveX, 1e-4);
    EXPECT_NEAR(ShipVelX, r.afterVelX, 1e-9);
    EXPECT_NEAR(ShipVelY, r.afterVelY, 1e-9);
    EXPECT_NEAR(PlayerState.Roll, r.afterRoll, 1e-9);
    const TVVector rot = PlayerState.ShipMesh->GetRotation();
    EXPECT_FLOAT_EQ(rot.x, 0);
    // The ship's heading stays 270 about y; only the z rotation carries the roll.
    EXPECT_FLOAT_EQ(rot.y, 270);
    EXPECT_NEAR(rot.z, r.afterRoll, 1e-4);
    std::int32_t px = 0, py = 0;
    mf->Input->GetMousePosition(px, py);
    EXPECT_EQ(px, 512);
    EXPECT_EQ(py, 368);
  }
}

// The ship is made at y = 10. A frame that moves it also sets y to 150, while a frame with no
// velocity and no input leaves y as it was.
TEST_F(ShipControlTest, AnyMovePutsTheShipBackOnThePlaneAndNoMoveLeavesIt) {
  PlayerState.ShipMesh->SetPosition(-200, 10, 0);  // where the ship is made
  ShipVelX = ShipVelY = 0;
  MoveInputX = MoveInputY = 0;
  FlyShip();  // the velocity is 0 when the ship would move
  EXPECT_FLOAT_EQ(ShipAt().y, 10);
  FlyShip();  // now it is the decay's +dt*0.006
  EXPECT_FLOAT_EQ(ShipAt().y, 150);
  // Velocities of +0.18 move x and z by -0.18, the same sign flip as the input.
  EXPECT_NEAR(ShipAt().x, -200 - kDt * 0.006, 1e-4);
  EXPECT_NEAR(ShipAt().z, 0 - kDt * 0.006, 1e-4);
}

// ---- Phase 11: flight box ----

TEST_F(ShipControlTest, FlightBoxCorrectionsWithAndWithoutBossMode) {
  struct Row {
    std::uint8_t boss;
    TVVector from, to;
  };
  const std::vector<Row> rows{
      {0, {301, 150, 0}, {300, 150, 0}},      {0, {300, 120, 0}, {300, 120, 0}},
      {0, {-351, 150, 10}, {-350, 150, 10}},  {0, {0, 150, 401}, {0, 150, 400}},
      {0, {0, 150, -401}, {0, 150, -400}},    {0, {500, 10, -500}, {300, 150, -400}},
      {0, {-180, 150, 0}, {-180, 150, 0}},    {1, {250, 150, 5}, {-180, 150, 5}},
      {1, {-179.5f, 150, 0}, {-180, 150, 0}}, {1, {-180, 90, 0}, {-180, 90, 0}},
      {1, {-400, 150, 420}, {-350, 150, 400}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.boss) + ": " + std::to_string(r.from.x) + ", " + std::to_string(r.from.z));
    BossMode = r.boss;
    PlayerState.ShipMesh->SetPosition(r.from.x, r.from.y, r.from.z);
    KeepShipInFlightBox();
    const TVVector p = ShipAt();
    EXPECT_FLOAT_EQ(p.x, r.to.x);
    EXPECT_FLOAT_EQ(p.y, r.to.y);
    EXPECT_FLOAT_EQ(p.z, r.to.z);
  }
}

TEST_F(ShipControlTest, TheFirstBossModeFramePullsTheShipBack) {
  PlayerState.ShipMesh->SetPosition(250, 150, 0);
  ShipVelX = ShipVelY = 0;
  auto frame = [] {
    MoveInputX = 0;
    MoveInputY = -3;  // flying forward
    FlyShip();
    KeepShipInFlightBox();
  };
  frame();
  EXPECT_NEAR(ShipAt().x, 255, 1e-4);  // limit 2 plus the input 3
  // From this frame the flight box caps x at -180. The ship jumps from 255 to -180, and each later
  // forward move is clamped back.
  BossMode = 1;
  frame();
  EXPECT_FLOAT_EQ(ShipAt().x, -180);
  frame();
  EXPECT_FLOAT_EQ(ShipAt().x, -180);
}

// ---- Phase 12: attachments ----

TEST_F(ShipControlTest, ShieldBeamAndEngineLightFollowTheShip) {
  struct Row {
    double frame;
    const char* texture;  // the key shown this frame
    double after;
  };
  const double step = kDt * 0.008;
  const std::vector<Row> rows{
      {1, "shield1", 1 + step},       {1.5, "shield2", 1.5 + step},  // halves to even
      {2.5, "shield2", 2.5 + step},   {3.5, "shield4", 3.5 + step},
      {5.3, "shield5", 1},            // beyond 5.5 after the step: back to 1
      {5.25, "shield5", 5.25 + step},
  };
  PlayerState.ShipMesh->SetPosition(-120, 150, 30);
  float turned = 0;
  std::set<float> ranges;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frame);
    PlayerState.ShieldFrame = r.frame;
    mf->LightEngine->SetLightRange(engineLight_, 0.5f);  // a range the phase must replace
    const float before = PlayerState.ShieldMesh->GetRotation().y;
    PlaceAttachments();
    EXPECT_EQ(PlayerState.ShieldMesh->Object()->Texture, mf->Globals->GetTexture(r.texture));
    EXPECT_NEAR(PlayerState.ShieldFrame, r.after, 1e-9);
    turned = PlayerState.ShieldMesh->GetRotation().y - before;
    EXPECT_NEAR(turned, kDt * 0.09, 1e-3);
    const TVVector s = PlayerState.ShieldMesh->GetPosition();
    EXPECT_FLOAT_EQ(s.x, -120);
    EXPECT_FLOAT_EQ(s.y, 150);
    EXPECT_FLOAT_EQ(s.z, 30);
    // The beam sits 350 ahead of the ship in x, at the ship's z.
    const TVVector b = PlayerState.BeamMesh->GetPosition();
    EXPECT_FLOAT_EQ(b.x, 230);
    EXPECT_FLOAT_EQ(b.z, 30);
    // The engine light follows the ship 65 behind in x at y 150, and gets a whole-number range
    // from 10 to 59 on every call.
    const tvcore::Light* light = tvcore::Current().lights.Get(engineLight_);
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->position.x, -185);
    EXPECT_FLOAT_EQ(light->position.y, 150);
    EXPECT_FLOAT_EQ(light->position.z, 30);
    EXPECT_GE(light->range, 10);
    EXPECT_LE(light->range, 59);
    EXPECT_EQ(light->range, std::floor(light->range));
    ranges.insert(light->range);
  }
  EXPECT_GT(ranges.size(), 1u) << "the engine flickers: a new range every frame";
}

// ---- Phase 13: cooling and the trigger ----

TEST_F(ShipControlTest, CoolingHeatAndTheFireTrigger) {
  enum Held { None, Button, Space, Stick, StickOff };
  struct Row {
    const char* what;
    double cooldown, heat;
    Held held;
    double afterCooldown, afterHeat;
    bool fired;
  };
  // Level 1 adds kDt * (2 / 100 + 0.1) = 3.6 heat per volley.
  const double level1Heat = kDt * 0.12;
  const std::vector<Row> rows{
      {"idle and cold", 0, 0, None, 0, 0, false},
      {"cools while released", 0, 50, None, 0, 50 - kDt * 0.03, false},
      {"fires on the mouse button", 0, 50, Button, 37, 50 + level1Heat, true},
      {"fires on Space", 0, 50, Space, 37, 50 + level1Heat, true},
      {"fires on joystick button 0", 0, 50, Stick, 37, 50 + level1Heat, true},
      {"a joystick switched off does not fire", 0, 50, StickOff, 0, 50 - kDt * 0.03, false},
      {"the cooldown runs out this frame: fires", 5, 0, Button, 37, level1Heat, true},
      {"cooldown above 0 however small: silent, no cooling", 6.01, 50, Button, 0.01, 50, false},
      {"cooldown runs down while released", 20, 0, None, 14, 0, false},
      {"just below 98 fires", 0, 97.9, Button, 37, 97.9 + level1Heat, true},
      {"at 98 silent and no cooling while held", 0, 98, Button, 0, 98, false},
      {"at 98 cools when released", 0, 98, None, 0, 98 - kDt * 0.03, false},
      {"heat above 100 clamped", 0, 150, None, 0, 100, false},
      {"heat below 0 clamped", 0, -5, None, 0, 0, false},
      {"between 98 and 100 held: silent and kept", 0, 99.5, Space, 0, 99.5, false},
      {"cooling stops at 0", 0, 0.5, None, 0, 0, false},
  };
  VirtualJoystick stick;
  UseJoystick(stick);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Bullet slots are cleared each row so the count sees only this row's volley, one bullet at
    // level 1.
    for (int i = 1; i <= 100; ++i) PlayerState.Bullets[i].Active = 0;
    PlayerState.FireCooldown = r.cooldown;
    PlayerState.Heat = r.heat;
    JoystickOn = r.held == StickOff ? 0 : 1;
    // The button is held for both joystick rows; only JoystickOn tells them apart.
    // SDL_GameControllerUpdate pushes the new button state through SDL before the phase reads it.
    stick.SetButton(0, r.held == Stick || r.held == StickOff);
    SDL_GameControllerUpdate();
    tvtest::ResetInput();
    if (r.held == Space) {
      tvtest::QueueInput({tvtest::Key(DIK_SPACE)});
      tvtest::ApplyNextInput();
    }
    // MouseBtn1 is written directly; ReadMoveInput is not run in this test.
    MouseBtn1 = r.held == Button ? 1 : 0;
    CoolingAndTrigger();
    EXPECT_NEAR(PlayerState.FireCooldown, r.afterCooldown, 1e-9);
    EXPECT_NEAR(PlayerState.Heat, r.afterHeat, 1e-9);
    EXPECT_EQ(ActiveBullets(), r.fired ? 1 : 0);
  }
}

// ---- The primary weapon ----

TEST_F(ShipControlTest, EveryVolleyOfTheTable) {
  struct Bullet {
    int templ;
    double damage, vx, vz, dx, dz;
  };
  const std::vector<std::vector<Bullet>> volleys{
      {},  // level 0 fires nothing
      {{1, 15, 0.5, 0, 0, 0}},
      {{2, 20, 0.5, 0, 0, 0}},
      {{3, 25, 0.5, 0, 0, 0}},
      {{4, 30, 0.5, 0, 0, 0}},
      {{1, 18, 0.5, 0, 0, -5}, {1, 18, 0.5, 0, 0, 5}},
      {{2, 4, 0.5, 0, 5, 0}, {1, 30, 0.5, 0, 0, -10}, {1, 4, 0.5, 0, 0, 10}},
      {{3, 5, 0.5, 0, 5, 0}, {2, 35, 0.5, 0, 0, -20}, {2, 5, 0.5, 0, 0, 20}},
      {{2, 20, 0.5, 0, 5, -8}, {2, 20, 0.5, 0, 5, 8}, {1, 4, 0.5, -0.02, -5, -35}, {1, 4, 0.5, 0.02, -5, 35}},
      {{3, 20, 0.5, 0, 5, -8},
       {3, 20, 0.5, 0, 5, 8},
       {2, 5, 0.5, -0.02, -5, -35},
       {2, 5, 0.5, 0.02, -5, 35},
       {1, 4, 0.4, -0.04, -5, -50},
       {1, 4, 0.4, 0.04, -5, 50}},
      {{3, 30, 0.55, 0, 5, 0},
       {2, 10, 0.5, -0.02, 0, -10},
       {2, 10, 0.5, 0.02, 0, 10},
       {1, 4, 0.4, -0.04, -5, -15},
       {1, 4, 0.4, 0.04, -5, 15},
       {1, 3, 0.3, -0.05, -7, -25},
       {1, 3, 0.3, 0.05, -7, 25}},
      {},  // level 11 fires nothing
  };
  // Each entry is the volley's summed damage; level 6 is 4 + 30 + 4 = 38.
  const std::vector<double> volleyDamage{0, 15, 20, 25, 30, 36, 38, 45, 48, 58, 64, 0};
  PlayerState.ShipMesh->SetPosition(-150, 150, 20);
  for (int level = 0; level <= 11; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    for (int i = 1; i <= 100; ++i) PlayerState.Bullets[i].Active = 0;
    PlayerState.WeaponLevel = static_cast<std::uint8_t>(level);
    PlayerState.Heat = 10;
    PlayerFire();
    const auto& volley = volleys[static_cast<std::size_t>(level)];
    ASSERT_EQ(ActiveBullets(), static_cast<int>(volley.size()));
    double damage = 0;
    for (std::size_t k = 0; k < volley.size(); ++k) {
      const Bullet& want = volley[k];
      const int slot = static_cast<int>(k) + 1;
      const TPlayerBullet& got = PlayerState.Bullets[slot];
      SCOPED_TRACE("row " + std::to_string(k + 1));
      EXPECT_EQ(got.Kind, 0);
      EXPECT_DOUBLE_EQ(got.Damage, want.damage);
      EXPECT_DOUBLE_EQ(got.VX, want.vx);
      EXPECT_DOUBLE_EQ(got.VZ, want.vz);
      damage += got.Damage;
      ASSERT_TRUE(got.Mesh);
      const auto& o = *got.Mesh->Object();
      // Each bullet mesh is keyed by its slot number.
      EXPECT_EQ(o.Key, "gracz_naboj" + std::to_string(slot));
      // The templates are boxes of sizes 1..5, so the copied model tells which template was used.
      EXPECT_EQ(o.Model, ShotTemplates[want.templ]->Object()->Model);
      EXPECT_TRUE(o.Enabled);
      EXPECT_FALSE(o.RayTarget);
      const TVVector p = got.Mesh->GetPosition();
      EXPECT_FLOAT_EQ(p.x, static_cast<float>(-150 + 50 + want.dx));
      EXPECT_FLOAT_EQ(p.y, 150);
      EXPECT_FLOAT_EQ(p.z, static_cast<float>(20 + want.dz));
    }
    EXPECT_DOUBLE_EQ(damage, volleyDamage[static_cast<std::size_t>(level)]);
    EXPECT_DOUBLE_EQ(PlayerState.FireCooldown, 7 * level + 30);
    EXPECT_NEAR(PlayerState.Heat, 10 + kDt * (2.0 * level / 100 + 0.1), 1e-9);
  }
}

// Level 10 heat is dt * 0.3: 15 ms gives 4.5 and 60 ms gives 18. PresentFrame after each
// SetFixedFrameTime makes the new time the one read.
TEST_F(ShipControlTest, TheHeatOfAVolleyFollowsTheFrameTime) {
  PlayerState.WeaponLevel = 10;
  for (float dt : {15.0f, 30.0f, 60.0f}) {
    SCOPED_TRACE(dt);
    tvtest::SetFixedFrameTime(dt);
    mf->Engine->PresentFrame();
    PlayerState.Heat = 0;
    PlayerFire();
    EXPECT_NEAR(PlayerState.Heat, dt * 0.3, 1e-5);
  }
}

TEST_F(ShipControlTest, BulletSlotsLowestFreeFirstAndSlot100NeverUsed) {
  PlayerState.ShipMesh->SetPosition(0, 150, 0);
  // Slots 1..99 busy: nothing, even with slot 100 free; the volley still costs cooldown and heat.
  for (int i = 1; i <= 99; ++i) PlayerState.Bullets[i].Active = 1;
  PlayerState.WeaponLevel = 1;
  PlayerState.Heat = 0;
  PlayerFire();
  EXPECT_EQ(ActiveBullets(), 99);
  EXPECT_EQ(PlayerState.Bullets[100].Active, 0);
  // Level 1 still sets the cooldown to 7 + 30 = 37.
  EXPECT_DOUBLE_EQ(PlayerState.FireCooldown, 37);
  EXPECT_GT(PlayerState.Heat, 0);

  // Three free slots for a level-10 volley: the first three rows, lowest slot first.
  for (int i : {40, 7, 99}) PlayerState.Bullets[i].Active = 0;
  PlayerState.WeaponLevel = 10;
  PlayerFire();
  EXPECT_EQ(ActiveBullets(), 99);
  // Slot 7 takes level 10's first row, slot 40 the second and slot 99 the third. The other four
  // rows find no slot.
  EXPECT_DOUBLE_EQ(PlayerState.Bullets[7].Damage, 30);
  EXPECT_DOUBLE_EQ(PlayerState.Bullets[40].Damage, 10);
  EXPECT_DOUBLE_EQ(PlayerState.Bullets[40].VZ, -0.02);
  EXPECT_DOUBLE_EQ(PlayerState.Bullets[99].VZ, 0.02);
  EXPECT_EQ(PlayerState.Bullets[99].Mesh->GetName(), "gracz_naboj99");
}

// As the checks below trace, SpawnPlayerBullet takes template, kind, damage, VX, VZ, dx and dz.
// With slot 1 busy, the kind-2 rocket goes to slot 2 and starts at (-100 + 50 + 20, 150, 10 - 5).
TEST_F(ShipControlTest, ARocketGetsATrailUnderItsSlotAndAGunBulletLeavesIt) {
  PlayerState.ShipMesh->SetPosition(-100, 150, 10);
  PlayerState.Bullets[1].Active = 1;
  SpawnPlayerBullet(5, 2, 100, 0.3, 0.01, 20, -5);
  const TPlayerBullet& rocket = PlayerState.Bullets[2];
  EXPECT_EQ(rocket.Active, 1);
  EXPECT_EQ(rocket.Kind, 2);
  EXPECT_DOUBLE_EQ(rocket.Damage, 100);
  EXPECT_DOUBLE_EQ(rocket.VX, 0.3);
  EXPECT_DOUBLE_EQ(rocket.VZ, 0.01);
  EXPECT_EQ(rocket.Mesh->Object()->Model, ShotTemplates[5]->Object()->Model);
  // The kind-2 bullet's trail emitter index is stored under its slot in TrailEmitters. Its colour
  // is also kept in PlayerState.TrailColour.
  const int e = PlayerState.TrailEmitters[2];
  ASSERT_GT(e, 0);
  const tvcore::Emitter& trail = EmitterOf(e);
  EXPECT_EQ(trail.Capacity, 20);
  EXPECT_FLOAT_EQ(trail.Rate, 100);
  EXPECT_FLOAT_EQ(trail.Life, 0.03f);
  EXPECT_FLOAT_EQ(trail.Power, 3);
  EXPECT_EQ(trail.Mode, 2);
  EXPECT_EQ(trail.Colour, glm::vec4(0.5f, 0.4f, 0.4f, 0.1f));
  EXPECT_FLOAT_EQ(PlayerState.TrailColour.r, 0.5f);
  EXPECT_FLOAT_EQ(PlayerState.TrailColour.a, 0.1f);
  EXPECT_EQ(trail.Extent, glm::vec3(2, 2, 2));
  EXPECT_TRUE(trail.DirectionFlag);
  EXPECT_EQ(trail.Direction, glm::vec3(1, 0, 0));
  EXPECT_EQ(trail.Spread, glm::vec3(1, 0, 0));
  EXPECT_EQ(trail.Texture, mf->Globals->GetTexture("fireparticle"));
  EXPECT_FLOAT_EQ(trail.Size, 1);
  EXPECT_FLOAT_EQ(trail.EndSize, 5);
  EXPECT_TRUE(trail.Additive);
  EXPECT_TRUE(trail.DriftFlag);
  EXPECT_EQ(trail.Drift, glm::vec3(-1, 0, 0));
  EXPECT_TRUE(trail.Flag);
  EXPECT_TRUE(trail.Enabled);
  EXPECT_EQ(trail.Position, glm::vec3(-30, 150, 5));  // the rocket's start: 50 ahead plus dx

  // A later gun bullet in the same slot keeps the slot's trail entry.
  PlayerState.Bullets[2].Active = 0;
  SpawnPlayerBullet(1, 0, 15, 0.5, 0, 0, 0);
  // The gun bullet reuses slot 2, the lowest free one.
  EXPECT_EQ(PlayerState.Bullets[2].Active, 1);
  EXPECT_EQ(PlayerState.TrailEmitters[2], e);
  // A gun bullet in a slot never used for a rocket gets no emitter.
  EXPECT_EQ(PlayerState.TrailEmitters[1], 0);
}

// Stopping sound item 0 first means Playing can only come from this PlayerFire call. The second
// volley, with every slot taken, spawns nothing yet still plays it.
TEST_F(ShipControlTest, EachVolleyPlaysTheWeaponSound) {
  mf->Sound.Items(0).Stop();
  PlayerState.WeaponLevel = 10;
  PlayerFire();
  EXPECT_TRUE(mf->Sound.Items(0).Playing());
  // With every slot taken the sound still plays.
  for (int i = 1; i <= 99; ++i) PlayerState.Bullets[i].Active = 1;
  mf->Sound.Items(0).Stop();
  PlayerFire();
  EXPECT_TRUE(mf->Sound.Items(0).Playing());
}
