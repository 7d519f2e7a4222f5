// The end of a mission: the camera sequence around the exploding boss and the summary that
// rates the mission, rewards and saves the pilot, moves the campaign on and leaves the mission.
// Both run blocking loops of their own that render frames over the standing mission scene
// until they end; they process no window messages, so the form timers (mission clock, play
// time) stand still meanwhile.
#include "uEndMission.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "ITVActor.h"
#include "ITVLandscape.h"
#include "ITVMesh.h"
#include "Paths.h"
#include "Random.h"
#include "uColourKeys.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMissionState.h"
#include "uProfiles.h"
#include "uScreens.h"

namespace {


// The summary's picture of the mission: "graphics\loa<n>.dds" (n counted from 1) under this key
// with a red colour key; it replaces the briefing's picture of that key while the summary runs.
constexpr const char* kMissionPictureKey = "loa1";
constexpr std::uint32_t kMissionPictureColourKey = 0xFFFF0000;

// The summary closes on a click once its countdown, falling by 0.1 per ms, is below 0: after
// 2.5 s.
constexpr double kSummaryCountdown = 250;
constexpr double kCountdownRate = 0.1;
// The summary's camera circles the ship once in about 63 s.
constexpr double kSummaryOrbitRate = 0.0001;

// Language texts of the summary.
constexpr int kTextSuccess = 63;
constexpr int kTextFailure = 64;
constexpr int kTextKillRatio = 65;
constexpr int kTextRequired = 66;
constexpr int kTextPoints = 67;
constexpr int kTextKills = 68;
constexpr int kTextPowerups = 69;
constexpr int kTextReward = 70;
constexpr int kTextCredits = 71;
constexpr int kTextBossAlive = 116;

// The boss sequence: its clock d rises by 0.03 per ms; the camera shakes and circles until
// d = 15 (500 ms), a white flash covers 15 <= d <= 17, and the sequence ends after d = 35.
constexpr double kSequenceRate = 0.03;
constexpr double kFlashStart = 15;
constexpr double kCameraStill = 16;
constexpr double kFlashEnd = 17;
constexpr double kSequenceEnd = 35;
constexpr double kSequenceOrbitRate = 0.001;
// The look-at point shakes by a whole 0..3 units on both ground axes.
constexpr int kBossShake = 4;
// The boss's smoke rises from this height over the boss.
constexpr float kBossSmokeHeight = 50;

double FrameTime() { return mf->Engine->GetFrameTime(); }

float F(double v) { return static_cast<float>(v); }

TVColour Colour(double r, double g, double b, double a) { return mf->Globals->MakeColour(F(r), F(g), F(b), F(a)); }

std::string Text(int k) { return LanguageTexts[k].Str(); }

void ShowCursor() { mf->Scene->SetCursor(-1, mf->Globals->GetTexture("kursor"), 0, 0, 32, 32); }

void StopMusic(std::uint8_t item) {
  if (MusicOn) mf->Music.Items(item).Stop();
}

// Plays the mission-end theme again once it has stopped.
void KeepMissionEndThemePlaying() {
  if (!MusicOn) return;
  audio::TSongListItem& theme = mf->Music.Items(MusicItem::MissionEnd);
  if (!theme.Playing()) theme.Play();
}

void Box(double x1, double y1, double x2, double y2, TVColour c) {
  mf->Screen2D->DrawShadedBox(F(x1), F(y1), F(x2), F(y2), c, c, c, c);
}

void Quad(const std::string& key, double x1, double y1, double x2, double y2, TVColour c) {
  mf->Screen2D->DrawTexture(mf->Globals->GetTexture(key), F(x1), F(y1), F(x2), F(y2), c, c, c, c, 0, 0, 1, 1);
}

void Write(const std::string& text, double x, double y, TVColour c, const char* font) {
  mf->Text2D->DrawText(text, F(x), F(y), c, mf->Text2D->GetFont(font));
}

// The left edge of a text of font size `size` centred on the screen's middle.
double CentredX(std::int32_t size, const std::string& text) {
  return GameConfig.Width() / 2.0 - MeasureText(size, text) / 2;
}

bool PowerupShown(const TEnemyRecord& e) { return e.Active == 1 && e.PowerupDropped == 1; }

void RenderActiveBullets() {
  for (int i = 1; i <= kBulletSlots; ++i)
    if (PlayerState.Bullets[i].Active != 0) PlayerState.Bullets[i].Mesh->Render();
}

// The standing mission scene, glow pass and main pass; `boss` draws the boss model. Nothing of
// the mission moves.
void ScenePasses(bool boss) {
  mf->GlowSurface->BeginSurface(0);
  PlayerState.ShieldMesh->Render();
  for (int i = 1; i <= kEnemySlots; ++i)
    if (PowerupShown(Enemies[i])) Enemies[i].Powerup->Render(0);
  RenderActiveBullets();
  mf->Particles->RenderParticles();
  mf->GlowSurface->EndSurface();
  mf->GlowEffect->UpdateGlow();

  mf->Engine->ClearFrame(0);
  mf->Atmosphere->RenderSky();
  if (!MapData.SpaceMap) Landscape->Render();
  if (boss) BossActor->Render(-1);
  PlayerState.ShipMesh->Render();
  PlayerState.ShieldMesh->Render();
  for (int k = 1; k <= kMapObjects; ++k)
    if (MapData.Objects[k].Used) SceneryMeshes[k]->Render();
  for (int i = 1; i <= kEnemySlots; ++i) {
    TEnemyRecord& e = Enemies[i];
    if (e.Active != 1) continue;
    e.Body->Render();
    if (e.PowerupDropped != 0) e.Powerup->Render(0);
  }
  RenderActiveBullets();
  mf->Particles->RenderParticles();
  if (GameConfig.ShadowsOn() == 1) mf->Scene->RenderExtraPass();
  mf->GlowEffect->DrawGlow();
}

bool Succeeded(double ratio) { return ratio >= MissionRecord.RequiredPercent && PlayerState.Life > 0; }

// One frame of the summary's panel: boxes, the logo, the panel and the mission picture, then
// the texts. N is the reward that the frame shows.
void DrawSummaryPanel(double ratio, bool success, std::int32_t reward) {
  const double w = GameConfig.Width();
  const double h = GameConfig.Height();
  const double cx = w / 2;
  const double cy = h / 2;

  mf->Screen2D->Begin2D();
  Box(-1, -1, w, 70, Colour(0, 0, 0, 0.2));
  Box(-1, h, w, h - 70, Colour(0, 0, 0, 0.2));
  Quad("vs", 5, 5, 261, 133, Colour(1, 1, 1, 0.5));
  Quad("p512x512", cx - 356, cy - 256, cx + 356, cy + 156, Colour(1, 1, 1, 1));
  Quad(kMissionPictureKey, cx - 356, cy - 256, cx + 356, cy + 156, Colour(1, 1, 1, 0.4));
  mf->Screen2D->End2D();

  const TVColour counts = Colour(0.8, 1, 0.8, 0.8);
  const double left = cx - 300;
  mf->Text2D->BeginText(-1);
  const std::string title = MissionRecord.Title.Str();
  Write(title, CentredX(22, title), cy - 215, Colour(0.8, 0.6, 0.6, 0.8), "Font22");
  const std::string verdict = Text(success ? kTextSuccess : kTextFailure);
  Write(verdict, CentredX(42, verdict), cy - 200, Colour(1, 1, 1, 0.8), "Font42");
  const std::string rating =
      BossHP > 0 ? Text(kTextBossAlive)
                 : Text(kTextKillRatio) + " " + std::to_string(rt::Trunc(ratio)) + "% " + Text(kTextRequired) + " " +
                       std::to_string(MissionRecord.RequiredPercent) + "%.";
  Write(rating, left, cy - 140, counts, "Font42");
  Write(std::to_string(EnemiesKilled) + " " + Text(kTextKills) + ".", left, cy - 100, counts, "Font42");
  Write(std::to_string(MissionScore) + " " + Text(kTextPoints) + ".", left, cy - 60, counts, "Font42");
  Write(std::to_string(PowerupsCollected) + " " + Text(kTextPowerups) + ".", left, cy - 20, counts, "Font42");
  Write(Text(kTextReward) + " " + std::to_string(reward) + " " + Text(kTextCredits) + ".", left, cy + 40,
        Colour(0.8, 0.8, 1, 0.8), "Font42");
  mf->Text2D->EndText();
}

// The points, the reward and the campaign's position go into the pilot's profile, which is
// saved; then the mission is left for the briefing of the next (or the same) mission, or for
// the campaign's end after a success on its last mission.
void RewardAndLeave(bool success, std::int32_t reward) {
  PilotProfiles.Score(PilotSlot) += MissionScore;
  PilotProfiles.Money(PilotSlot) += reward;
  if (success) MissionIndex += 1;
  if (MissionIndex >= CampaignMissions) {
    MissionIndex = 0;
    PilotProfiles.MissionStore(PilotSlot) = 0;
    SaveProfiles();
    LoadMissionRecord(1);
    LeaveMission();
    ScreenState = Screen::CampaignEnd;
    return;
  }
  PilotProfiles.MissionStore(PilotSlot) = static_cast<std::uint8_t>(MissionIndex & 0xFF);
  SaveProfiles();
  LoadMissionRecord(MissionIndex + 1);
  LeaveMission();
  ScreenState = Screen::Briefing;
}

// The kill percentage of the mission, 0..100; 0 with nothing spawned.
double KillRatio() {
  if (EnemiesSpawned == 0) return 0;
  const double ratio = 100.0 * EnemiesKilled / EnemiesSpawned;
  if (ratio < 0) return 0;
  if (ratio > 100) return 100;
  return ratio;
}

// The reward in credits: 1 for a failure; for a success R div 10, R = 2 x ratio + points / 5 +
// 2 x powerups + kills rounded to the nearest integer (halves to the even one).
std::int32_t MissionReward(double ratio, bool success) {
  if (!success) return 1;
  const double r = 2 * ratio + MissionScore / 5.0 + 2.0 * PowerupsCollected + EnemiesKilled;
  return static_cast<std::int32_t>(rt::RoundHalfEven(r) / 10);
}

}  // namespace

