// The help book: the page loader (LoadHelpPage), the page state and the help screen
// (HelpScreen, screen 130), which shows the page on display and turns pages with a delay.
#include <string>

#include "Paths.h"
#include "TextFile.h"
#include "uColourKeys.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uLogo.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMenuFrame.h"
#include "uProfiles.h"
#include "uSoundItems.h"

std::uint8_t HelpPageNo = 0;
bool HelpPageLoaded = false;
double HelpTurnDelay = 0;
THelpPage HelpPage;

void LoadHelpPage(std::int32_t n) {
  for (auto& line : HelpPage.Lines) line.Assign(" ");
  HelpPageLoaded = true;

  // The language name comes from the configuration file: it must be one path component.
  const std::string name = GameConfig.Language().Str() + "_h" + std::to_string(n) + ".dat";
  rt::CheckPathComponent(name);
  rt::TextReader file(rt::ProgramPath("Lang\\" + name));
  file.SkipLine();
  HelpPage.Title.Assign(file.ReadLine(decltype(HelpPage.Title)::Capacity));
  file.SkipLine();
  HelpPage.Subtitle.Assign(file.ReadLine(decltype(HelpPage.Subtitle)::Capacity));
  file.SkipLine();
  for (auto& line : HelpPage.Lines) line.Assign(file.ReadLine(rt::ShortString<55>::Capacity));

  mf->TextureFactory->DeleteTexture(mf->Globals->GetTexture("help_tex"));
  mf->TextureFactory->LoadTexture(rt::ProgramPath("Graphics\\Help\\" + std::to_string(n) + ".bmp"), "help_tex", -1,
                                  -1, ColourKeyNone, -1);
}

namespace {

constexpr std::uint8_t kPages = 22;
// A turn blocks the page buttons for 600 ms: the delay falls by 0.01 per ms.
constexpr double kTurnDelay = 6.0;
constexpr double kTurnDelayFall = 0.01;
constexpr double kBackdropSpin = -0.005;
constexpr THitBox kNextBox{595, 721, 426, 488};
constexpr THitBox kPreviousBox{191, 317, 426, 488};

void DrawPanels() {
  const TVColour white = MenuColour(1, 1, 1, 1);
  DrawMenuQuad("p512x512", 200, 100, 712, 456, MenuColour(1, 1, 1, 0.8), white, white, white);
  const TVColour picture = MenuColour(1, 1, 1, 0.8);
  DrawMenuQuad("help_tex", 214, 110, 698, 240, MenuColour(1, 1, 1, 0.9), picture, picture, picture);
  DrawMenuQuad("help_tex", 224, 111, 688, 240, MenuColour(1, 1, 1, 0.9));
  DrawMenuQuad("help_tex", 234, 112, 678, 240, MenuColour(1, 1, 1, 0.95));
  DrawMenuQuad("help_tex", 244, 112, 623, 240, white);
  DrawMenuQuad("help_tex", 250, 112, 506, 240, white);
  DrawBackButtonQuad();
  DrawMenuQuad("p128x64", 190, 425, 318, 489, white);
  DrawMenuQuad("p128x64", 594, 425, 722, 489, white);
}

void DrawTexts() {
  const TVColour text = MenuColour(1, 0.9, 0.9, 0.8);
  DrawMenuText(HelpPage.Title.Str(), 350, 155, MenuColour(1, 0.5, 0.5, 0.7), "Font22");
  DrawMenuText(HelpPage.Subtitle.Str(), 350, 175, text, "Font32");
  for (std::size_t i = 0; i < 6; ++i) DrawMenuText(HelpPage.Lines[i].Str(), 220, 250 + 20.0 * static_cast<double>(i), text, "Font32");
  DrawMenuText(HelpPage.Lines[6].Str(), 220, 370, MenuColour(0.7, 0.6, 0.9, 0.8), "Font32");
  const TVColour arrow = MenuColour(1, 0.3, 0.3, 0.6);
  DrawMenuText("<<<", 235, 445, arrow, "Font22");
  DrawMenuText(">>>", 650, 445, arrow, "Font22");
  DrawBackButtonLabel();
}

// The page is loaded at the start of the next frame; clicks are taken only once the delay
// of the last turn has run out to exactly 0.
void TurnPage(const THitBox& box, int step) {
  if (!IsClicked(box) || HelpTurnDelay != 0) return;
  HelpPageLoaded = false;
  PlaySoundEffect(SoundItem::Back);
  HelpPageNo = static_cast<std::uint8_t>(HelpPageNo + step);
  HelpTurnDelay = kTurnDelay;
}

}  // namespace

void HelpScreen() {
  DecayHighlight(HelpTurnDelay, kTurnDelayFall);
  if (HelpPageNo < 1) HelpPageNo = kPages;
  if (HelpPageNo > kPages) HelpPageNo = 1;
  if (!HelpPageLoaded) LoadHelpPage(HelpPageNo);

  SpinMenuBackdrop(kBackdropSpin);
  ReadMouseState();
  RenderMenuScene(TExtraPass::InsideGlow);

  mf->Screen2D->Begin2D();
  DrawPanels();
  mf->Screen2D->End2D();

  mf->Text2D->BeginText(-1);
  DrawTexts();
  mf->Text2D->EndText();

  mf->Engine->PresentFrame();

  UpdateMenuLightPulse();
  DecayHighlight(BackHighlight);

  if (BackButtonHitTest()) {
    PlaySoundEffect(SoundItem::Back);
    SaveProfiles();
    ScreenState = Screen::MainMenu;
    FadeTransition(300);
  }
  TurnPage(kNextBox, +1);
  TurnPage(kPreviousBox, -1);
}
