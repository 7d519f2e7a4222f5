// The ship selection run headless through the real game: the carousel drawn alone, the
// sectors at their open bounds, the info fade, ship 5 locked without a finished campaign,
// the arrows and the panel box, and the confirmation's loads without a profile save.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ITVActor.h"
#include "ITVMesh.h"
#include "MenuHarness.h"
#include "core/EngineCore.h"
#include "core/World3D.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMenu.h"
#include "uProfiles.h"
#include "uScreens.h"
#include "uSoundItems.h"
#include "uSelectShip.h"

namespace {

class ShipSelectTest : public MenuTest {
protected:
  // A pilot in slot 4 (ship type 1), from the main menu through the pilot screen and the
  // briefing into the ship selection; the pointer then rests off every box.
  void EnterShipSelect(bool campaignDone = false) {
    GivePilot(4, "ACE");
    PilotProfiles.Ship(4) = 1;
    PilotProfiles.Skin(4) = 2;
    PilotProfiles.CampaignDone(4) = campaignDone ? 1 : 0;
    StoreProfiles();
    StartToMainMenu();
    MenuFrame(150, 240, true);
    MenuFrame(0, 0);
    MenuFrame(400, 550, true);  // row 4
    MenuFrame(780, 670, true);  // continue
    ASSERT_EQ(ScreenState, Screen::Briefing);
    MenuFrame(0, 0);
    MenuFrame(500, 610, true);
    ASSERT_EQ(ScreenState, Screen::ShipSelect);
    MenuFrame(0, 0);
  }

  // Turns the carousel to `angle` as the arrows would have, and runs one frame there.
  void AtAngle(double angle, int x = 0, int y = 0, bool button = false) {
    CarouselTurn += angle - CarouselAngle;
    CarouselAngle = angle;
    MenuFrame(x, y, button);
  }
};

}  // namespace

TEST_F(ShipSelectTest, TheFirstFramesShowTheCarouselAloneWithTheShipInFront) {
  EnterShipSelect();
  MenuFrame(0, 0);
  const tvcore::Frame& frame = tvtest::LastFrame();
  EXPECT_EQ(PilotProfiles.Ship(4), 3) << "angle 0 after the menu scene was built";
  EXPECT_TRUE(MenuScene.Carousel->IsEnabled());
  const std::vector<std::string> calls = frame.Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "RenderScene"), 0) << "no other object of the menu scene";
  std::vector<std::string> drawn;
  for (const auto& cmd : frame.All<tvcore::SceneCmd>())
    if (const auto* step = std::get_if<tvcore::DrawObjectStep>(&cmd.Step)) drawn.push_back(step->Key);
  EXPECT_EQ(drawn, (std::vector<std::string>{"Sel_Tlo_TVM", "Sel_Tlo_TVM"})) << "in the glow pass and the main pass";

  std::vector<std::string> keys;
  for (const auto& q : Batch2D(frame)) keys.push_back(q.textureKey);
  EXPECT_EQ(keys, (std::vector<std::string>{"okno2", "ar_left", "ar_right", "s3", "ar_left", "ar_right"}));
  // Drawn with the fade of the frame before: set to 1 inside the sector, then 0.002 x 30 less.
  EXPECT_EQ(Batch2D(frame)[3].colours[0], Colour(1, 1, 1, 0.5 * 0.94));
  const auto texts = TextBatch(frame);
  ASSERT_EQ(texts.size(), 2u + 4u);
  EXPECT_EQ(Text(texts[0]), "Text 91 :  Text 88");
  EXPECT_EQ(texts[0].x, 90);
  EXPECT_EQ(Text(texts[1]), "             BLADE");
  EXPECT_EQ(texts[1].fontKey, "Arial62");
  EXPECT_EQ(Text(texts[2]), "Text 24");
  EXPECT_EQ(texts[2].colour, Colour(1, 0.3, 0.3, 0.6));
  EXPECT_EQ(texts[5].x, 82);
  EXPECT_EQ(texts[5].y, 687);

  // Lights and camera of this screen.
  const tvcore::World3D& world = tvcore::WorldOf(tvcore::Current());
  EXPECT_EQ(world.Eye, glm::vec3(0, 150, 0));
  EXPECT_EQ(world.Look, glm::vec3(0, 0, 0));
  const tvcore::Light* red = tvcore::Current().lights.Get(mf->LightEngine->GetLight("menulight"));
  ASSERT_NE(red, nullptr);
  EXPECT_FLOAT_EQ(red->position.x, 0);
  EXPECT_FLOAT_EQ(red->position.y, 100);
}

