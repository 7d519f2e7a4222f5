// The main menu (MainMenuScreen, screen 100): seven items on the left, a hover sound, and a
// sequence of seven captions that fade in and out at the bottom once per program run. The
// menu conventions it shares with every other menu screen are in uMenuFrame.
#include <array>
#include <string>

#include "ITVMesh.h"
#include "Paths.h"
#include "uColourKeys.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uLogo.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMenuFrame.h"
#include "uProfile.h"
#include "uProfiles.h"

std::array<double, 8> MenuItemHighlight{};
std::uint8_t LastHoveredItem = 0;
std::uint8_t IntroCaptionPhase = 0;
double IntroCaptionFade = 0;
double CreditsScroll = 0;

void ResetMenuState() {
  MenuItemHighlight.fill(0);
  LastHoveredItem = 0;
  IntroCaptionPhase = 0;
  IntroCaptionFade = 0;
  CreditsScroll = 0;
  MenuScene = TMenuScene{};
  CarouselAngle = CarouselTurn = 0;
  HelpPageNo = 0;
  HelpPageLoaded = false;
  HelpTurnDelay = 0;
  HelpPage = THelpPage{};
  MissionRecord = TMissionRecord{};
  SettingsPage = 0;
  SettingsRowHighlight.fill(0);
  SettingsClickDelay = 0;
}

