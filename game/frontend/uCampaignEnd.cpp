// The campaign-end screen (CampaignEndScreen, screen 220): shown once the summary of the
// campaign's last mission hands over. Over the menu scene it shows the campaign picture, the
// pilot's total score, a note on the unlocked fifth ship on the pilot's first finished
// campaign, a note when the score will enter the high-score table, and one button in the
// place of the standard back button.
//
// The button enters the score into the table, counts the campaign in the profile (an 8-bit
// count that wraps after 255), marks the campaign done (which unlocks ship 5 on the ship
// selection), clears the score, saves the profiles and goes to the high-score screen. It acts
// in the first frame in which the first button is down over it; the screen keeps no state of
// its own and has no wait time.
#include <cstdint>
#include <string>

#include "ITVMesh.h"
#include "uEngineInit.h"
#include "uLogo.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMenuFrame.h"
#include "uProfiles.h"
#include "uScores.h"
#include "uSoundItems.h"

namespace {

constexpr double kBackdropSpin = -0.005;
// The middle of the panel, about which the three upper lines are centred.
constexpr std::int32_t kPanelMiddle = 456;
constexpr double kNoteX = 240;

std::string Text(int k) { return LanguageTexts[static_cast<std::size_t>(k)].Str(); }

void DrawPictures() {
  const TVColour white = MenuColour(1, 1, 1, 1);
  DrawMenuQuad("p512x256", 183, 83, 729, 373, white);
  DrawMenuQuad("endtlo", 200, 100, 712, 356, white);
  DrawBackButtonQuad();
}

void DrawTexts() {
  const std::string title = Text(105);
  DrawMenuText(title, CentredX(kPanelMiddle, 42, title), 140, MenuColour(1, 1, 1, 0.8), "Font42");
  const std::string subtitle = Text(106);
  DrawMenuText(subtitle, CentredX(kPanelMiddle, 22, subtitle), 180, MenuColour(1, 0.9, 0.8, 0.8), "Font22");
  const std::int32_t points = PilotProfiles.Score(PilotSlot);
  const std::string score = Text(107) + ": " + std::to_string(points);
  DrawMenuText(score, CentredX(kPanelMiddle, 42, score), 220, MenuColour(1, 0.9, 0.9, 0.9), "Font42");

  const TVColour note = MenuColour(1, 1, 1, 0.7);
  if (PilotProfiles.CampaignDone(PilotSlot) != 1) DrawMenuText(" - " + Text(108), kNoteX, 270, note, "Arial42");
  if (InsertTopScore(true, PilotProfiles.Name(PilotSlot).Str(), points))
    DrawMenuText(" - " + Text(109), kNoteX, 286, note, "Arial42");
  DrawMenuText(" - " + Text(111), kNoteX, 302, note, "Arial42");

  DrawBackButtonLabel();
}

// The button's sequence. The click goes straight to the sound item, so it sounds also with
// the sound effects switched off. The table saves itself when the score enters it.
void FinishCampaign() {
  mf->Sound.Items(SoundItem::Back).Play();
  InsertTopScore(false, PilotProfiles.Name(PilotSlot).Str(), PilotProfiles.Score(PilotSlot));
  PilotProfiles.Completions(PilotSlot) += 1;
  PilotProfiles.CampaignDone(PilotSlot) = 1;
  PilotProfiles.Score(PilotSlot) = 0;
  SaveProfiles();
  ScreenState = Screen::TopScore;
  FadeTransition(300);
}

}  // namespace

void CampaignEndScreen() {
  SpinMenuBackdrop(kBackdropSpin);
  ReadMouseState();
  RenderMenuScene(TExtraPass::InsideGlow);

  mf->Screen2D->Begin2D();
  DrawPictures();
  mf->Screen2D->End2D();

  mf->Text2D->BeginText(-1);
  DrawTexts();
  mf->Text2D->EndText();

  mf->Engine->PresentFrame();
  // A fixed dim red: this screen does not pulse the menu light.
  mf->LightEngine->SetLightColour(mf->LightEngine->GetLight("menulight"), 0.3f, 0, 0);
  DecayHighlight(BackHighlight);

  if (BackButtonHitTest()) FinishCampaign();
}
