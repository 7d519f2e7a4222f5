// The version screen (VersionScreen, screen 255): the version panel over the menu scene with
// the pointer light and the standard back button.
#include <string>

#include "ITVMesh.h"
#include "uEngineInit.h"
#include "uLogo.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMenuFrame.h"
#include "uProfiles.h"
#include "uSoundItems.h"

namespace {

// Shown as the version number in large type on the version panel.
constexpr const char* kVersion = "1.0";

// Language text k by index, as a std::string.
std::string Text(int k) { return LanguageTexts[static_cast<std::size_t>(k)].Str(); }

void DrawVersionTexts() {
  // Texts 101 to 104 are the language's label and three description lines; the label gets a colon
  // appended and the last line a full stop.
  DrawMenuText(Text(101) + ":", 280, 150, MenuColour(1, 0.8, 0.8, 1), "Font22");
  // The version is drawn twice: white, then 5 px right and 5 px lower in half-transparent black,
  // which leaves a shadow offset from the white text.
  DrawMenuText(kVersion, 275, 180, MenuColour(1, 1, 1, 1), "Font42");
  DrawMenuText(kVersion, 280, 185, MenuColour(0, 0, 0, 0.5), "Font42");
  const TVColour line = MenuColour(1, 0.7, 0.8, 1);
  DrawMenuText(Text(102), 280, 250, line, "Font22");
  DrawMenuText(Text(103), 280, 270, line, "Font22");
  DrawMenuText(Text(104) + ".", 280, 290, line, "Font22");
  DrawBackButtonLabel();
}

}  // namespace

void VersionScreen() {
  // A negative step turns the backdrop the other way from the pilot screen's spin.
  SpinMenuBackdrop(-0.005);
  ReadMouseState();
  RenderMenuScene(TExtraPass::InsideGlow);

  mf->Screen2D->Begin2D();
  DrawMenuQuad("p512x256", 200, 100, 712, 356, MenuColour(1, 1, 1, 1));
  DrawBackButtonQuad();
  mf->Screen2D->End2D();

  mf->Text2D->BeginText(-1);
  DrawVersionTexts();
  mf->Text2D->EndText();

  mf->Engine->PresentFrame();
  MovePointerLight();
  UpdateMenuLightPulse();
  DecayHighlight(BackHighlight);

  // Leaving saves the profiles, so changes from other screens reach disk before the main menu
  // shows; the fade takes 300 ms.
  if (BackButtonHitTest()) {
    PlaySoundEffect(SoundItem::Back);
    SaveProfiles();
    ScreenState = Screen::MainMenu;
    FadeTransition(300);
  }
}
