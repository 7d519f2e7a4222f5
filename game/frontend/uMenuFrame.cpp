/*
 * Shared helpers that every menu screen calls each frame: reading the mouse, rendering the scene
 * twice (once into the glow surface, once to the frame), drawing quads and texts in layout units,
 * hit tests, and the timed light pulse and highlight decay. MenuLightPulse, MenuLightDir and
 * BackHighlight are globals shared by all screens, so a value left by one screen carries into the
 * next. ReadMouseState must run before any hit test in a frame. DrawMenuQuad belongs inside
 * Begin2D/End2D, and DrawMenuText inside BeginText/EndText.
 */
#include "uMenuFrame.h"

#include "ITVMesh.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uLayout.h"
#include "uLogo.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenu.h"

double MenuLightPulse = 0;
std::uint8_t MenuLightDir = 0;
double BackHighlight = 0;

void ResetMenuFrameState() {
  MenuLightPulse = 0;
  MenuLightDir = 0;
  BackHighlight = 0;
}

namespace {

constexpr double kPulseRise = 0.0025;
constexpr double kPulseFall = 0.001;
constexpr double kPulseTop = 0.99;
constexpr double kPulseBottom = 0.01;
constexpr double kStarSpin = 0.001;
constexpr int kBackLabelText = 4;
constexpr float kBackLabelY = 666;
constexpr float kPointerLightLift = 100;

float F(double v) { return static_cast<float>(v); }

}  // namespace

double MenuFrameTime() { return mf->Engine->GetFrameTime(); }

void ReadMouseState() {
  mf->Input->GetMouseState(MouseX, MouseY, MouseBtn1, MouseBtn2, MouseBtn3, MouseBtn4, MouseWheel);
}

// The scene is rendered twice, first into the glow surface and then into the cleared frame. The
// extra pass runs at most once, at the point `extra` names, and only when shadows are on;
// InsideGlow puts its output into the glow texture too.
void RenderMenuScene(TExtraPass extra, TVFlag clearFlag) {
  const bool shadows = GameConfig.ShadowsOn() == 1;
  mf->GlowSurface->BeginSurface(0);
  mf->Scene->RenderScene(-1);
  if (shadows && extra == TExtraPass::InsideGlow) mf->Scene->RenderExtraPass();
  mf->GlowSurface->EndSurface();
  mf->GlowEffect->UpdateGlow();

  mf->Engine->ClearFrame(clearFlag);
  mf->Scene->RenderScene(-1);
  if (shadows && extra == TExtraPass::BeforeGlow) mf->Scene->RenderExtraPass();
  mf->GlowEffect->DrawGlow();
  if (shadows && extra == TExtraPass::AfterGlow) mf->Scene->RenderExtraPass();
}

void SpinMenuBackdrop(double rate, bool stars) {
  MenuScene.Background->RotateY(F(rate * MenuFrameTime()), -1);
  if (stars) MenuScene.Stars->RotateX(F(kStarSpin * MenuFrameTime()), -1);
}

TVColour MenuColour(double r, double g, double b, double a) { return mf->Globals->MakeColour(F(r), F(g), F(b), F(a)); }

void DrawMenuQuad(const std::string& key, double x1, double y1, double x2, double y2, TVColour c1, TVColour c2,
                  TVColour c3, TVColour c4) {
  mf->Screen2D->DrawTexture(mf->Globals->GetTexture(key), F(x1), F(y1), F(x2), F(y2), c1, c2, c3, c4, 0, 0, 1, 1);
}

void DrawMenuQuad(const std::string& key, double x1, double y1, double x2, double y2, TVColour colour) {
  DrawMenuQuad(key, x1, y1, x2, y2, colour, colour, colour, colour);
}

void DrawMenuText(const std::string& text, double x, double y, TVColour colour, const std::string& font) {
  mf->Text2D->DrawText(text, F(x), F(y), colour, mf->Text2D->GetFont(font));
}

// The division is an integer one, so odd widths round down: c 582 with a width of 101 gives 582 -
// 50 = 532.
std::int32_t CentredX(std::int32_t c, std::int32_t size, const std::string& text) {
  return c - MeasureText(size, text) / 2;
}

void DrawScreenBackdrop() {
  // At the design width the scene alone fills the screen, so the picture is skipped.
  if (GameConfig.Width() == DesignWidth) return;
  DrawMenuQuad("t", 0, 0, GameConfig.Width(), GameConfig.Height(), MenuColour(1, 1, 1, 1));
}

bool IsHovered(const THitBox& box) { return box.Contains(MouseX, MouseY); }

bool IsClicked(const THitBox& box) { return IsHovered(box) && MouseBtn1 != 0; }

void UpdateLightPulse(double& pulse, std::uint8_t& direction) {
  if (direction == 0)
    pulse += kPulseRise * MenuFrameTime();
  else
    pulse -= kPulseFall * MenuFrameTime();
  // Both bounds are checked after the step, so the pulse can overshoot before turning back: at
  // 0.98 with dt 10 it rises to 1.005, the direction becomes 1, and it falls from the next frame
  // on.
  if (pulse > kPulseTop) direction = 1;
  if (pulse < kPulseBottom) direction = 0;
  mf->LightEngine->SetLightColour(mf->LightEngine->GetLight("menulight"), F(pulse), 0, 0);
}

void UpdateMenuLightPulse() { UpdateLightPulse(MenuLightPulse, MenuLightDir); }

void DecayHighlight(double& h, double rate) {
  // The clamp catches the overshoot of the last step: h 0.0005, rate 0.001 and dt 1 give -0.0005,
  // which becomes 0. A timer such as the help turn delay can therefore reach exactly 0.
  if (h > 0) h -= rate * MenuFrameTime();
  if (h < 0) h = 0;
}

void DrawBackButtonQuad() { DrawMenuQuad("p128x64", 720, 646, 848, 710, MenuColour(1, 1, 1, 1)); }

TVColour BackLabelColour(double h) { return MenuColour(1, 0.2 + h, 0.2 + h, 0.5 + h / 2); }

void DrawBackButtonLabel(std::int32_t c) {
  const std::string text = LanguageTexts[kBackLabelText].Str();
  DrawMenuText(text, c - MeasureText(22, text) / 3, kBackLabelY, BackLabelColour(BackHighlight), "Font22");
}

bool BackButtonHitTest() {
  if (!IsHovered(kBackButtonBox)) return false;
  // The highlight is set on hover alone, whether or not the button is clicked.
  BackHighlight = kBackHover;
  return MouseBtn1 != 0;
}

void ChangeScreen(std::uint8_t sound, std::uint8_t state, float ms) {
  PlaySoundEffect(sound);
  ScreenState = state;
  FadeTransition(ms);
}

void MovePointerLight() {
  std::int32_t x = 0, y = 0;
  mf->Input->GetMousePosition(x, y);
  // Each call replaces the pick result kept in mf.
  mf->PickResult = mf->Scene->PickAtScreen(x, y, 8, 1);
  if (!mf->PickResult->HasHit()) return;
  const TVVector p = mf->PickResult->GetImpactPoint();
  mf->LightEngine->SetLightPosition(mf->LightEngine->GetLight("menulight"), p.x, p.y + kPointerLightLift, p.z);
}