void MissionSummaryScreen() {
  PlaySoundEffect(SoundItem::EndMission);
  double countdown = kSummaryCountdown;
  const double ratio = KillRatio();
  StopMusic(MusicItem::MissionMusic);
  StopMusic(MusicItem::BattleTheme);
  if (MusicOn) mf->Music.Items(MusicItem::MissionEnd).Play();
  mf->TextureFactory->LoadTexture(
      rt::ProgramPath("graphics\\loa" + std::to_string(MissionIndex + 1) + ".dds"), kMissionPictureKey, -1, -1,
      kMissionPictureColourKey, -1);
  ShowCursor();

  double a = 0;
  std::int32_t reward = 0;
  bool success = false;
  for (;;) {
    countdown -= kCountdownRate * FrameTime();
    const TVVector s = PlayerState.ShipMesh->GetPosition();
    mf->Scene->SetCamera(F(s.x + 70 * std::cos(a)), s.y + 200, F(s.z + 70 * std::sin(a)), F(s.x + 10 * std::cos(a)),
                         s.y - 50, F(s.z + 10 * std::sin(a)));
    mf->Input->GetMouseState(MoveInputX, MoveInputY, MouseBtn1, MouseBtn2, MouseBtn3, MouseBtn4, MouseWheel);
    ScenePasses(false);
    a -= kSummaryOrbitRate * FrameTime();
    success = Succeeded(ratio);
    reward = MissionReward(ratio, success);
    DrawSummaryPanel(ratio, success, reward);
    mf->Engine->PresentFrame();
    KeepMissionEndThemePlaying();
    if (MouseBtn1 != 0 && countdown < 0) break;
  }

  mf->TextureFactory->DeleteTexture(mf->Globals->GetTexture(kMissionPictureKey));
  StopMusic(MusicItem::MissionEnd);
  StopMusic(MusicItem::MissionMusic);
  RewardAndLeave(success, reward);
}