namespace {

constexpr int kItems = 7;
constexpr double kItemHover = 0.5;
constexpr std::int32_t kItemX1 = 61, kItemX2 = 289;
// Per item k = 1..7: button top Yk, label top Lk, hit box rows, the screen it leads to.
struct TMenuItem {
  double buttonY;
  double labelY;
  std::int32_t hitY1, hitY2;
};
constexpr std::array<TMenuItem, kItems + 1> kMenuItems{{
    {0, 0, 0, 0},
    {210, 230, 220, 259},  // 1 pilots
    {280, 300, 287, 332},  // 2 version
    {350, 370, 363, 402},  // 3 high scores
    {420, 440, 428, 470},  // 4 settings
    {490, 510, 497, 541},  // 5 credits
    {560, 580, 567, 613},  // 6 help
    {645, 668, 652, 699},  // 7 exit
}};
constexpr int kFirstItemText = 12;  // language texts 12..18 label the items

constexpr double kBackdropSpin = 0.004;

// Captions: language texts 78..84, two phases each (fade in, fade out).
constexpr int kFirstCaptionText = 78;
constexpr std::uint8_t kCaptionsDone = 14;
constexpr double kCaptionFadeOut = 0.0001;
// Fade-in rate of an even phase: texts 78 to 81 over about 10 s, 82 to 84 over about 11.1 s.
double CaptionFadeInRate(int phase) { return phase <= 6 ? 0.0001 : 0.00009; }

bool AnyPilotInUse() {
  for (int p = 1; p <= TPilotProfiles::Slots; ++p)
    if (PilotProfiles.Used(p) != 0) return true;
  return false;
}

void DrawItemButtons() {
  const TVColour white = MenuColour(1, 1, 1, 1);
  DrawScreenBackdrop();
  DrawMenuQuad("vs", 5, 5, 261, 133, MenuColour(1, 1, 1, 0.1));
  const TVColour darkRest = MenuColour(0, 0, 0, 0.2);
  DrawMenuQuad("skarvlogo", 357, 127, 869, 639, MenuColour(1, 1, 1, 0.2), darkRest, darkRest, darkRest);
  DrawMenuQuad("skarvlogo", 356, 128, 868, 640, MenuColour(1, 1, 1, MenuLightPulse / 10 + 0.05));
  DrawMenuQuad("p256x512", 10, 200, 266, 712, MenuColour(1, 1, 1, 0.9));
  for (int k = 1; k <= kItems; ++k) {
    const double h = MenuItemHighlight[k];
    const double y = kMenuItems[k].buttonY;
    DrawMenuQuad("p256x64", 50 + 9 * h, y, 306 + 9 * h, y + 64, white);
  }
}

void DrawItemLabels() {
  for (int k = 1; k <= kItems; ++k) {
    const double h = MenuItemHighlight[k];
    DrawMenuText(LanguageTexts[kFirstItemText + k - 1].Str(), 80 + 40 * h, kMenuItems[k].labelY - 3 * h,
                 MenuColour(0.9, 0.4 + h, 0.4 + h, 0.5 + h), "Font22");
  }
  for (int k = 1; k <= kItems; ++k) {
    const double h = MenuItemHighlight[k];
    DrawMenuText(LanguageTexts[kFirstItemText + k - 1].Str(), 78 + 10 * h, kMenuItems[k].labelY + 2,
                 MenuColour(0, 0, 0, 0.8 - h), "Font22");
  }
}

// The caption of the current phase: a bright copy and a dark copy that slide together while
// it fades in and apart while it fades out. The first caption also rises into place.
void DrawCaption() {
  const int p = IntroCaptionPhase;
  if (p >= kCaptionsDone) return;
  const double v = IntroCaptionFade;
  const std::string text = LanguageTexts[kFirstCaptionText + p / 2].Str();
  const double brightY = p == 0 ? 570 + 100 * v : 670;
  const double darkY = p == 0 ? 771 - 100 * v : 671;
  DrawMenuText(text, 380 + 200 * v, brightY, MenuColour(v, v, v, 0.8 * v), "Font22");
  DrawMenuText(text, 781 - 200 * v, darkY, MenuColour(0.3 * v, 0.3 * v, 0.3 * v, 0.5 * v), "Font22");
}

// One step per phase check, phases 0 to 13 in order: a phase that ends hands over to the
// next, which takes its first step in the same frame. A fade that lands exactly on its end
// (1 or 0) also ends its phase; otherwise the sequence would stand still there.
void UpdateCaptions() {
  double& v = IntroCaptionFade;
  for (int phase = 0; phase < kCaptionsDone; ++phase) {
    if (IntroCaptionPhase != phase) continue;
    if (phase % 2 == 0) {
      if (v < 1) v += CaptionFadeInRate(phase) * MenuFrameTime();
      if (v >= 1) {
        v = 1;
        IntroCaptionPhase = static_cast<std::uint8_t>(phase + 1);
      }
    } else {
      if (v > 0) v -= kCaptionFadeOut * MenuFrameTime();
      if (v <= 0) {
        v = 0;
        IntroCaptionPhase = static_cast<std::uint8_t>(phase + 1);
      }
    }
  }
}

// The credits item: a stronger glow, the credits theme instead of the menu theme, the scroll
// at its start, the two logo spheres shown and the credits strip of the language loaded.
void EnterCredits() {
  GlowColour = mf->Globals->MakeColourRecord(0.4f, 0.4f, 0.4f, 0.5f);
  mf->GlowEffect->SetGlowParams(GlowColour, 2.0f, 3.0f);
  PlaySoundEffect(SoundItem::Confirm);
  ScreenState = Screen::Credits;
  if (MusicOn) mf->Music.Items(MusicItem::MenuTheme).Stop();
  CreditsScroll = 300.0 - GameConfig.Width();
  MenuScene.CreditsLogo1->Enable(-1);
  MenuScene.CreditsLogo2->Enable(-1);
  mf->TextureFactory->DeleteTexture(mf->Globals->GetTexture("cr"));
  // The language name comes from the configuration file: it must be one path component.
  const std::string language = GameConfig.Language().Str();
  rt::CheckPathComponent(language);
  mf->TextureFactory->LoadTexture(rt::CurrentPath("graphics\\cr_" + language + ".bmp"), "cr", -1, -1,
                                  ColourKeyBlack, -1);
  if (MusicOn) mf->Music.Items(MusicItem::CreditsTheme).Play();
  FadeTransition(3500);
}

void ActivateItem(int k) {
  switch (k) {
    case 1:
      PlaySoundEffect(SoundItem::Confirm);
      ScreenState = Screen::PilotSelect;
      if (!AnyPilotInUse()) PilotNameEntry();
      FadeTransition(500);
      break;
    case 2:
      ChangeScreen(SoundItem::Confirm, Screen::Version, 500);
      break;
    case 3:
      ChangeScreen(SoundItem::Confirm, Screen::TopScore, 500);
      break;
    case 4:
      ChangeScreen(SoundItem::Confirm, Screen::Settings, 500);
      break;
    case 5:
      EnterCredits();
      break;
    case 6:
      PlaySoundEffect(SoundItem::Confirm);
      HelpPageNo = 1;
      LoadHelpPage(1);
      ScreenState = Screen::Help;
      FadeTransition(500);
      break;
    case 7:
      ChangeScreen(SoundItem::Confirm, Screen::Exit, 200);
      PlaySoundEffect(SoundItem::Alarm);
      break;
  }
}

void ItemHitTests() {
  for (int k = 1; k <= kItems; ++k) {
    const THitBox box{kItemX1, kItemX2, kMenuItems[k].hitY1, kMenuItems[k].hitY2};
    if (!IsHovered(box)) continue;
    MenuItemHighlight[k] = kItemHover;
    if (LastHoveredItem != k) {
      PlaySoundEffect(SoundItem::Click);
      LastHoveredItem = static_cast<std::uint8_t>(k);
    }
    if (MouseBtn1 != 0) ActivateItem(k);
  }
}

}  // namespace

void MainMenuScreen() {
  ReadMouseState();
  RenderMenuScene(TExtraPass::AfterGlow);

  mf->Screen2D->Begin2D();
  DrawItemButtons();
  mf->Screen2D->End2D();

  mf->Text2D->BeginText(-1);
  DrawItemLabels();
  DrawCaption();
  mf->Text2D->EndText();

  SpinMenuBackdrop(kBackdropSpin);
  UpdateMenuLightPulse();
  UpdateCaptions();
  mf->Engine->PresentFrame();

  for (int k = 1; k <= kItems; ++k) DecayHighlight(MenuItemHighlight[k]);
  ItemHitTests();
}
