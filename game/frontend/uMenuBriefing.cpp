// The mission briefing (BriefingScreen, screen 120): the mission picture, number, title, wave
// time and kill percentage, the eight briefing lines revealed one after another beside a
// flashing marker, the pilot's ship picture, weapon and upgrades, and four buttons.
#include "uMenuBriefing.h"

#include <string>

#include "ITVMesh.h"
#include "uMissionBegin.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uLogo.h"
#include "uMain.h"
#include "uScreens.h"
#include "uSoundItems.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMenuFrame.h"
#include "uProfiles.h"

double BriefRevealLine = 0;
double BriefRevealFade = 0;
std::array<double, 5> BriefButtonHighlight{};

void ResetBriefingState() {
  BriefRevealLine = 0;
  BriefRevealFade = 0;
  BriefButtonHighlight.fill(0);
}

namespace {

constexpr double kBackdropSpin = -0.002;
constexpr double kRevealRate = 0.0002;  // one line fades in over 5 s
constexpr double kButtonHover = 0.5;
constexpr int kBriefingLines = 8;
constexpr int kWeapons = 4;
constexpr int kFirstWeaponText = 93;  // language texts 93..96 name the weapons 0..3

enum TBriefButton { kPilots = 1, kShop = 2, kShips = 3, kStart = 4 };
struct TButton {
  std::int32_t x1, x2;  // hit box; every box spans y 592..631
  int text;             // language text of the label
  double labelX;        // the label is centred about this x (an exact half width)
};
constexpr std::int32_t kButtonY1 = 592, kButtonY2 = 631;
constexpr std::array<TButton, 5> kButtons{{
    {0, -1, 0, 0},
    {154, 256, 20, 210},  // pilot screen
    {656, 759, 22, 715},  // shop
    {393, 621, 21, 512},  // ship selection
    {815, 923, 19, 875},  // start
}};


void DrawQuads() {
  const TVColour white = MenuColour(1, 1, 1, 1);
  DrawScreenBackdrop();
  // x1 > x2: the picture lies over x 64..192, mirrored left to right.
  DrawMenuQuad("p128x128", 192, 100, 64, 228, white);
  DrawMenuQuad("p512x512", 200, 100, 712, 612, white);
  DrawMenuQuad("p256x512", 720, 100, 976, 612, white);
  DrawMenuQuad("p128x64", 146, 580, 274, 644, white);
  DrawMenuQuad("p256x64", 384, 580, 640, 644, white);
  DrawMenuQuad("p128x64", 648, 580, 776, 644, white);
  DrawMenuQuad("p128x64", 808, 580, 936, 644, white);
  DrawMenuQuad("loa1", 200, 150, 712, 406, white);
  DrawMenuQuad("p512x512", 210, 410, 966, 575, white);
  DrawMenuQuad("shiplogo", 725, 125, 981, 381, MenuColour(0, 0, 0, 1));
  DrawMenuQuad("shiplogo", 720, 120, 976, 376, white);
  const TVColour shade = MenuColour(0, 0, 0, 0.9);
  mf->Screen2D->DrawShadedBox(225, 413, 951, 572, shade, shade, shade, shade);
  if (BriefRevealLine <= 7) DrawMenuQuad("trans", 804, 413, 952, 563, MenuColour(1, 1, 1, 5 * BriefRevealFade));

  const std::uint8_t weapon = PilotProfiles.Weapon(PilotSlot);
  if (weapon < kWeapons) DrawMenuQuad("i" + std::to_string(weapon + 1), 740, 275, 760, 295, MenuColour(1, 1, 1, 0.9));

  const TVColour owned = MenuColour(1, 1, 1, 0.9);
  const TVColour notOwned = MenuColour(0, 0, 0, 0.4);
  auto owns = [](int j) { return PilotProfiles.Upgrades(PilotSlot, j) > 0; };
  for (int k = 5; k <= 10; ++k) {
    const double x = 750 + 30 * (k - 5);
    DrawMenuQuad("i" + std::to_string(k), x, 325, x + 20, 345, owns(k - 5) ? owned : notOwned);
  }
  // An owned icon of the second row is 15 units wide, its left edge 5 units further right.
  for (int k = 11; k <= 15; ++k) {
    const double x = 760 + 30 * (k - 11);
    if (owns(k - 5))
      DrawMenuQuad("i" + std::to_string(k), x + 5, 355, x + 20, 375, owned);
    else
      DrawMenuQuad("i" + std::to_string(k), x, 355, x + 20, 375, notOwned);
  }
}

// A text in its colour, then its dark copy over it at (dx, dy) further right and down.
void DrawWithCopy(const std::string& text, double x, double y, TVColour colour, double d, TVColour dark) {
  DrawMenuText(text, x, y, colour, "Font22");
  DrawMenuText(text, x + d, y + d, dark, "Font22");
}

void DrawTexts() {
  const TVColour heading = MenuColour(1, 0.5, 0.5, 0.7);
  const TVColour dark = MenuColour(0, 0, 0, 0.5);
  DrawWithCopy(LanguageText(75) + " :", 740, 250, heading, 2, dark);
  // The weapon byte comes from the profile file: only the four weapons have a name.
  const std::uint8_t weapon = PilotProfiles.Weapon(PilotSlot);
  if (weapon < kWeapons)
    DrawWithCopy(LanguageText(kFirstWeaponText + weapon) + " :", 775, 270, MenuColour(0.9, 0.7, 0.4, 0.7), 2, dark);
  DrawWithCopy(LanguageText(77) + " :", 740, 295, heading, 2, dark);
  DrawWithCopy(LanguageText(72) + " :", 740, 110, heading, 2, dark);
  DrawWithCopy(LanguageText(53) + " " + std::to_string(MissionIndex + 1) + " : " + MissionRecord.Title.Str(), 220,
               130, heading, 1, MenuColour(0, 0, 0, 0.7));

  for (int k = 1; k <= kBriefingLines; ++k) {
    double f = 0;
    double shadow = 0;
    if (BriefRevealLine > k - 1) {
      f = 1;
      shadow = 0.7;
    } else if (BriefRevealLine == k - 1) {
      f = shadow = BriefRevealFade;
    } else {
      continue;
    }
    DrawWithCopy(MissionRecord.Lines[static_cast<std::size_t>(k)].Str(), 230, 410 + 20 * (k - 1),
                 MenuColour(1, 0.5, 0.5, f), 1, MenuColour(0, 0, 0, shadow));
  }

  const TVColour label = MenuColour(0.9, 0.6, 0.6, 0.7);
  const TVColour value = MenuColour(1, 1, 1, 0.7);
  const std::string waveLabel = LanguageText(54);
  DrawMenuText(waveLabel, CentredX(127, 14, waveLabel), 130, label, "Font14");
  const std::string waves = std::to_string(MissionRecord.WaveMinutes) + " " + LanguageText(7);
  DrawMenuText(waves, CentredX(127, 22, waves), 140, value, "Font22");
  const std::string percentLabel = LanguageText(55);
  DrawMenuText(percentLabel, CentredX(127, 14, percentLabel), 170, label, "Font14");
  const std::string percent = std::to_string(MissionRecord.RequiredPercent) + "%";
  DrawMenuText(percent, CentredX(127, 22, percent), 180, value, "Font22");

  for (int b : {kPilots, kShop, kShips, kStart}) {
    const std::string text = LanguageText(kButtons[b].text);
    const double h = BriefButtonHighlight[b];
    DrawMenuText(text, kButtons[b].labelX - MeasureText(22, text) / 2.0, 600, MenuColour(1, 0.3 + h, 0.3 + h, 0.5 + h),
                 "Font22");
  }
}

void UpdateReveal() {
  BriefRevealFade += kRevealRate * MenuFrameTime();
  if (BriefRevealFade >= 1) {
    BriefRevealFade = 0;
    BriefRevealLine += 1;
  }
}

// The sounds of this screen go straight to the item, so they sound also with effects off.
void Click(std::uint8_t sound) { mf->Sound.Items(sound).Play(); }

void ButtonAction(int b) {
  switch (b) {
    case kPilots:
      Click(SoundItem::Back);
      ScreenState = Screen::PilotSelect;
      FadeTransition(400);
      return;
    case kShop:
      Click(SoundItem::Back);
      ScreenState = Screen::Shop;
      FadeTransition(400);
      return;
    case kShips:
      Click(SoundItem::Confirm);
      ScreenState = Screen::ShipSelect;
      FadeTransition(400);
      return;
    case kStart:
      Click(SoundItem::Confirm);
      PilotProfiles.MissionStore(PilotSlot) = static_cast<std::uint8_t>(MissionIndex);
      SaveProfiles();
      StartMission();
      return;
  }
}

}  // namespace

void BriefingScreen() {
  SpinMenuBackdrop(kBackdropSpin, false);
  ReadMouseState();
  RenderMenuScene(TExtraPass::AfterGlow);

  mf->Screen2D->Begin2D();
  DrawQuads();
  mf->Screen2D->End2D();

  mf->Text2D->BeginText(-1);
  DrawTexts();
  mf->Text2D->EndText();

  mf->Engine->PresentFrame();

  UpdateReveal();
  for (int b = kPilots; b <= kStart; ++b) DecayHighlight(BriefButtonHighlight[b]);

  // Table order: pilot screen, shop, ship selection, start.
  for (int b : {kPilots, kShop, kShips, kStart}) {
    if (!THitBox{kButtons[b].x1, kButtons[b].x2, kButtonY1, kButtonY2}.Contains(MouseX, MouseY)) continue;
    BriefButtonHighlight[b] = kButtonHover;
    if (MouseBtn1 != 0) ButtonAction(b);
  }
}
