// The pilot screen (PilotSelectScreen, screen 101): the five pilot slots as rows, a click on
// a row selects its slot; the buttons create a pilot, delete the selected one, continue with
// it to the briefing or go back to the main menu.
#include <array>
#include <string>

#include "ITVMesh.h"
#include "Paths.h"
#include "uColourKeys.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uLayout.h"
#include "uLogo.h"
#include "uMain.h"
#include "uScreens.h"
#include "uSoundItems.h"
#include "uMenu.h"
#include "uMenuBriefing.h"
#include "uMenuFrame.h"
#include "uProfile.h"
#include "uProfiles.h"

std::array<double, 6> PilotRowHighlight{};
std::array<double, 5> PilotButtonHighlight{};

namespace {

// The highlight a hovered row or button is set to each frame; the selected row is held at this
// value.
constexpr double kHover = 0.7;
constexpr double kBackdropSpin = 0.001;

// Hit boxes of the rows. Rows 1 and 2 lie inside their drawn boxes; rows 3 to 5 begin right
// below the box above.
constexpr std::array<THitBox, TPilotProfiles::Slots + 1> kRowBoxes{{
    {0, -1, 0, -1},
    {216, 689, 221, 299},
    {216, 689, 321, 399},
    {216, 689, 401, 499},
    {216, 689, 501, 599},
    {216, 689, 601, 699},
}};

// Values match the indices of kButtons and PilotButtonHighlight.
enum TPilotButton { kNew = 1, kDelete = 2, kContinue = 3, kBack = 4 };
struct TButton {
  THitBox box;
  int text;        // language text of the label
  double labelX;   // the label is centred about this x
  double labelY;
};
// Entry 0 is a placeholder with an empty box, so each button's index equals its enum value.
constexpr std::array<TButton, 5> kButtons{{
    {{0, -1, 0, -1}, 0, 0, 0},
    {{735, 830, 212, 251}, 2, 780, 220},   // new
    {{735, 830, 280, 319}, 3, 780, 290},   // delete
    {{735, 830, 658, 694}, 4, 780, 666},   // continue
    {{66, 191, 658, 694}, 20, 126, 666},   // back
}};

// Skin textures s0.dds to s4.dds are loaded per ship type.
constexpr int kSkins = 5;

// The top of drawn row n.
double RowTop(int n) { return 115 + 100 * n; }

// True when any of the slots 1..Slots is unused; the New button does nothing otherwise, which
// keeps PilotNameEntry's need for a free slot.
bool AnySlotFree() {
  for (int p = 1; p <= TPilotProfiles::Slots; ++p)
    if (PilotProfiles.Used(p) == 0) return true;
  return false;
}

// Draws the backdrop panels, one shaded box per row and a white frame around the selected slot.
void DrawPanels() {
  const TVColour white = MenuColour(1, 1, 1, 1);
  if (GameConfig.Width() != DesignWidth)
    DrawMenuQuad("t", 0, 0, GameConfig.Width(), GameConfig.Height(), MenuColour(1, 1, 1, 0.8), white, white, white);
  const TVColour panel = MenuColour(1, 1, 1, 0.9);
  DrawMenuQuad("p512x64", 200, 130, 712, 194, panel);
  DrawMenuQuad("p512x512", 200, 200, 712, 712, panel);
  DrawMenuQuad("p128x64", 720, 200, 848, 264, panel);
  DrawMenuQuad("p128x64", 720, 270, 848, 334, panel);
  DrawMenuQuad("p128x64", 720, 646, 848, 710, panel);
  DrawMenuQuad("p128x64", 65, 646, 193, 710, panel);
  const TVColour edge = MenuColour(0, 0, 0, 0.3);
  for (int n = 1; n <= TPilotProfiles::Slots; ++n) {
    // Row darkness grows with its highlight: alpha 0.1 + h / 2, so a row at 0.7 gets 0.45 and an
    // idle row 0.1.
    const TVColour lit = MenuColour(0, 0, 0, 0.1 + PilotRowHighlight[n] / 2);
    mf->Screen2D->DrawShadedBox(215, static_cast<float>(RowTop(n)), 697, static_cast<float>(RowTop(n) + 85), lit,
                                edge, edge, lit);
  }
  mf->Screen2D->DrawBox(215, static_cast<float>(RowTop(PilotSlot)), 697, static_cast<float>(RowTop(PilotSlot) + 85),
                        MenuColour(1, 1, 1, 0.5));
}

// Centres text about x = c, using CentredX with the given font size to measure it.
void DrawCentred(const std::string& text, std::int32_t c, double y, TVColour colour, std::int32_t size,
                 const std::string& font) {
  DrawMenuText(text, CentredX(c, size, text), y, colour, font);
}

void DrawTexts() {
  const std::string title = LanguageText(1);
  // The title is drawn twice, offset 2 px, for a faint shadow.
  DrawCentred(title, 445, 140, MenuColour(1, 0.3, 0.3, 0.5), 42, "Font42");
  DrawCentred(title, 447, 142, MenuColour(0, 0, 0, 0.2), 42, "Font42");
  for (int b = kNew; b <= kBack; ++b) {
    // A label brightens with its highlight: at h = 0.7 its colour is (1, 0.9, 0.9, 0.85), at 0 it
    // is (1, 0.2, 0.2, 0.5).
    const double h = PilotButtonHighlight[b];
    const TButton& button = kButtons[b];
    DrawCentred(LanguageText(button.text), static_cast<std::int32_t>(button.labelX), button.labelY,
                MenuColour(1, 0.2 + h, 0.2 + h, 0.5 + h / 2), 22, "Font22");
  }
  for (int n = 1; n <= TPilotProfiles::Slots; ++n)
    DrawCentred(PilotRowLine1(n), 450, 130 + 100 * n, MenuColour(1, 0.2, 0.2, 0.3 + PilotRowHighlight[n]), 22,
                "Font22");
  for (int n = 1; n <= TPilotProfiles::Slots; ++n)
    if (PilotProfiles.Used(n) != 0)
      DrawCentred(PilotRowLine2(n), 450, 150 + 100 * n, MenuColour(0.2, 0.4, 0.5, 0.3 + PilotRowHighlight[n]), 22,
                  "Font22");
  for (int n = 1; n <= TPilotProfiles::Slots; ++n)
    if (PilotProfiles.Used(n) != 0)
      DrawCentred(PilotRowLine3(n), 450, 170 + 100 * n, MenuColour(0.3, 0.4, 0.4, 0.3 + PilotRowHighlight[n] / 2),
                  22, "Font22");
}

// Clears the slot's pilot; money, weapon, upgrades, spares, ship, skin and the campaign mark
// stay until a new pilot takes the slot.
void DeletePilot(int s) {
  PilotProfiles.Used(s) = 0;
  PilotProfiles.SetName(s, "");
  PilotProfiles.PlayTime(s) = 0;
  PilotProfiles.Score(s) = 0;
  PilotProfiles.MissionStore(s) = 0;
  PilotProfiles.Completions(s) = 0;
}

// Frees the texture registered under key in the engine's globals.
void DeleteTexture(const std::string& key) { mf->TextureFactory->DeleteTexture(mf->Globals->GetTexture(key)); }

// The selected pilot's mission record, ship picture and skins; then the briefing, whose
// reveal starts from its first line.
void ContinueWithPilot() {
  // Profiles are saved before the mission is loaded, so the selection and any changes are on disk.
  SaveProfiles();
  PlaySoundEffect(SoundItem::Confirm);
  // The stored mission index is 0-based; the record file number is 1-based, hence the + 1.
  MissionIndex = PilotProfiles.MissionStore(PilotSlot);
  LoadMissionRecord(MissionIndex + 1);

  const std::string ship = std::to_string(PilotProfiles.Ship(PilotSlot));
  // The old ship picture is freed first, so the key "shiplogo" points at the new one.
  DeleteTexture("shiplogo");
  // The ship picture resolves against the current directory, the skins against the program folder.
  mf->TextureFactory->LoadTexture(rt::CurrentPath("graphics\\ship" + ship + ".dds"), "shiplogo", -1, -1,
                                  ColourKeyRed, -1);
  // All five skin keys are freed before any are loaded, so s0.dds .. s4.dds hold only this ship
  // type's skins.
  for (int k = 0; k < kSkins; ++k) DeleteTexture("s" + std::to_string(k) + ".dds");
  for (int k = 0; k < kSkins; ++k)
    mf->TextureFactory->LoadTexture(rt::ProgramPath("models\\ship" + ship + "\\" + std::to_string(k) + ".dds"),
                                    "s" + std::to_string(k) + ".dds", -1, -1, ColourKeyDefault, -1);
  const std::string skin = "s" + std::to_string(PilotProfiles.Skin(PilotSlot)) + ".dds";
  // The hangar ship takes the pilot's saved skin from the freshly loaded set.
  MenuScene.HangarShip->SetTexture(mf->Globals->GetTexture(skin), -1);

  // Resets the briefing's reveal so its text appears from the first line again.
  BriefRevealFade = 0;
  BriefRevealLine = 0;
  ScreenState = Screen::Briefing;
  FadeTransition(500);
}

// Runs on every frame the mouse button is down over a button, not once per click.
void ButtonAction(int b) {
  switch (b) {
    case kNew:
      if (!AnySlotFree()) return;
      PlaySoundEffect(SoundItem::Confirm);
      // Blocks until a name is confirmed; the pilot is created, saved and selected inside.
      PilotNameEntry();
      SaveProfiles();
      return;
    case kDelete:
      PlaySoundEffect(SoundItem::Back);
      // Deletes the selected slot with no confirmation; on a free slot it only clears what is
      // already empty.
      DeletePilot(PilotSlot);
      SaveProfiles();
      return;
    case kContinue:
      // Continue needs a used slot; on a free slot the click does nothing.
      if (PilotProfiles.Used(PilotSlot) != 0) ContinueWithPilot();
      return;
    case kBack:
      ChangeScreen(SoundItem::Back, Screen::MainMenu, 300);
      return;
  }
}

}  // namespace

