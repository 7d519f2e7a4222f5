// Ship control, phases 7 to 13 of the mission frame: the movement input from mouse, keys and
// joystick, the wheel zoom, the exhaust, the ship's velocity, roll and position, the flight box,
// the attachments that follow the ship, and the primary weapon's cooling and trigger.
//
// The velocity is in world units per frame and is applied once per frame; roll, decay,
// cooling, zoom and the shield's animation advance by the engine's frame time.
#include "uShipControl.h"

#include <array>
#include <string>
#include <utility>

#include "ITVMesh.h"
#include "Random.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMissionPhases.h"
#include "uMissionState.h"
#include "uPlayerWeapon.h"
#include "uProfiles.h"

namespace {

// The movement keys in the order they are tested: a later key overwrites its axis, so of two
// opposite keys the later wins, and an arrow wins over a letter.
struct TMoveKey {
  int scanCode;
  bool lateral;  // true: MoveInputX, false: MoveInputY
  std::int32_t value;
};
constexpr std::array<TMoveKey, 8> kMoveKeys{{
    {DIK_S, false, 3},
    {DIK_W, false, -3},
    {DIK_D, true, 3},
    {DIK_A, true, -3},
    {DIK_DOWN, false, 3},
    {DIK_UP, false, -3},
    {DIK_RIGHT, true, 3},
    {DIK_LEFT, true, -3},
}};

// Exhaust emitter rates by fore-aft input: moving back, moving forward, no fore-aft input.
struct TExhaustRates {
  float rate;
  float life;
};
constexpr TExhaustRates kExhaustBack{2, 0.01f};
constexpr TExhaustRates kExhaustForward{140, 0.1f};
constexpr TExhaustRates kExhaustIdle{200, 0.1f};

constexpr double kShipPlaneY = 150;
constexpr double kWheelZoomRate = 1.5;  // per ms, whatever the amount the wheel moved
constexpr double kZoomMin = -200;
constexpr double kZoomMax = 0;
constexpr double kRollReturnRate = 0.08;  // per ms, toward 0
constexpr double kVelocityDecay = 0.006;  // per ms
constexpr std::int32_t kPointerHomeX = 512;
constexpr std::int32_t kPointerHomeY = 368;

// The flight box: x up to 300 (-180 in the boss fight) and from -350, z within -400..400.
constexpr double kBoxMaxX = 300;
constexpr double kBoxMaxXBoss = -180;
constexpr double kBoxMinX = -350;
constexpr double kBoxMaxZ = 400;
constexpr double kBoxMinZ = -400;

constexpr double kShieldFrameRate = 0.008;  // frames per ms
constexpr double kShieldTurnRate = 0.09;    // degrees per ms
constexpr double kShieldLastFrame = 5.5;
constexpr double kBeamAhead = 350;
constexpr double kEngineLightBehind = 65;

constexpr double kCooldownRate = 0.2;  // per ms
constexpr double kCoolingRate = 0.03;  // heat per ms while the fire control is released
constexpr double kHeatMax = 100;
constexpr double kHeatBlocked = 98;

double FrameTime() { return mf->Engine->GetFrameTime(); }

// A joystick axis 0..10000 (rest 5000) as movement input -2..2, halves to the even integer.
std::int32_t JoystickAxisInput(std::int32_t v) {
  return static_cast<std::int32_t>(rt::RoundHalfEven((v / 5000.0 - 1) * 2));
}

}  // namespace

bool JoystickButton(std::uint8_t button) {
  if (JoystickOn == 0) return false;
  return mf->Joystick && mf->Joystick->IsButtonDown(button);
}

void ReadMoveInput() {
  mf->Input->GetMouseMove(MoveInputX, MoveInputY, MouseBtn1, MouseBtn2, MouseBtn3, MouseBtn4, MouseWheel);
  for (const TMoveKey& key : kMoveKeys)
    if (mf->Input->IsKeyDown(key.scanCode)) (key.lateral ? MoveInputX : MoveInputY) = key.value;
  if (JoystickOn != 0) {
    // No device object reads as a stick at rest, as a device that is not connected does.
    if (mf->Joystick)
      mf->Joystick->ReadJoystick(mf->JoystickState);
    else
      mf->JoystickState = TVJoystickState{};
    MoveInputX = JoystickAxisInput(mf->JoystickState.X);
    MoveInputY = JoystickAxisInput(mf->JoystickState.Y);
  }
}

void WheelZoom() {
  if (MouseWheel == 0) return;
  if (MouseWheel < 0)
    CameraZoom += FrameTime() * kWheelZoomRate;
  else
    CameraZoom -= FrameTime() * kWheelZoomRate;
  if (CameraZoom > kZoomMax) CameraZoom = kZoomMax;
  if (CameraZoom < kZoomMin) CameraZoom = kZoomMin;
}

void ExhaustRates() {
  const TExhaustRates& r = MoveInputY > 0 ? kExhaustBack : MoveInputY < 0 ? kExhaustForward : kExhaustIdle;
  for (int i = 1; i <= 2; ++i) mf->Particles->SetEmitterRates(PlayerState.ExhaustEmitters[i].Index, r.rate, r.life);
}