void BossDestroyedSequence() {
  PlaySoundEffect(SoundItem::EndMission);
  StopMusic(MusicItem::MissionMusic);
  StopMusic(MusicItem::BattleTheme);
  ShowCursor();
  BossActor->PauseAnimation();

  double d = 0;
  double a = 0;
  while (d <= kSequenceEnd) {
    d += kSequenceRate * FrameTime();
    const TVVector b = BossActor->GetPosition();
    mf->Particles->SetEmitterPosition(BossEmitter.Index, mf->Globals->MakeVector(b.x, b.y + kBossSmokeHeight, b.z));

    // The eye's x follows the player's ship, the rest the boss.
    const TVVector s = PlayerState.ShipMesh->GetPosition();
    if (d < kFlashStart || d > kCameraStill) {
      double j1 = 0, j2 = 0;
      if (d < kFlashStart) {
        j2 = rt::Random(kBossShake);
        j1 = rt::Random(kBossShake);
      }
      mf->Scene->SetCamera(F(s.x + 70 * std::cos(a)), b.y + 350, F(b.z + 70 * std::sin(a)),
                           F(b.x + 10 * std::cos(a) + j1), b.y - 50, F(b.z + 10 * std::sin(a) + j2));
    }

    // The boss vanishes with the flash.
    ScenePasses(d < kFlashStart);
    if (d < kFlashStart) a -= kSequenceOrbitRate * FrameTime();
    if (d >= kFlashStart && d <= kFlashEnd) {
      mf->Screen2D->Begin2D();
      Box(-1, -1, GameConfig.Width(), GameConfig.Height(), Colour(1, 1, 1, 1));
      mf->Screen2D->End2D();
    }
    mf->Engine->PresentFrame();
    KeepMissionEndThemePlaying();
  }

  StopMusic(MusicItem::MissionEnd);
  StopMusic(MusicItem::MissionMusic);
  MissionSummaryScreen();
}
