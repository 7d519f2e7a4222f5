// The exit screen (ExitScreen, screen 254): the quit confirmation over the menu scene. A click
// anywhere returns to the main menu; Escape closes the main window, which ends the program.
#include <string>

#include "ITVMesh.h"
#include "uEngineInit.h"
#include "uLogo.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMenuFrame.h"

namespace {


std::string Text(int k) { return LanguageTexts[static_cast<std::size_t>(k)].Str(); }

void DrawExitTexts() {
  const std::string question = Text(29);
  const std::string note = Text(30);
  DrawMenuText(question, CentredX(582, 22, question), 345, MenuColour(1, 0.9, 0.9, 0.6), "Font22");
  DrawMenuText(note, CentredX(582, 16, note), 365, MenuColour(1, 0.6, 0.6, 0.6), "Font16");
}

}  // namespace

void ExitScreen() {
  SpinMenuBackdrop(-0.003, false);
  ReadMouseState();
  RenderMenuScene(TExtraPass::AfterGlow);

  const TVColour white = MenuColour(1, 1, 1, 1);
  mf->Screen2D->Begin2D();
  DrawScreenBackdrop();
  DrawMenuQuad("p128x128", 190, 300, 318, 428, white);
  DrawMenuQuad("exit", 190, 300, 318, 428, white);
  DrawMenuQuad("p512x128", 336, 300, 848, 428, white);
  mf->Screen2D->End2D();

  mf->Text2D->BeginText(-1);
  DrawExitTexts();
  mf->Text2D->EndText();

  mf->Engine->PresentFrame();
  UpdateMenuLightPulse();

  if (MouseBtn1 != 0) {
    ScreenState = Screen::MainMenu;
    FadeTransition(300);
  }
  if (mf->Input->IsKeyDown(DIK_ESCAPE)) {
    FadeTransition(400);
    // Closing the main window releases the engine and ends the message loop: nothing may
    // touch the engine after it, so the frame ends here.
    mf->Close();
  }
}
