// The pause menu: a blocking loop of its own frames inside the mission frame. The mission's
// scene stands still while the camera orbits the ship; an overlay with the pause title and the
// two options fades away while the mouse rests and returns when it moves. Continue returns to
// the mission as it stood; leave saves the profiles and returns to the briefing through
// LeaveMission, without a summary.
#include "uPause.h"

#include <cmath>
#include <string>

#include "ITVActor.h"
#include "ITVLandscape.h"
#include "ITVMesh.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uEndMission.h"
#include "uMissionState.h"
#include "uProfiles.h"
#include "uScreens.h"

namespace {

// The orbit: radius 70 at 200 above the ship; on a space map the height offset widens it to
// 170 and lowers it to 100. One turn in about 78.5 s.
constexpr double kOrbitRadius = 70;
constexpr double kOrbitHeight = 200;
constexpr double kSpaceOffset = 100;
constexpr double kLookAhead = 10;
constexpr double kOrbitRate = 0.00008;  // radians per ms

// The overlay: full at 0.9; the hold falls by 0.02 per ms (500 ms from 10), then the alpha by
// 0.001 per ms (900 ms to nothing).
constexpr double kOverlayAlpha = 0.9;
constexpr double kHoldTime = 10;
constexpr double kHoldRate = 0.02;
constexpr double kFadeRate = 0.001;


// Language texts of the title and the two options.
constexpr int kTitleText = 57;
constexpr int kContinueText = 58;
constexpr int kLeaveText = 62;

// Rows of the options, as offsets below the display's middle: each text's top, the band in
// which it is lit, and the click bands (open at both ends).
constexpr double kTitleY = 65;
constexpr double kContinueY = 110;
constexpr double kLeaveY = 140;
constexpr double kContinueLitFrom = 100;
constexpr double kClickFrom = 110;
constexpr double kContinueLitTo = 130;
constexpr double kLeaveFrom = 130;
constexpr double kClickTo = 150;

struct TPauseState {
  double angle = 0;  // the orbit angle, radians
  double height = 0;
  double alpha = kOverlayAlpha;
  double hold = kHoldTime;
};

double FrameTime() { return mf->Engine->GetFrameTime(); }

TVColour Colour(double r, double g, double b, double a) {
  return mf->Globals->MakeColour(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                                 static_cast<float>(a));
}

void PlaceOrbitCamera(const TPauseState& s) {
  const TVVector ship = PlayerState.ShipMesh->GetPosition();
  const double r = kOrbitRadius + s.height;
  const double c = std::cos(s.angle);
  const double n = std::sin(s.angle);
  mf->Scene->SetCamera(static_cast<float>(ship.x + r * c), static_cast<float>(ship.y + kOrbitHeight - s.height),
                       static_cast<float>(ship.z + r * n), static_cast<float>(ship.x + kLookAhead * c), ship.y,
                       static_cast<float>(ship.z + kLookAhead * n));
}

void RenderBullets() {
  for (int i = 1; i <= kBulletSlots; ++i)
    if (PlayerState.Bullets[i].Active != 0) PlayerState.Bullets[i].Mesh->Render();
}

// The mission's scene as it stands: nothing moves, nothing is culled.
void RenderStandingScene() {
  mf->GlowSurface->BeginSurface(0);
  PlayerState.ShieldMesh->Render();
  for (int i = 1; i <= kEnemySlots; ++i)
    if (Enemies[i].Active == 1 && Enemies[i].PowerupDropped == 1) Enemies[i].Powerup->Render(0);
  RenderBullets();
  mf->Particles->RenderParticles();
  mf->GlowSurface->EndSurface();
  mf->GlowEffect->UpdateGlow();

  mf->Engine->ClearFrame(0);
  mf->Atmosphere->RenderSky();
  if (!MapData.SpaceMap) Landscape->Render();
  PlayerState.ShipMesh->Render();
  PlayerState.ShieldMesh->Render();
  if (BossMode) BossActor->Render(-1);
  for (int k = 1; k <= kMapObjects; ++k)
    if (MapData.Objects[k].Used) SceneryMeshes[k]->Render();
  for (int i = 1; i <= kEnemySlots; ++i) {
    TEnemyRecord& e = Enemies[i];
    if (e.Active == 0) continue;
    e.Body->Render();
    if (e.PowerupDropped != 0) e.Powerup->Render(0);
  }
  RenderBullets();
  mf->Particles->RenderParticles();
  if (GameConfig.ShadowsOn() == 1) mf->Scene->RenderExtraPass();
  mf->GlowEffect->DrawGlow();
}

void DrawOverlay(double alpha) {
  const double w = GameConfig.Width();
  const double h = GameConfig.Height();
  ITVScreen2DImmediate& s = *mf->Screen2D;
  ITVGlobals& g = *mf->Globals;
  const TVColour black = Colour(0, 0, 0, alpha);
  const TVColour white = Colour(1, 1, 1, alpha);
  s.Begin2D();
  s.DrawShadedBox(-1, -1, static_cast<float>(w), 70, black, black, black, black);
  s.DrawShadedBox(-1, static_cast<float>(h), static_cast<float>(w), static_cast<float>(h - 70), black, black, black,
                  black);
  s.DrawTexture(g.GetTexture("vs"), 5, 5, 133, 69, white, white, white, white, 0, 0, 1, 1);
  s.DrawTexture(g.GetTexture("p256x128"), static_cast<float>(w / 2 - 128), static_cast<float>(h / 2 + 56),
                static_cast<float>(w / 2 + 128), static_cast<float>(h / 2 + 184), white, white, white, white, 0, 0, 1,
                1);
  s.End2D();
}

// A text centred about the display's middle by its own width.
void CentredText(int text, const char* font, int size, double y, TVColour c) {
  const std::string s = LanguageText(text);
  const double x = GameConfig.Width() / 2.0 - MeasureText(size, s) / 2;
  mf->Text2D->DrawText(s, static_cast<float>(x), static_cast<float>(y), c, mf->Text2D->GetFont(font));
}

// The options are lit by the pointer's y as the previous frame read it.
void DrawTexts(double alpha) {
  const double mid = GameConfig.Height() / 2.0;
  const double y = MoveInputY;
  const TVColour lit = Colour(1, 1, 1, alpha);
  const TVColour unlit = Colour(1, 0.2, 0.2, alpha);
  mf->Text2D->BeginText(-1);
  CentredText(kTitleText, "Font42", 42, mid + kTitleY, Colour(0.5, 0.1, 0.1, alpha));
  CentredText(kContinueText, "Font22", 22, mid + kContinueY,
              y > mid + kContinueLitFrom && y < mid + kContinueLitTo ? lit : unlit);
  CentredText(kLeaveText, "Font22", 22, mid + kLeaveY, y > mid + kLeaveFrom && y < mid + kClickTo ? lit : unlit);
  mf->Text2D->EndText();
}

// Mouse movement shows the overlay again; a resting mouse lets it fade.
void UpdateOverlay(TPauseState& s) {
  mf->Input->GetMouseMove(MoveInputX, MoveInputY, MouseBtn1, MouseBtn2, MouseBtn3, MouseBtn4, MouseWheel);
  s.hold -= kHoldRate * FrameTime();
  if (s.hold <= 0) {
    s.alpha -= kFadeRate * FrameTime();
    if (s.alpha < 0) s.alpha = 0;
  }
  if (MoveInputX != 0 || MoveInputY != 0) {
    s.alpha = kOverlayAlpha;
    s.hold = kHoldTime;
  }
}

void Leave() {
  mf->Music.Items(MusicItem::MissionMusic).Stop();
  mf->Music.Items(MusicItem::BattleTheme).Stop();
  SaveProfiles();
  ScreenState = Screen::Briefing;
  LeaveMission();
}

void Continue() {
  mf->Scene->SetCursor(0, mf->Globals->GetTexture("kursor"), 0, 0, 32, 32);
  // The music starts again from its beginning.
  if (BossMode) {
    BossActor->SetAnimationSpeed(1.0f);
    mf->Music.Items(MusicItem::BattleTheme).Play();
  } else {
    mf->Music.Items(MusicItem::MissionMusic).Play();
  }
}

}  // namespace

