// The ship selection (ShipSelectScreen, screen 121): the carousel alone, two arrows that turn
// it, the info panel of the ship in front, and the confirmation that rebuilds the hangar.
#include "uSelectShip.h"

#include <array>
#include <cmath>

#include "ITVActor.h"
#include "ITVMesh.h"
#include "Paths.h"
#include "uColourKeys.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uLogo.h"
#include "uMain.h"
#include "uScreens.h"
#include "uSoundItems.h"
#include "uMenu.h"
#include "uMenuFrame.h"
#include "uProfiles.h"

// Alpha of the ship info: 1 while the carousel angle lies in a sector, then falling 0.002 per ms,
// so it is gone 500 ms after leaving one.
double ShipInfoFade = 0;
double SelectLightPulse = 0;
std::uint8_t SelectLightDir = 0;

// The info fade and this screen's light pulse as at program start.
void ResetShipSelectState() {
  ShipInfoFade = 0;
  SelectLightPulse = 0;
  SelectLightDir = 0;
}

namespace {

// Sectors of the carousel angle with open bounds, in the order they are tested after the
// sector of ship type 3, which wraps around 0 (above 338 or below 19).
struct TSector {
  double from, to;
  int ship;
};
// Ship 3's sector spans 0 degrees, so it is tested apart from the others with an or.
constexpr double kBladeFrom = 338, kBladeTo = 19;
constexpr int kBlade = 3;
// Gaps between sectors give ship 0, which hides the info and blocks confirmation.
constexpr std::array<TSector, 4> kSectors{{
    {49, 87, 1},
    {115, 154, 5},
    {193, 231, 4},
    {261, 295, 2},
}};

constexpr int kShipTypes = 5;
constexpr int kTrinity = 5;
constexpr int kSkins = 5;
constexpr double kInfoFadeRate = 0.002;
// Degrees per millisecond while an arrow is held: a sector passes in about half a second.
constexpr double kTurnRate = 0.08;

// The arrow boxes match the drawn arrow quads; the info panel box lies inside the window quad.
constexpr THitBox kLeftArrow{350, 414, 605, 669};
constexpr THitBox kRightArrow{610, 674, 665, 729};
constexpr THitBox kInfoPanel{433, 591, 606, 732};

constexpr int kAttachToMesh = 1;

// Ship type t 1..5 maps to language text 85 + t.
int ShipText(int t) { return 85 + t; }  // language texts 86..90 describe the ships

std::int32_t CurrentShip() { return PilotProfiles.Ship(PilotSlot); }

bool CampaignDone() { return PilotProfiles.CampaignDone(PilotSlot) != 0; }

void Light(const std::string& key, float x, float y, float z) {
  mf->LightEngine->SetLightPosition(mf->LightEngine->GetLight(key), x, y, z);
}

// Renders the carousel into the glow surface, builds the glow, then clears the frame, renders it
// again and lays the glow over it; the extra pass runs in both renders only when shadows are on.
void RenderCarousel() {
  const bool shadows = GameConfig.ShadowsOn() == 1;
  mf->GlowSurface->BeginSurface(0);
  MenuScene.Carousel->Render();
  if (shadows) mf->Scene->RenderExtraPass();
  mf->GlowSurface->EndSurface();
  mf->GlowEffect->UpdateGlow();
  mf->Engine->ClearFrame(0);
  MenuScene.Carousel->Render();
  if (shadows) mf->Scene->RenderExtraPass();
  mf->GlowEffect->DrawGlow();
}

void DrawQuads(std::int32_t t) {
  const double f = ShipInfoFade;
  const TVColour arrow = MenuColour(1, 1, 1, 0.9);
  DrawMenuQuad("okno2", 384, 605, 640, 733, MenuColour(1, 1, 1, f));
  DrawMenuQuad("ar_left", 350, 605, 414, 669, arrow);
  DrawMenuQuad("ar_right", 610, 665, 674, 729, arrow);
  // The ship picture s<t> shows at half the info's alpha; ship 0 draws none.
  if (t != 0) DrawMenuQuad("s" + std::to_string(t), 65, 650, 218, 714, MenuColour(1, 1, 1, 0.5 * f));
  DrawMenuQuad("ar_left", 350, 605, 414, 669, arrow);
  DrawMenuQuad("ar_right", 610, 665, 674, 729, arrow);
}

// Draws the info of the ship in front and sets the pilot's ship from the sector under the
// carousel angle (0 between sectors); inside a sector the info is fully visible.
void DrawTextsAndSelect() {
  // The info drawn here is for the ship set on the previous frame; this frame's angle is read
  // after it.
  std::int32_t t = CurrentShip();
  const TVColour info = MenuColour(1, 0.8, 0.8, ShipInfoFade);
  if (t >= 1 && t <= kShipTypes) {
    DrawMenuText(LanguageText(91) + " :  " + LanguageText(ShipText(t)), 90, 720, info, "Font22");
    DrawMenuText(ShipName(t, CampaignDone()), 412, 657, info, "Arial62");
  }
  // The pilot's ship follows the angle every frame, so turning changes the profile in memory even
  // without confirmation.
  t = ShipTypeAtAngle(CarouselAngle);
  PilotProfiles.Ship(PilotSlot) = t;
  if (t != 0) ShipInfoFade = 1;

  const double f = ShipInfoFade;
  DrawMenuText(LanguageText(24), 81, 668, MenuColour(1, 0.3, 0.3, 0.6 * f), "Font14");
  DrawMenuText(LanguageText(23), 81, 686, MenuColour(1, 0.3, 0.3, 0.6 * f), "Font14");
  DrawMenuText(LanguageText(24), 82, 669, MenuColour(0, 0, 0, 0.6 * f), "Font14");
  DrawMenuText(LanguageText(23), 82, 687, MenuColour(0, 0, 0, 0.6 * f), "Font14");
}

// CarouselTurn collects the turn still to be applied to the mesh; CarouselAngle is kept in [0,
// 360): 350 + 20 gives 10, and 5 - 10 gives -5, then 355.
void Turn(double degrees) {
  CarouselTurn += degrees;
  CarouselAngle = std::fmod(CarouselAngle + degrees, 360.0);
  if (CarouselAngle < 0) CarouselAngle += 360;
  // Adding 360 to a tiny negative value can round to exactly 360, which this folds back to 0.
  if (CarouselAngle >= 360) CarouselAngle -= 360;
}

template <class Object>
void SetModelLighting(Object& o) {
  // Lighting option 1 gets mode 4; any other gets mode 2 with flags 132.
  if (GameConfig.LightingOption() == 1) {
    o.SetLightingMode(4, -1, -1);
  } else {
    o.SetLightingMode(2, -1, -1);
    o.SetLightingFlags(132, 0, -1);
  }
}

// Frees the textures under the keys s0.dds .. s4.dds before the new ship type's skins reuse them.
void DeleteSkins() {
  for (int k = 0; k < kSkins; ++k)
    mf->TextureFactory->DeleteTexture(mf->Globals->GetTexture("s" + std::to_string(k) + ".dds"));
}

// The chosen ship becomes the pilot's: the pilot figure with its animation, the hangar ship
// with fresh skins and the ship picture are made anew; then the briefing. Nothing is saved.
void ConfirmShip(std::int32_t t) {
  // The skin resets to 0 because the new type's skins replace the old ones.
  const int k = PilotSlot;
  const std::string type = std::to_string(t);
  const int material = mf->Globals->GetMaterial("std");
  MenuScene.Carousel->Enable(0);
  PlaySoundEffect(SoundItem::Confirm);
  ScreenState = Screen::Briefing;
  Light("menulight", 200, 100, 10);
  Light("menulight2", 250, -100, -10);
  PilotProfiles.Skin(k) = 0;

  // The pilot figure is destroyed and made anew with the animation of ship type t; attaching it to
  // the backdrop makes it turn with the backdrop.
  MenuScene.PilotFigure->Destroy();
  MenuScene.PilotFigure = mf->Scene->CreateActor("Spawacz");
  ITVActor& figure = *MenuScene.PilotFigure;
  figure.LoadActor(rt::ProgramPath("models\\mainmenu\\Spawacz_anim" + type + ".tva"), -1, -1);
  SetModelLighting(figure);
  figure.SetShadowFlags(-1, -1, -1);
  figure.SetMaterial(material, -1);
  figure.Refresh();
  figure.SetFlagsA(-1, -1, 3);
  figure.AttachTo(kAttachToMesh, MenuScene.Background->GetHandle(), -1, -1, -1);
  figure.SetPosition(-180, -80, 400);
  figure.SetScale(0.25f, 0.25f, 0.25f);
  figure.RotateA(270, -1);
  // The animation speed is taken from the time of this one frame.
  figure.SetAnimationSpeed(static_cast<float>(0.002 * MenuFrameTime()));

  DeleteSkins();
  MenuScene.HangarShip->Destroy();
  // The hangar ship is rebuilt the same way, with its model and five skins from the ship type's
  // folder, starting on s0.dds.
  MenuScene.HangarShip = mf->Scene->CreateMesh("Menu_Statek3_TVM");
  ITVMesh& ship = *MenuScene.HangarShip;
  ship.LoadModel(rt::ProgramPath("models\\ship" + type + "\\fighter.tvm"), 0, -1);
  for (int s = 0; s < kSkins; ++s)
    mf->TextureFactory->LoadTexture(rt::ProgramPath("models\\ship" + type + "\\" + std::to_string(s) + ".dds"),
                                    "s" + std::to_string(s) + ".dds", -1, -1, ColourKeyDefault, -1);
  ship.SetTexture(mf->Globals->GetTexture("s0.dds"), -1);
  SetModelLighting(ship);
  ship.SetShadowFlags(-1, -1);
  ship.SetMaterial(material, -1);
  ship.Refresh();
  ship.SetFlagsA(-1, -1, 3);
  ship.AttachTo(kAttachToMesh, MenuScene.Background->GetHandle(), -1, -1, -1);
  ship.SetPosition(-190, -80, 370);
  ship.SetScale(0.5f, 0.5f, 0.5f);
  ship.RotateZ(270, -1);

  mf->TextureFactory->DeleteTexture(mf->Globals->GetTexture("shiplogo"));
  // Resolves against the current directory, not the program folder.
  mf->TextureFactory->LoadTexture(rt::CurrentPath("graphics\\ship" + type + ".dds"), "shiplogo", -1, -1,
                                  ColourKeyDefault, -1);
  FadeTransition(500);
}

}  // namespace