TEST_F(ShipSelectTest, SectorsHaveOpenBoundsAndChooseTheShipAtOnce) {
  EnterShipSelect();
  struct Case {
    double angle;
    int ship;
  };
  const Case cases[] = {{0, 3},     {18.9, 3}, {19, 0},   {48.9, 0},  {49, 0},   {49.1, 1},  {86.9, 1},
                        {87, 0},    {115, 0},  {115.1, 5}, {153.9, 5}, {154, 0},  {193, 0},   {193.1, 4},
                        {230.9, 4}, {231, 0},  {261, 0},  {261.1, 2}, {294.9, 2}, {295, 0},   {338, 0},
                        {338.1, 3}, {359.9, 3}};
  for (const Case& c : cases) {
    AtAngle(c.angle);
    EXPECT_EQ(PilotProfiles.Ship(4), c.ship) << c.angle;
    EXPECT_EQ(ShipTypeAtAngle(c.angle), c.ship) << c.angle;
  }
}

TEST_F(ShipSelectTest, BetweenSectorsTheInfoFadesAndThePanelDoesNothing) {
  EnterShipSelect();
  // Inside a sector the fade is 1 after the selection and 0.94 after the frame's fade step.
  EXPECT_NEAR(ShipInfoFade, 0.94, 1e-9);
  AtAngle(100);
  EXPECT_EQ(PilotProfiles.Ship(4), 0);
  EXPECT_NEAR(ShipInfoFade, 0.88, 1e-9) << "0.002 per ms outside the sectors";
  MenuFrame(0, 0);
  const auto quads = Batch2D(tvtest::LastFrame());
  EXPECT_EQ(quads.size(), 5u) << "no ship picture for ship 0";
  EXPECT_EQ(TextBatch(tvtest::LastFrame()).size(), 4u) << "no name and no description";
  for (int i = 0; i < 13; ++i) MenuFrame(0, 0);
  EXPECT_GT(ShipInfoFade, 0);
  MenuFrame(0, 0);
  EXPECT_EQ(ShipInfoFade, 0) << "gone within 500 ms of leaving the sector";
  MenuFrame(512, 700, true);
  MenuFrame(512, 700);
  EXPECT_EQ(ScreenState, Screen::ShipSelect);
}

TEST_F(ShipSelectTest, ShipFiveNeedsAFinishedCampaign) {
  for (const bool done : {false, true}) {
    SCOPED_TRACE(done ? "campaign done" : "no campaign done");
    TearDown();
    SetUp();
    EnterShipSelect(done);
    AtAngle(130);
    MenuFrame(0, 0);
    const auto texts = TextBatch(tvtest::LastFrame());
    EXPECT_EQ(Text(texts[0]), "Text 91 :  Text 90");
    EXPECT_EQ(Text(texts[1]), done ? "               TRINITY" : "                ? ? ?");
    EXPECT_EQ(Batch2D(tvtest::LastFrame())[3].textureKey, "s5");
    MenuFrame(512, 700, true);
    EXPECT_EQ(ScreenState, done ? Screen::Briefing : Screen::ShipSelect);
    EXPECT_EQ(PilotProfiles.Ship(4), 5);
  }
}