// A used row reads as name, mission and campaigns; e.g. row 2 with MissionStore 2 and 1 completion
// gives "Name [3/1]".
std::string PilotRowLine1(int n) {
  if (PilotProfiles.Used(n) == 0) return LanguageText(5);
  const char* separator = n == 1 ? "/t" : "/";
  return PilotProfiles.Name(n).Str() + " [" + std::to_string(PilotProfiles.MissionStore(n) + 1) + separator +
         std::to_string(PilotProfiles.Completions(n)) + "]";
}

std::string PilotRowLine2(int n) {
  // Text 6, the play time count, text 7 and a full stop.
  return LanguageText(6) + " " + std::to_string(PilotProfiles.PlayTime(n)) + " " + LanguageText(7) + ".";
}

std::string PilotRowLine3(int n) {
  // Score with text 8, then money with text 71.
  return std::to_string(PilotProfiles.Score(n)) + " " + LanguageText(8) + ", " +
         std::to_string(PilotProfiles.Money(n)) + " " + LanguageText(71) + ".";
}

// Renders and presents before reading hovers and clicks, so a click shows its effect on the next
// frame.
void PilotSelectScreen() {
  SpinMenuBackdrop(kBackdropSpin);
  ReadMouseState();
  RenderMenuScene(TExtraPass::BeforeGlow);

  mf->Screen2D->Begin2D();
  DrawPanels();
  mf->Screen2D->End2D();

  mf->Text2D->BeginText(-1);
  DrawTexts();
  mf->Text2D->EndText();

  mf->Engine->PresentFrame();

  UpdateLightPulse(ProfileLightPulse, ProfileLightDir);
  for (int b = kNew; b <= kBack; ++b) DecayHighlight(PilotButtonHighlight[b]);

  for (int n = 1; n <= TPilotProfiles::Slots; ++n) {
    // A hovered row is lit; a press selects its slot, free slots included.
    if (!IsHovered(kRowBoxes[n])) continue;
    PilotRowHighlight[n] = kHover;
    if (MouseBtn1 != 0) PilotSlot = n;
  }
  for (int b = kNew; b <= kBack; ++b) {
    if (!IsHovered(kButtons[b].box)) continue;
    PilotButtonHighlight[b] = kHover;
    if (MouseBtn1 != 0) ButtonAction(b);
  }

  // Decay runs after the hover step, so a hovered row shows a little under kHover; the selected
  // row is then reset to kHover so it always shows fully.
  for (int n = 1; n <= TPilotProfiles::Slots; ++n) DecayHighlight(PilotRowHighlight[n]);
  PilotRowHighlight[PilotSlot] = kHover;
}