void FlyShip() {
  const double dt = FrameTime();
  const double limit = 2 + PlayerState.SpeedFactor;
  ITVMesh& ship = *PlayerState.ShipMesh;

  if (MoveInputX != 0) ShipVelX = MoveInputX;
  if (MoveInputY != 0) ShipVelY = MoveInputY;
  for (double* v : {&ShipVelX, &ShipVelY}) {
    if (*v > limit) *v = limit;
    if (*v < -limit) *v = -limit;
  }
  ShipVelX += MoveInputX;
  ShipVelY += MoveInputY;

  // Heavier ship types roll more slowly: 0.2 degrees per ms for type 1, 0.12 for type 5.
  const double shipType = std::as_const(PilotProfiles).Ship(PilotSlot);
  const double rollRate = 0.1 / shipType + 0.1;
  if (MoveInputX < 0) PlayerState.Roll -= dt * rollRate;
  if (MoveInputX > 0) PlayerState.Roll += dt * rollRate;
  if (PlayerState.Roll > 360 || PlayerState.Roll < -360) PlayerState.Roll = 0;

  if (ShipVelX != 0) {
    const TVVector p = ship.GetPosition();
    ship.SetPosition(p.x, kShipPlaneY, static_cast<float>(p.z - ShipVelX));
  }
  if (ShipVelY != 0) {
    const TVVector p = ship.GetPosition();
    ship.SetPosition(static_cast<float>(p.x - ShipVelY), kShipPlaneY, p.z);
  }

  if (PlayerState.Roll > 0) {
    PlayerState.Roll -= dt * kRollReturnRate;
    if (PlayerState.Roll < 0) PlayerState.Roll = 0;
  } else if (PlayerState.Roll < 0) {
    PlayerState.Roll += dt * kRollReturnRate;
    if (PlayerState.Roll > 0) PlayerState.Roll = 0;
  }
  ship.SetRotation(0, 270, static_cast<float>(PlayerState.Roll));

  // No stop at 0: without input the velocity swings around 0 by one decay step.
  for (double* v : {&ShipVelX, &ShipVelY}) {
    if (*v > 0)
      *v -= dt * kVelocityDecay;
    else
      *v += dt * kVelocityDecay;
  }

  mf->Input->SetMousePosition(kPointerHomeX, kPointerHomeY);
}

void KeepShipInFlightBox() {
  ITVMesh& ship = *PlayerState.ShipMesh;
  const double maxX = BossMode != 0 ? kBoxMaxXBoss : kBoxMaxX;
  TVVector p = ship.GetPosition();
  if (p.x > maxX) ship.SetPosition(static_cast<float>(maxX), kShipPlaneY, p.z);
  p = ship.GetPosition();
  if (p.x < kBoxMinX) ship.SetPosition(kBoxMinX, kShipPlaneY, p.z);
  p = ship.GetPosition();
  if (p.z > kBoxMaxZ) ship.SetPosition(p.x, kShipPlaneY, kBoxMaxZ);
  p = ship.GetPosition();
  if (p.z < kBoxMinZ) ship.SetPosition(p.x, kShipPlaneY, kBoxMinZ);
}

void PlaceAttachments() {
  const double dt = FrameTime();
  const TVVector p = PlayerState.ShipMesh->GetPosition();

  ITVMesh& shield = *PlayerState.ShieldMesh;
  shield.SetPosition(p.x, p.y, p.z);
  // A frame that rounds outside 1..5 names a key that was never loaded; the engine gets it
  // as it is.
  const std::string key = "shield" + std::to_string(rt::RoundHalfEven(PlayerState.ShieldFrame));
  shield.SetTexture(mf->Globals->GetTexture(key), -1);
  PlayerState.BeamMesh->SetPosition(static_cast<float>(p.x + kBeamAhead), p.y, p.z);

  PlayerState.ShieldFrame += dt * kShieldFrameRate;
  shield.RotateY(static_cast<float>(dt * kShieldTurnRate), -1);
  if (PlayerState.ShieldFrame > kShieldLastFrame) PlayerState.ShieldFrame = 1;

  // The engine light flickers: a new range every frame.
  const int light = mf->LightEngine->GetLight("silniklight");
  mf->LightEngine->SetLightPosition(light, static_cast<float>(p.x - kEngineLightBehind), p.y, p.z);
  mf->LightEngine->SetLightRange(light, static_cast<float>(rt::Random(50) + 10));
}

void CoolingAndTrigger() {
  const double dt = FrameTime();
  const bool fireHeld = MouseBtn1 != 0 || JoystickButton(0) || mf->Input->IsKeyDown(DIK_SPACE);

  if (PlayerState.FireCooldown > 0) {
    PlayerState.FireCooldown -= dt * kCooldownRate;
    if (PlayerState.FireCooldown < 0) PlayerState.FireCooldown = 0;
  }
  // The weapon cools only while it is not fired.
  if (PlayerState.Heat > 0 && !fireHeld) PlayerState.Heat -= dt * kCoolingRate;
  if (PlayerState.Heat < 0) PlayerState.Heat = 0;
  if (PlayerState.Heat > kHeatMax) PlayerState.Heat = kHeatMax;

  if (PlayerState.FireCooldown == 0 && PlayerState.Heat < kHeatBlocked && fireHeld) PlayerFire();
}
