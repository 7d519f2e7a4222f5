// The new-pilot name entry (PilotNameEntry), a blocking loop over the menu scene.
#include "uProfile.h"

#include <array>
#include <string>

#include "ITVMesh.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uLayout.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMenuFrame.h"
#include "uProfiles.h"

double ProfileLightPulse = 0;
std::uint8_t ProfileLightDir = 0;

// Also clears the pilot screen's row and button highlights, which are defined with that screen.
void ResetProfileState() {
  ProfileLightPulse = 0;
  ProfileLightDir = 0;
  PilotRowHighlight.fill(0);
  PilotButtonHighlight.fill(0);
}

namespace {

// Upper bound on the name's length in characters; a key pressed once the name is this long still
// clicks and counts.
constexpr std::size_t kNameCapacity = 40;
// Keys accepted since the last Backspace; once this many are taken, letters are ignored until
// Backspace clears the name.
constexpr std::int32_t kTypedLimit = 16;
// After any accepted key, input is locked until this falls to 0 at kRepeatFall per millisecond:
// 1.0 / 0.008 = 125 ms, so a held key adds about eight characters a second.
constexpr double kRepeatDelay = 1.0;
constexpr double kRepeatFall = 0.008;

// The keys the name takes, in the order they are tested, with the character each appends.
struct TNameKey {
  TDik scanCode;
  char character;
};
// A key that is down adds its character on every frame the lock is open, so holding a key repeats
// it.
constexpr std::array<TNameKey, 37> kNameKeys{{
    {DIK_A, 'A'}, {DIK_B, 'B'}, {DIK_C, 'C'}, {DIK_D, 'D'}, {DIK_E, 'E'}, {DIK_F, 'F'}, {DIK_G, 'G'},
    {DIK_H, 'H'}, {DIK_I, 'I'}, {DIK_J, 'J'}, {DIK_K, 'K'}, {DIK_L, 'L'}, {DIK_M, 'M'}, {DIK_N, 'N'},
    {DIK_O, 'O'}, {DIK_P, 'P'}, {DIK_R, 'R'}, {DIK_S, 'S'}, {DIK_T, 'T'}, {DIK_U, 'U'}, {DIK_W, 'W'},
    {DIK_V, 'V'}, {DIK_X, 'X'}, {DIK_Y, 'Y'}, {DIK_Z, 'Z'}, {DIK_Q, 'Q'}, {DIK_1, '1'}, {DIK_2, '2'},
    {DIK_3, '3'}, {DIK_4, '4'}, {DIK_5, '5'}, {DIK_6, '6'}, {DIK_7, '7'}, {DIK_8, '8'}, {DIK_9, '9'},
    {DIK_0, '0'}, {DIK_SPACE, ' '},
}};

// One frame of the entry screen: turns the backdrop and stars, renders the scene, draws three
// panels and the prompt, typed name and two hints.
void DrawEntryFrame(const std::string& name) {
  const double dt = MenuFrameTime();
  MenuScene.Background->RotateY(static_cast<float>(-0.0009 * dt), -1);
  MenuScene.Stars->RotateX(static_cast<float>(0.001 * MenuFrameTime()), -1);
  RenderMenuScene(TExtraPass::InsideGlow, -1);

  mf->Screen2D->Begin2D();
  const TVColour white = MenuColour(1, 1, 1, 1);
  // When the window width is not the design width, a near-opaque full-screen quad covers the area
  // outside the designed layout.
  if (GameConfig.Width() != DesignWidth)
    DrawMenuQuad("t", 0, 0, GameConfig.Width(), GameConfig.Height(), MenuColour(1, 1, 1, 0.8), white, white, white);
  DrawMenuQuad("p256x64", 140, 265, 396, 329, white);
  DrawMenuQuad("p512x128", 300, 330, 812, 458, white);
  DrawMenuQuad("p256x64", 700, 460, 956, 524, white);
  mf->Screen2D->End2D();

  mf->Text2D->BeginText(-1);
  // Each text is drawn twice, coloured and then 1 px lower right in black, which gives it an
  // outline.
  const std::string prompt = LanguageTexts[9].Str() + " :";
  DrawMenuText(prompt, 330, 350, MenuColour(0.8, 0.3, 0.3, 1), "Font22");
  DrawMenuText(prompt, 331, 351, MenuColour(0, 0, 0, 1), "Font22");
  DrawMenuText(name, 341, 381, white, "Font42");
  DrawMenuText(name, 342, 382, MenuColour(0, 0, 0, 1), "Font42");
  const TVColour hint = MenuColour(0.7, 0.2, 0.2, 1);
  DrawMenuText(LanguageTexts[10].Str(), 175, 285, hint, "Font22");
  DrawMenuText(LanguageTexts[11].Str(), 735, 480, hint, "Font22");
  mf->Text2D->EndText();

  mf->Engine->PresentFrame();
}

// The new pilot in the first free slot, with everything of an earlier pilot of that slot
// cleared except its stale name bytes; then saved and selected.
void CreatePilot(const std::string& name) {
  // Slot 0 is unused; the scan stops at the last slot without testing it, so if slots 1 to Slots-1
  // are all in use the last slot is taken.
  int s = 1;
  while (s < TPilotProfiles::Slots && PilotProfiles.Used(s) != 0) ++s;
  PilotProfiles.Used(s) = 1;
  PilotProfiles.SetName(s, name);
  PilotProfiles.PlayTime(s) = 0;
  PilotProfiles.Score(s) = 0;
  PilotProfiles.Money(s) = 0;
  PilotProfiles.MissionStore(s) = 0;
  PilotProfiles.Completions(s) = 0;
  // The new pilot starts at mission 0, and so does the run's current mission.
  MissionIndex = 0;
  PilotProfiles.Weapon(s) = 0;
  for (int j = 0; j < TPilotProfiles::UpgradeItems; ++j) PilotProfiles.Upgrades(s, j) = 0;
  PilotProfiles.Spare1(s) = 0;
  PilotProfiles.Spare2(s) = 0;
  PilotProfiles.Spare3(s) = 0;
  PilotProfiles.Spare4(s) = 0;
  // Every new pilot starts with ship type 1 and skin 0.
  PilotProfiles.Ship(s) = 1;
  PilotProfiles.Skin(s) = 0;
  PilotProfiles.CampaignDone(s) = 0;
  // Saves before selecting, so the new pilot is on disk even if the caller does not save again.
  SaveProfiles();
  PilotSlot = s;
}

}  // namespace