// Bounds are open, so an angle exactly on a bound, such as 49 or 19, is between sectors and gives
// 0.
int ShipTypeAtAngle(double angle) {
  if (angle > kBladeFrom || angle < kBladeTo) return kBlade;
  for (const TSector& s : kSectors)
    if (angle > s.from && angle < s.to) return s.ship;
  return 0;
}

// The leading spaces set each name's position at the fixed x of the info panel; ship 5's name
// shows only after the campaign is done.
std::string ShipName(int t, bool campaignDone) {
  switch (t) {
    case 1:
      return "             DELTA";
    case 2:
      return "          SPECTRE";
    case 3:
      return "             BLADE";
    case 4:
      return "              THOR";
    case 5:
      return campaignDone ? "               TRINITY" : "                ? ? ?";
    default:
      return {};
  }
}

void ShipSelectScreen() {
  // The carousel is enabled every frame; ConfirmShip disables it on leaving.
  MenuScene.Carousel->Enable(-1);
  RenderCarousel();

  const std::int32_t shown = CurrentShip();
  mf->Screen2D->Begin2D();
  DrawQuads(shown);
  mf->Screen2D->End2D();

  mf->Text2D->BeginText(-1);
  DrawTextsAndSelect();
  mf->Text2D->EndText();

  // The fade falls every frame, but DrawTextsAndSelect sets it back to 1 while the angle lies in a
  // sector.
  if (ShipInfoFade > 0) ShipInfoFade -= kInfoFadeRate * MenuFrameTime();
  if (ShipInfoFade < 0) ShipInfoFade = 0;

  mf->Engine->PresentFrame();

  UpdateLightPulse(SelectLightPulse, SelectLightDir);
  // The lights and camera are placed after presenting, so they take effect on the next frame's
  // render.
  Light("menulight", 0, 100, 0);
  Light("menulight2", 10, 200, 10);
  mf->Scene->SetCamera(0, 150, 0, 0, 0, 0);

  ReadMouseState();
  // While the button is held over an arrow the carousel turns by elapsed time: a 16 ms frame turns
  // 1.28 degrees, left positive, right negative.
  if (MouseBtn1 != 0) {
    const double d = kTurnRate * MenuFrameTime();
    if (IsHovered(kLeftArrow)) Turn(d);
    if (IsHovered(kRightArrow)) Turn(-d);
  }

  const std::int32_t t = CurrentShip();
  // Confirming needs a click on the info panel, a ship 1..5 in front, and for ship 5 a finished
  // campaign.
  if (IsClicked(kInfoPanel) && t >= 1 && t <= kShipTypes && (t != kTrinity || CampaignDone())) ConfirmShip(t);

  // The accumulated turn is applied to the mesh once and then cleared, so the next frame starts
  // from zero.
  MenuScene.Carousel->RotateY(static_cast<float>(CarouselTurn), -1);
  CarouselTurn = 0;
}
