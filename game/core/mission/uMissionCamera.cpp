// The phases of the mission frame that keep a mission going and end it: the explosion light and
// the particles (20), the camera with its shake (21), the cooldowns and the wave timer (24), the
// mission clock and the start of the boss fight (25), and the developer keys, the pause menu and
// the end-of-mission test at the end of phase 26.
//
// The mission is paced twice: the wave timer runs on frame time and calls SpawnWave at every
// wave tick; the mission clock (MissionSeconds, advanced by the one-second form timer) measures
// the wave time of the mission record. Once the clock has passed the wave time and no enemy is
// left, the boss fight begins; the boss itself enters at the next wave tick.
#include <cstdint>

#include "ITVMesh.h"
#include "Random.h"
#include "Saturate.h"
#include "uEndMission.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMissionPhases.h"
#include "uMissionState.h"
#include "uPause.h"
#include "uWaves.h"

namespace {

// Phase 20: the light "boomlight" loses this much range per ms (500 fades in about 625 ms).
constexpr double kExplosionLightFade = 0.8;

// Phase 21: the mission camera stands behind and above the ship; a shake moves it by s, one of
// ±(5 .. 5 + 2 × CameraShake - 1), drawn anew each frame, and decays by this much per ms.
constexpr int kShakeBase = 5;
constexpr double kShakeDecay = 0.02;
constexpr double kCameraX = -500;
constexpr double kCameraHeight = 800;
constexpr double kCameraLateral = -0.05;
constexpr double kLookAtFore = 0.3;
constexpr double kLookAtDrop = 50;
constexpr double kLookAtLateral = 0.23;

// Phase 24: one cooldown unit lasts 1250 ms; the wave timer reaches a wave tick (10) in about
// 2857 ms.
constexpr double kCooldownDecay = 0.0008;
constexpr double kWaveTimerRate = 0.0035;
constexpr double kWaveTick = 10;

// Phase 25: the clock stops one minute in 60 after the wave time; the boss fight sets it back
// to the end of the wave time.
constexpr std::int32_t kClockCapPerMinute = 61;
constexpr std::int32_t kSecondsPerMinute = 60;

// Phase 26: the developer keys; the first ends the wave time this many seconds later.
constexpr std::int32_t kWaveTimeEndsIn = 4;

double FrameTime() { return mf->Engine->GetFrameTime(); }

bool KeyDown(int scanCode) { return mf->Input->IsKeyDown(scanCode); }

// W, the wave time of the mission in minutes, as the mission file gives it (any integer): the
// clock's bounds are computed from it in 64 bits.
std::int64_t WaveMinutes() { return MissionRecord.WaveMinutes; }

bool AnyEnemySlotActive() {
  for (int i = 1; i <= kEnemySlots; ++i)
    if (Enemies[i].Active != 0) return true;
  return false;
}

void BeginBossFight() {
  BossMode = 1;
  MissionSeconds = rt::SaturateInt32(kSecondsPerMinute * WaveMinutes());
  if (MusicOn) mf->Music.Items(MusicItem::BattleTheme).Play();
  if (MusicOn) mf->Music.Items(MusicItem::MissionMusic).Stop();
  PlaySoundEffect(SoundItem::EndMission);
  mf->Particles->SetEmitterPower(StarEmitter.Index, 0);
}

// The boss sequence when the boss died in the boss fight, else the summary; both leave the
// mission.
void EndMission() {
  if (BossMode == 1 && BossHP <= 0)
    BossDestroyedSequence();
  else
    MissionSummaryScreen();
}

}  // namespace

void ExplosionLightAndParticles() {
  if (ExplosionLight > 0) {
    ITVLightEngine& lights = *mf->LightEngine;
    lights.SetLightRange(lights.GetLight("boomlight"), static_cast<float>(ExplosionLight));
    // The last step may leave the range slightly below 0; nothing happens then until the next
    // explosion.
    ExplosionLight -= FrameTime() * kExplosionLightFade;
  }
  mf->Particles->UpdateParticles();
}

void PlaceMissionCamera() {
  float xs = 0, ys = 0, zs = 0;
  PlayerState.ShipMesh->GetPosition(xs, ys, zs);
  const double zoom = CameraZoom;

  // Both draws are made in every frame, shaking or not.
  const auto range = static_cast<std::int32_t>(rt::RoundHalfEven(2 * CameraShake));
  double s = rt::Random(range) + kShakeBase;
  if (rt::Random(10) + 1 > 5) s = -s;

  const double lookY = kLookAtFore * xs + zoom / 2 - kLookAtDrop;
  const double lookZ = kLookAtLateral * zs;
  if (CameraShake > 0) {
    mf->Scene->SetCamera(static_cast<float>(s + kCameraX), static_cast<float>(zoom + kCameraHeight + s),
                         static_cast<float>(s + kCameraLateral * zs), 0, static_cast<float>(lookY),
                         static_cast<float>(lookZ));
    CameraShake -= FrameTime() * kShakeDecay;
    if (CameraShake < 0) CameraShake = 0;
  } else {
    mf->Scene->SetCamera(static_cast<float>(kCameraX), static_cast<float>(zoom + kCameraHeight),
                         static_cast<float>(kCameraLateral * zs), 0, static_cast<float>(lookY),
                         static_cast<float>(lookZ));
  }
}

void CooldownsAndWaves() {
  for (double& c : WeaponCooldowns) {
    c -= FrameTime() * kCooldownDecay;
    if (c < 0) c = 0;
  }
  if (TimeStop == 0) WaveTimer += FrameTime() * kWaveTimerRate;
  // Tested while time stands still too; the timer starts over whatever SpawnWave did.
  if (WaveTimer > kWaveTick) {
    SpawnWave();
    WaveTimer = 0;
  }
}

void ClockAndBossTrigger() {
  const std::int64_t w = WaveMinutes();
  if (MissionSeconds > kClockCapPerMinute * w) MissionSeconds = rt::SaturateInt32(kClockCapPerMinute * w);
  if (MissionSeconds > kSecondsPerMinute * w && BossMode == 0) {
    AnyEnemyAlive = AnyEnemySlotActive() ? 1 : 0;
    if (AnyEnemyAlive == 0) BeginBossFight();
  }
}

void MissionKeysAndEndTest() {
  if (KeyDown(DIK_T) && KeyDown(DIK_P))
    MissionSeconds = rt::SaturateInt32(kSecondsPerMinute * WaveMinutes() - kWaveTimeEndsIn);

  if (KeyDown(DIK_N) && KeyDown(DIK_P)) {
    EnemiesKilled = EnemiesSpawned;
    if (BossHP > 0)
      MissionSummaryScreen();
    else
      BossDestroyedSequence();
  }
  // A mission that is left is over: nothing of it may run again in this frame (its scene is
  // torn down and its points are credited).
  if (MissionLeft) return;

  if (KeyDown(DIK_ESCAPE)) PauseMenuLoop();
  if (MissionLeft) return;

  if (PlayerState.Life <= 0 || BossKilled == 1) EndMission();
}