void PlayKeyClick() { PlaySoundEffect(SoundItem::Click); }

void PilotNameEntry() {
  // Hides the engine cursor for the entry: the empty texture key and a 0 x 0 size; restored after
  // the loop.
  mf->Scene->SetCursor(-1, mf->Globals->GetTexture(""), 0, 0, 0, 0);
  std::string name;
  std::int32_t count = 0;
  double repeat = 0;
  // Places the menu light for this screen; PilotNameEntry leaves it there on return.
  mf->LightEngine->SetLightPosition(mf->LightEngine->GetLight("menulight"), 20, -600, 100);

  ITVInputEngine& input = *mf->Input;
  for (;;) {
    DrawEntryFrame(name);

    // The lock falls by elapsed time, not by frames, so the repeat rate is the same at any frame
    // rate.
    if (repeat > 0) repeat -= kRepeatFall * MenuFrameTime();
    if (repeat < 0) repeat = 0;
    UpdateLightPulse(ProfileLightPulse, ProfileLightDir);

    if (repeat == 0) {
      // The count is checked only before the key loop, so several keys held in one frame are all
      // taken, even past the limit.
      if (count < kTypedLimit) {
        for (const TNameKey& key : kNameKeys) {
          if (!input.IsKeyDown(key.scanCode)) continue;
          if (name.size() < kNameCapacity) name += key.character;
          PlayKeyClick();
          ++count;
          repeat = kRepeatDelay;
        }
      }
      // Backspace clears the whole name, not one character, and resets the count; it uses the same
      // lock as letters.
      if (input.IsKeyDown(DIK_BACK)) {
        PlaySoundEffect(SoundItem::Back);
        name.clear();
        count = 0;
        repeat = kRepeatDelay;
      }
    }

    // Enter ignores the lock, but an empty name cannot be confirmed.
    if (input.IsKeyDown(DIK_RETURN) && !name.empty()) {
      PlaySoundEffect(SoundItem::Confirm);
      CreatePilot(name);
      break;
    }
  }

  // Restores the pointer cursor hidden at the start.
  mf->Scene->SetCursor(-1, mf->Globals->GetTexture("kursor"), 0, 0, 32, 32);
}