TEST_F(ShipSelectTest, ArrowsTurnTheCarouselAndOnlyThePanelConfirms) {
  EnterShipSelect();
  // Held on an arrow the carousel turns by the same amount as the angle, both ways.
  AtAngle(70);
  const double start = CarouselAngle;
  for (int i = 0; i < 5; ++i) MenuFrame(380, 640, true);
  const double left = CarouselAngle - start;
  EXPECT_NE(left, 0);
  for (int i = 0; i < 5; ++i) MenuFrame(640, 700, true);
  EXPECT_NEAR(CarouselAngle, start, 1e-9);
  EXPECT_EQ(CarouselTurn, 0) << "applied to the model at the end of each frame";
  EXPECT_EQ(ScreenState, Screen::ShipSelect) << "an arrow never confirms";
  // The angle stays in 0 <= angle < 360 across 0.
  AtAngle(1);
  for (int i = 0; i < 10; ++i) MenuFrame(left > 0 ? 640 : 380, left > 0 ? 700 : 640, true);
  EXPECT_GE(CarouselAngle, 300);
  EXPECT_LT(CarouselAngle, 360);

  // The panel box x 433..591, y 606..732, at its edges, with ship 1 in front.
  struct Probe {
    int x, y;
    bool confirms;
  };
  for (const Probe p : {Probe{433, 606, true}, Probe{591, 732, true}, Probe{432, 700, false},
                        Probe{592, 700, false}, Probe{500, 605, false}, Probe{500, 733, false}}) {
    ScreenState = Screen::ShipSelect;
    MenuScene.Carousel->Enable(-1);
    AtAngle(70);
    AtAngle(70, p.x, p.y, true);
    EXPECT_EQ(ScreenState, p.confirms ? Screen::Briefing : Screen::ShipSelect) << "(" << p.x << ", " << p.y << ")";
    MenuFrame(0, 0);
  }
}

TEST_F(ShipSelectTest, ConfirmingRebuildsTheHangarForTheChosenShipWithoutSaving) {
  EnterShipSelect();
  ProfileSaveCounter saves(Folder());
  StopAllSounds();
  AtAngle(280);  // ship 2
  AtAngle(280, 512, 700, true);
  EXPECT_EQ(ScreenState, Screen::Briefing);
  EXPECT_EQ(PilotProfiles.Ship(4), 2);
  EXPECT_EQ(PilotProfiles.Skin(4), 0);
  EXPECT_FALSE(MenuScene.Carousel->IsEnabled());
  EXPECT_TRUE(PlayingSounds().count(SoundItem::Confirm));
  const TMenuScene& s = MenuScene;
  EXPECT_NE(s.PilotFigure->Object()->Model->File.find("Spawacz_anim2.tva"), std::string::npos);
  EXPECT_EQ(s.PilotFigure->Object()->Parent, s.Background->GetHandle());
  EXPECT_EQ(s.PilotFigure->GetPosition().x, -180);
  EXPECT_NE(s.HangarShip->Object()->Model->File.find("ship2/fighter.tvm"), std::string::npos);
  EXPECT_EQ(s.HangarShip->Object()->Texture, mf->Globals->GetTexture("s0.dds"));
  EXPECT_EQ(s.HangarShip->GetPosition().z, 370);
  EXPECT_NE(TextureFile("s3.dds").find("ship2/3.dds"), std::string::npos);
  EXPECT_NE(TextureFile("shiplogo").find("graphics/ship2.dds"), std::string::npos);
  // Exactly one figure and one hangar ship in the scene.
  int figures = 0, hangarShips = 0;
  for (const auto& [index, o] : tvcore::WorldOf(tvcore::Current()).Objects()) {
    if (o->Key == "Spawacz") ++figures;
    if (o->Key == "Menu_Statek3_TVM") ++hangarShips;
  }
  EXPECT_EQ(figures, 1);
  EXPECT_EQ(hangarShips, 1);
  const tvcore::Light* red = tvcore::Current().lights.Get(mf->LightEngine->GetLight("menulight"));
  EXPECT_FLOAT_EQ(red->position.x, 200);
  EXPECT_FLOAT_EQ(red->position.z, 10);
  EXPECT_EQ(saves.Count(), 0);
}