void PauseMenuLoop() {
  TPauseState s;
  s.height = MapData.SpaceMap ? kSpaceOffset : 0;
  // The pause has its own theme, whatever the music switch says.
  mf->Music.Items(MusicItem::MissionMusic).Stop();
  mf->Music.Items(MusicItem::BattleTheme).Stop();
  audio::TSongListItem& theme = mf->Music.Items(MusicItem::CreditsTheme);
  theme.Play();
  if (BossMode) BossActor->SetAnimationSpeed(0);
  mf->Scene->SetCursor(-1, mf->Globals->GetTexture("kursor"), 0, 0, 32, 32);

  const double mid = GameConfig.Height() / 2.0;
  for (;;) {
    PlaceOrbitCamera(s);
    RenderStandingScene();
    s.angle += kOrbitRate * FrameTime();
    DrawOverlay(s.alpha);
    DrawTexts(s.alpha);
    mf->Engine->PresentFrame();
    if (!theme.Playing()) theme.Play();

    UpdateOverlay(s);
    mf->Input->GetMouseState(MoveInputX, MoveInputY, MouseBtn1, MouseBtn2, MouseBtn3, MouseBtn4, MouseWheel);
    const double y = MoveInputY;
    if (MouseBtn1 == 0 || !(y > mid + kClickFrom && y < mid + kClickTo)) continue;

    theme.Stop();
    if (y > mid + kLeaveFrom)
      Leave();
    else
      Continue();
    return;
  }
}
