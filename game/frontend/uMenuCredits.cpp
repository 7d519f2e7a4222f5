// The credits screen (CreditsScreen, screen 103): the credits strip scrolls up over the ships
// of the menu scene while the credits theme plays, the two logo spheres turn, and the
// background turns towards the side of the pointer. The main menu's credits item sets all of
// it up; the ending here puts it all back.
#include <cmath>
#include <cstdint>
#include <string>

#include "ITVActor.h"
#include "ITVMesh.h"
#include "Saturate.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uLogo.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMenuFrame.h"
#include "uProfiles.h"
#include "uSoundItems.h"

namespace {

constexpr double kScrollSpeed = 0.018;  // layout units per ms
constexpr double kStripHeight = 4096;
constexpr double kBackgroundSteer = 0.003;
constexpr int kBackLabelText = 4;

float F(double v) { return static_cast<float>(v); }

// The credits draw the background, the three ships and the pilot figure one by one, not the
// whole scene.
void RenderCreditsObjects() {
  MenuScene.Background->Render();
  MenuScene.MenuShip1->Render();
  MenuScene.MenuShip2->Render();
  MenuScene.HangarShip->Render();
  MenuScene.PilotFigure->Render(-1);
}

void DrawStrip(double W, double H) {
  const double s = CreditsScroll;
  DrawMenuQuad("cr", 122, 2 - s, 634, 4.0 * W - s, MenuColour(0, 0, 0, 0.5));
  DrawMenuQuad("cr", 120, -s, 632, 4.0 * W - s, MenuColour(1, 1, 1, 0.95));
  DrawMenuQuad("p128x64", W - 300, H - 100, W - 172, H - 36, MenuColour(1, 1, 1, 1));
}

void DrawBackLabel(double W, double H) {
  const std::string text = LanguageTexts[kBackLabelText].Str();
  DrawMenuText(text, (W - 240) - MeasureText(22, text) / 2, H - 80, BackLabelColour(BackHighlight), "Font22");
}

// The background turns one way while the pointer is right of the centre, the other way
// while it is on the centre or left of it.
void SteerBackground(double W) {
  std::int32_t x = 0, y = 0;
  mf->Input->GetMousePosition(x, y);
  const double centre = std::nearbyint(W / 2.0);  // halves to the even neighbour
  const double turn = x > centre ? -kBackgroundSteer : kBackgroundSteer;
  MenuScene.Background->RotateY(F(turn * MenuFrameTime()), -1);
}

void ScrollStrip(double W) {
  if (CreditsScroll > W + kStripHeight) CreditsScroll = -W;
  CreditsScroll += kScrollSpeed * MenuFrameTime();
}

void SpinLogos() {
  const double dt = MenuFrameTime();
  ITVMesh& first = *MenuScene.CreditsLogo1;
  first.RotateX(F(0.001 * dt), -1);
  first.RotateY(F(0.002 * dt), -1);
  first.RotateZ(F(0.003 * dt), -1);
  ITVMesh& second = *MenuScene.CreditsLogo2;
  second.RotateX(F(-0.003 * dt), -1);
  second.RotateY(F(-0.002 * dt), -1);
  second.RotateZ(F(-0.001 * dt), -1);
}

// Back to the main menu with the menu theme, the strip dropped, the logos hidden and the
// plain glow of the menus.
void EndCredits() {
  SaveProfiles();
  ScreenState = Screen::MainMenu;
  FadeTransition(300);
  PlaySoundEffect(SoundItem::Back);
  if (MusicOn) mf->Music.Items(MusicItem::MenuTheme).Play();
  if (MusicOn) mf->Music.Items(MusicItem::CreditsTheme).Stop();
  mf->TextureFactory->DeleteTexture(mf->Globals->GetTexture("cr"));
  MenuScene.CreditsLogo1->Enable(0);
  MenuScene.CreditsLogo2->Enable(0);
  GlowColour = mf->Globals->MakeColourRecord(1, 1, 1, 1);
  mf->GlowEffect->SetGlowParams(GlowColour, 0, 0);
}

}  // namespace

void CreditsScreen() {
  // The display size as the configuration file gives it (any integer): the layout is worked
  // out in real numbers.
  const double W = GameConfig.Width();
  const double H = GameConfig.Height();
  ReadMouseState();

  mf->GlowSurface->BeginSurface(-1);
  RenderCreditsObjects();
  mf->GlowSurface->EndSurface();
  mf->GlowEffect->UpdateGlow();
  mf->Engine->ClearFrame(0);
  RenderCreditsObjects();
  if (GameConfig.ShadowsOn() == 1) mf->Scene->RenderExtraPass();
  mf->GlowEffect->DrawGlow();

  mf->Screen2D->Begin2D();
  DrawStrip(W, H);
  mf->Screen2D->End2D();

  mf->Text2D->BeginText(-1);
  DrawBackLabel(W, H);
  mf->Text2D->EndText();

  mf->Engine->PresentFrame();

  SteerBackground(W);
  ScrollStrip(W);
  SpinLogos();
  UpdateMenuLightPulse();
  DecayHighlight(BackHighlight);

  // Once the credits theme has ended (or never played, with the music off), pointing at the
  // back box is enough.
  // Bounds beyond the pointer's range stop at its ends.
  const auto bound = [](double v) { return rt::SaturateInt32(static_cast<std::int64_t>(v)); };
  const THitBox back{bound(W - 299), bound(W - 201), bound(H - 99), bound(H - 1)};
  if (!IsHovered(back)) return;
  BackHighlight = kBackHover;
  if (MouseBtn1 != 0 || !mf->Music.Items(MusicItem::CreditsTheme).Playing()) EndCredits();
}
