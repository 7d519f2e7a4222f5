// The high-score screen (TopScoreScreen, screen 105). The menu conventions it shares with the
// other menu screens are in uMenuFrame.
#include "uTopScore.h"

#include <cstring>
#include <string>

#include "ITVMesh.h"
#include "Paths.h"
#include "Shell.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uLogo.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMenuFrame.h"
#include "uProfiles.h"
#include "uScores.h"
#include "uSoundItems.h"

double SubmitHighlight = 0;

void ResetTopScoreState() { SubmitHighlight = 0; }

namespace {

constexpr double kBackdropSpin = -0.003;
constexpr THitBox kSubmitBox{421, 649, 658, 694};
constexpr double kSubmitHover = 0.7;

std::string Text(int k) { return LanguageTexts[static_cast<std::size_t>(k)].Str(); }

void DrawPanels() {
  const TVColour white = MenuColour(1, 1, 1, 1);
  DrawMenuQuad("p512x512", 200, 100, 712, 612, white);
  DrawMenuQuad("puchar", 200, 110, 328, 238, white);
  DrawBackButtonQuad();
  DrawMenuQuad("p256x64", 420, 646, 676, 710, white);
}

void DrawTexts() {
  DrawBackButtonLabel();
  const double s = SubmitHighlight;
  DrawMenuText(Text(110), 460, 666, BackLabelColour(s), "Font22");
  const std::string title = Text(50);
  DrawMenuText(title, 450 - MeasureText(42, title) / 3, 170, MenuColour(1, 1, 1, 0.4), "Font42");
  DrawMenuText(title, 460 - MeasureText(42, title) / 3, 180, MenuColour(0, 0, 0, 0.3), "Font42");
  const TVColour header = MenuColour(0.6, 0.6, 0.6, 0.8);
  DrawMenuText(Text(51), 230, 240, header, "Font22");
  DrawMenuText(Text(52), 550, 240, header, "Font22");
  for (int i = 1; i <= TTopScoreTable::Entries; ++i) {
    const TVColour colour = MenuColour(0.91 - 0.01 * i, 0.6, 0.6, 0.8);
    const double y = 240 + 20.0 * i;
    DrawMenuText(std::to_string(i) + ". " + TopScoreTable.Names(i).Str(), 230, y, colour, "Font22");
    DrawMenuText(std::to_string(TopScoreTable.Points(i)), 550, y, colour, "Font22");
  }
}

// The pointer goes to the middle of the screen, out of the submit box, so that a button still
// held does not start a second submitter in the next frame. The game does not wait for the
// submitter; a failed start goes to the engine log and the game goes on.
void SubmitSequence() {
  PlaySoundEffect(SoundItem::Explosion0);
  mf->Input->SetMousePosition(GameConfig.Width() / 2, GameConfig.Height() / 2);
  const std::string path = SubmitterPath();
  if (const int error = shell::StartProgram(path); error != 0)
    mf->Engine->WriteLog("SKARVELIN : Cannot start the score submitter \"" + path + "\" (" + std::strerror(error) +
                         ")");
  mf->Maximize();
}

}  // namespace

std::string SubmitterPath() { return rt::ProgramPath("submit"); }

void TopScoreScreen() {
  SpinMenuBackdrop(kBackdropSpin);
  ReadMouseState();
  RenderMenuScene(TExtraPass::AfterGlow);

  mf->Screen2D->Begin2D();
  DrawPanels();
  mf->Screen2D->End2D();

  mf->Text2D->BeginText(-1);
  DrawTexts();
  mf->Text2D->EndText();

  mf->Engine->PresentFrame();
  MovePointerLight();
  DecayHighlight(BackHighlight);
  DecayHighlight(SubmitHighlight);

  // Back has no sound of its own here.
  if (BackButtonHitTest()) {
    SaveProfiles();
    ScreenState = Screen::MainMenu;
    FadeTransition(300);
  }
  if (IsHovered(kSubmitBox)) {
    SubmitHighlight = kSubmitHover;
    if (MouseBtn1 != 0) SubmitSequence();
  }
}
