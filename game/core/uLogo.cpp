/*
 * Draws the logo and title screens one frame per call and runs the blocking fade between screens.
 * Both screens advance their globals from the engine's frame time and draw full-width squares.
 * They present the frame and only then read the mouse, so each exit test sees this frame's
 * buttons. LogoScreen hands over to Title and TitleScreen to MainMenu by writing ScreenState.
 */
#include "uLogo.h"

#include "uConfig.h"
#include "uEngineInit.h"
#include "uMain.h"

double LogoFade = 0;
double LogoTint = 0;
double LogoElapsed = 0;
std::uint8_t LogoSoundsPlayed = 0;
double TitleElapsed = 0;

void ResetLogoState() {
  LogoFade = LogoTint = LogoElapsed = TitleElapsed = 0;
  LogoSoundsPlayed = 0;
}

namespace {

void ReadMouse() {
  mf->Input->GetMouseState(MouseX, MouseY, MouseBtn1, MouseBtn2, MouseBtn3, MouseBtn4, MouseWheel);
}

void SetEngineCursor(TVFlag shown) {
  mf->Scene->SetCursor(shown, mf->Globals->GetTexture("kursor"), 0, 0, 32, 32);
}

// A quad from (0, 0) to (W, W) with the whole texture: square, as wide as the screen.
void ScreenSquare(const char* key, TVColour c1, TVColour c2, TVColour c3, TVColour c4) {
  // Width is used for both sides, so at 1024x768 the quad is 1024x1024 and its lower quarter lies
  // below the screen.
  const float w = static_cast<float>(GameConfig.Width());
  mf->Screen2D->DrawTexture(mf->Globals->GetTexture(key), 0, 0, w, w, c1, c2, c3, c4, 0, 0, 1, 1);
}

double FrameTime() { return mf->Engine->GetFrameTime(); }

}  // namespace

void LogoScreen() {
  double& f = LogoFade;
  double& t = LogoTint;
  // Per millisecond of frame time the fade gains 0.001 and is full after 1 s. The tint gains
  // 0.00006 and would be full after about 16.7 s, so at the 14 s timeout it stands at 0.84.
  f += 0.001 * FrameTime();
  if (f > 1) f = 1;
  t += 0.00006 * FrameTime();
  if (t > 1) t = 1;
  LogoElapsed += 0.001 * FrameTime();

  // The latch limits the three sounds to one play, about 0.4 s into the screen.
  if (f > 0.4 && LogoSoundsPlayed == 0) {
    PlaySoundEffect(SoundItem::ExitSound);
    PlaySoundEffect(SoundItem::Velmuk);
    PlaySoundEffect(SoundItem::EndMission);
    LogoSoundsPlayed = 1;
  }

  SetEngineCursor(0);
  mf->Engine->ClearFrame(0);
  mf->Screen2D->Begin2D();
  ITVGlobals& g = *mf->Globals;
  const auto ff = static_cast<float>(f);
  const auto tf = static_cast<float>(t);
  const TVColour logoRest = g.MakeColour(1, 1 - tf, 1 - tf, ff);
  ScreenSquare("velmuk", g.MakeColour(1 - ff / 2, 1 - ff, 1 - ff, ff), logoRest, logoRest, logoRest);
  // Every component of the title's colours is 1 - f, so the title goes out as the logo comes in.
  const TVColour titleRest = g.MakeColour(1 - ff, 1 - ff, 1 - ff, 1 - ff);
  ScreenSquare("play", g.MakeColour(1, 1, 1, 1 - ff), titleRest, titleRest, titleRest);
  mf->Screen2D->End2D();
  mf->Engine->PresentFrame();
  ReadMouse();

  ITVInputEngine& input = *mf->Input;
  // The keys are tested in this order: Enter, Space, Escape.
  const bool leave = (MouseBtn1 != 0 && LogoElapsed > 3) || input.IsKeyDown(DIK_RETURN) ||
                     input.IsKeyDown(DIK_SPACE) || input.IsKeyDown(DIK_ESCAPE) || LogoElapsed > 14;
  if (leave) {
    ScreenState = Screen::Title;
    MouseBtn1 = 0;
    if (MusicOn) mf->Music.Items(MusicItem::MenuTheme).Play();
    // The fade blocks until it is done, after ScreenState already names the title.
    FadeTransition(500);
  }
}

void TitleScreen() {
  // The rate is 0.0009 per millisecond, so the 10-unit timeout comes after about 11.1 s and a
  // click counts after about 3.3 s.
  TitleElapsed += 0.0009 * FrameTime();
  SetEngineCursor(0);
  mf->Engine->ClearFrame(0);
  mf->Screen2D->Begin2D();
  const TVColour white = mf->Globals->MakeColour(1, 1, 1, 1);
  ScreenSquare("play", white, white, white, white);
  mf->Screen2D->End2D();
  mf->Engine->PresentFrame();
  ReadMouse();

  if ((MouseBtn1 != 0 && TitleElapsed > 3) || TitleElapsed > 10) {
    SetEngineCursor(-1);
    ScreenState = Screen::MainMenu;
    MouseBtn1 = 0;
  }
}

void FadeTransition(float ms) {
  mf->FadeEffect->FadeOut(ms);
  do {
    mf->Engine->ClearFrame(-1);
    mf->Engine->PresentFrame();
  } while (!mf->FadeEffect->IsFadeDone());
  mf->FadeEffect->FadeIn(ms);
}
