// The menu scene as BuildMenuScene leaves it: its objects with their keys, placement, looks
// and animation, the lights, camera, pointer and cursor; and the scene built again after the
// teardown of a mission's leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "ITVActor.h"
#include "ITVMesh.h"
#include "MediaFixtures.h"
#include "MenuHarness.h"
#include "Random.h"
#include "core/EngineCore.h"
#include "core/World3D.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMenu.h"
#include "uProfiles.h"

namespace {

// Works on a copy and lowercases each character; the cast to unsigned char keeps std::tolower
// defined for bytes above 127.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A case-insensitive suffix test. The size check comes first so substr never starts past the end;
// for example, "Media/MAINMENU.TVM" ends with "mainmenu.tvm" because both 12-character tails
// lowercase to the same text.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && Lower(s.substr(s.size() - tail.size())) == Lower(tail);
}

// Returns the argument list the scene object recorded under a call name, or an empty vector when
// no such call was recorded. An empty result therefore reads as "never called" in the lighting
// checks.
std::vector<float> Kept(const std::shared_ptr<tvcore::SceneObject>& o, const std::string& name) {
  auto it = o->Kept.find(name);
  return it == o->Kept.end() ? std::vector<float>{} : it->second;
}

// Checks each axis on its own and tags every failure with the label, so a failing line names the
// object and the axis.
void ExpectAt(const TVVector& v, float x, float y, float z, const char* what) {
  EXPECT_FLOAT_EQ(v.x, x) << what;
  EXPECT_FLOAT_EQ(v.y, y) << what;
  EXPECT_FLOAT_EQ(v.z, z) << what;
}

// Resolves the key to a light index through the light engine, then fetches the light from the
// current core. It throws rather than returning null, so a missing light fails the test instead of
// dereferencing nothing.
const tvcore::Light& LightOf(const std::string& key) {
  const tvcore::Light* l = tvcore::Current().lights.Get(mf->LightEngine->GetLight(key));
  if (!l) throw std::runtime_error("no light " + key);
  return *l;
}

// The scene teardown of a mission's leave: objects, particle systems and lights go; the
// engine and its textures stay.
void ClearSceneAsAMissionLeaves() {
  mf->Scene->ClearSceneA();
  mf->Scene->ClearSceneB();
  mf->Scene->ClearSceneD();
  mf->Scene->ClearSceneC();
  // Lights are removed along with the objects, so every rebuild has to create "menulight" and
  // "menulight2" anew; the rebuild test checks that.
  mf->LightEngine->DeleteAllLights();
}

// Mission music long enough to be still playing when the test looks.
void LoadLongMissionMusic(const std::string& folder) {
  fixtures::WriteWma(folder + "music/mission.wma", 20);
  // Music item 1 is the slot the rebuild tests play and then check, so the long file must be
  // loaded there.
  mf->Music.Items(1).LoadFromFile(folder + "music/mission.wma");
}

// Adds nothing of its own; start-up, frames and the media folder all come from MenuTest.
class MenuSceneTest : public MenuTest {};

}  // namespace

TEST_F(MenuSceneTest, TheSceneHoldsItsObjectsUnderTheirKeysWithTheirPlacement) {
  StartToMainMenu();
  const TMenuScene& s = MenuScene;
  // ASSERT rather than EXPECT, because the lines below dereference every one of these pointers.
  ASSERT_TRUE(s.PilotFigure && s.Background && s.Carousel && s.Stars && s.CreditsLogo1 && s.CreditsLogo2 &&
              s.MenuShip1 && s.MenuShip2 && s.HangarShip);
  EXPECT_FALSE(s.Spare1 || s.Spare2 || s.Spare3);

  EXPECT_EQ(s.PilotFigure->GetName(), "Spawacz");
  EXPECT_EQ(s.Background->GetName(), "Menu_Tlo_TVM");
  EXPECT_EQ(s.Carousel->GetName(), "Sel_Tlo_TVM");
  EXPECT_EQ(s.Stars->GetName(), "Menu_Tlo_Stars");
  EXPECT_EQ(s.CreditsLogo1->GetName(), "Credits_Logo");
  EXPECT_EQ(s.CreditsLogo2->GetName(), "Credits_Logo");
  EXPECT_EQ(s.MenuShip1->GetName(), "Menu_Statek1_TVM");
  EXPECT_EQ(s.MenuShip2->GetName(), "Menu_Statek2_TVM");
  EXPECT_EQ(s.HangarShip->GetName(), "Menu_Statek3_TVM");

  // The figure and the three ships are fastened to the background; the rest stands alone.
  const int background = s.Background->GetHandle();
  // Parent holds the handle of the object a model is fastened to; 0, as checked in the loop below,
  // means no parent.
  EXPECT_EQ(s.PilotFigure->Object()->Parent, background);
  EXPECT_EQ(s.MenuShip1->Object()->Parent, background);
  EXPECT_EQ(s.MenuShip2->Object()->Parent, background);
  EXPECT_EQ(s.HangarShip->Object()->Parent, background);
  // Loops over the addresses of the members so that each failure can print the model's name.
  for (const auto* m : {&s.Background, &s.Carousel, &s.Stars, &s.CreditsLogo1, &s.CreditsLogo2})
    EXPECT_EQ((*m)->Object()->Parent, 0) << (*m)->GetName();

  ExpectAt(s.Background->GetPosition(), 0, 0, 0, "background");
  ExpectAt(s.Background->GetScale(), 0.9f, 0.9f, 0.9f, "background scale");
  ExpectAt(s.PilotFigure->GetPosition(), -190, -105, 370, "figure");
  ExpectAt(s.PilotFigure->GetScale(), 0.25f, 0.25f, 0.25f, "figure scale");
  ExpectAt(s.MenuShip1->GetPosition(), 750, 30, 300, "menu ship 1");
  ExpectAt(s.MenuShip2->GetPosition(), 750, 30, -170, "menu ship 2");
  ExpectAt(s.MenuShip1->GetScale(), 0.5f, 0.5f, 0.5f, "menu ship scale");
  ExpectAt(s.HangarShip->GetPosition(), -180, -80, 400, "hangar ship");
  ExpectAt(s.HangarShip->GetScale(), 0.5f, 0.5f, 0.5f, "hangar ship scale");
  ExpectAt(s.Carousel->GetPosition(), 0, 40, 0, "carousel");
  ExpectAt(s.Carousel->GetScale(), 0.06f, 0.06f, 0.06f, "carousel scale");
  ExpectAt(s.Stars->GetPosition(), 0, 0, 0, "stars");

  // Shown and hidden.
  for (const auto* m : {&s.Background, &s.Stars, &s.MenuShip1, &s.MenuShip2, &s.HangarShip})
    EXPECT_TRUE((*m)->IsEnabled()) << (*m)->GetName();
  EXPECT_TRUE(s.PilotFigure->IsEnabled());
  EXPECT_FALSE(s.Carousel->IsEnabled());
  EXPECT_FALSE(s.CreditsLogo1->IsEnabled());
  EXPECT_FALSE(s.CreditsLogo2->IsEnabled());
  // A fresh build leaves the carousel unturned, with both its angle and its turn at 0.
  EXPECT_EQ(CarouselAngle, 0);
  EXPECT_EQ(CarouselTurn, 0);

  // Models and pictures: the fresh profile's ship type 3 (LoadProfiles turns 0 into 3) and
  // skin 0; spheres of 5000, 200 and 160.
  EXPECT_EQ(PilotProfiles.Ship(1), 3);
  // Models are matched by file-name suffix, case-insensitively, so the media folder in front of
  // the path does not matter.
  EXPECT_TRUE(EndsWith(s.Background->Object()->Model->File, "mainmenu.tvm"));
  EXPECT_TRUE(EndsWith(s.PilotFigure->Object()->Model->File, "Spawacz_anim3.tva"));
  EXPECT_TRUE(EndsWith(s.HangarShip->Object()->Model->File, "ship3/fighter.tvm"));
  EXPECT_TRUE(EndsWith(s.Carousel->Object()->Model->File, "selection/selection.tvm"));
  // The hangar ship wears texture "s0.dds" because the fresh profile has skin 0; the rebuild test
  // expects "s3.dds" for skin 3.
  EXPECT_EQ(s.HangarShip->Object()->Texture, mf->Globals->GetTexture("s0.dds"));
  EXPECT_EQ(s.Stars->Object()->Texture, mf->Globals->GetTexture("night"));
  EXPECT_EQ(s.CreditsLogo1->Object()->Texture, mf->Globals->GetTexture("crlogo"));
  EXPECT_EQ(s.CreditsLogo2->Object()->Texture, mf->Globals->GetTexture("crlogo2"));
  for (const char* key : {"okno2", "s0.dds", "s1.dds", "s2.dds", "s3.dds", "s4.dds", "kursor"})
    EXPECT_NE(mf->Globals->GetTexture(key), 0) << key;
  EXPECT_EQ(mf->Globals->GetTexture("t"), 0) << "only above 1024";

  // The figure's animation plays at 0.7 and advances with the frames.
  EXPECT_FLOAT_EQ(s.PilotFigure->Object()->Clock.Speed, 0.7f);
  EXPECT_GT(s.PilotFigure->GetAnimationCount(), 0);
  // The clock is sampled before two frames with the pointer at (900, 100); after them it must have
  // moved on.
  const float seconds = s.PilotFigure->Object()->Clock.Seconds;
  MenuFrame(900, 100);
  MenuFrame(900, 100);
  EXPECT_GT(s.PilotFigure->Object()->Clock.Seconds, seconds);

  // Lights, camera, pointer and cursor.
  const tvcore::Light& red = LightOf("menulight");
  ExpectAt(red.position, 250, -100, -10, "menulight");
  EXPECT_FLOAT_EQ(red.range, 3000);
  EXPECT_FLOAT_EQ(red.g, 0);
  EXPECT_EQ(red.flagsB[0], -1);
  EXPECT_EQ(red.flags[0], 0) << "shadows off";
  const tvcore::Light& blue = LightOf("menulight2");
  ExpectAt(blue.position, 200, 100, 10, "menulight2");
  EXPECT_FLOAT_EQ(blue.r, 0.6f);
  EXPECT_FLOAT_EQ(blue.b, 0.7f);
  const tvcore::World3D& world = tvcore::WorldOf(tvcore::Current());
  // After the build the camera sits at height 150 and looks towards (20, 0, 0).
  EXPECT_EQ(world.Eye, glm::vec3(0, 150, 0));
  EXPECT_EQ(world.Look, glm::vec3(20, 0, 0));
  EXPECT_TRUE(tvcore::Current().cursor.shown);
  EXPECT_EQ(tvcore::Current().cursor.texture, mf->Globals->GetTexture("kursor"));
  EXPECT_EQ(tvcore::Current().cursor.width, 32);
}

TEST_F(MenuSceneTest, LightingAndShadowOptionsSetTheModelsAndTheRedLight) {
  struct Case {
    int lighting, shadows;
  };
  // Two cases, each of which turns on exactly one of the two options.
  for (const Case c : {Case{1, 0}, Case{0, 1}}) {
    SCOPED_TRACE("lighting " + std::to_string(c.lighting) + " shadows " + std::to_string(c.shadows));
    // TearDown then SetUp give each case a fresh game, so the config written next is the one read
    // at start.
    TearDown();
    SetUp();
    TGameConfig config = gamefixture::DefaultConfig();
    config.LightingOption() = static_cast<std::uint8_t>(c.lighting);
    config.ShadowsOn() = static_cast<std::uint8_t>(c.shadows);
    WriteConfig(config);
    StartToMainMenu();
    const TMenuScene& s = MenuScene;
    // Lighting option 1 expects mode 4, and anything else expects 2; for case {0, 1}, mode is 2.
    const float mode = c.lighting == 1 ? 4 : 2;
    for (const auto* m : {&s.Background, &s.MenuShip1, &s.MenuShip2, &s.HangarShip}) {
      const auto o = (*m)->Object();
      EXPECT_EQ(Kept(o, "SetLightingMode"), (std::vector<float>{mode, -1, -1})) << o->Key;
      // With lighting 1 no SetLightingFlags call may have been made at all (empty), while lighting
      // 0 expects {132, 0, -1}.
      const std::vector<float> flags = c.lighting == 1 ? std::vector<float>{} : std::vector<float>{132, 0, -1};
      EXPECT_EQ(Kept(o, "SetLightingFlags"), flags) << o->Key;
      EXPECT_TRUE(o->CastShadow && o->ReceiveShadow) << "whatever the shadow option: " << o->Key;
      EXPECT_EQ(Kept(o, "SetFlagsA"), (std::vector<float>{-1, -1, 3})) << o->Key;
    }
    EXPECT_EQ(Kept(s.PilotFigure->Object(), "SetLightingMode"), (std::vector<float>{mode, -1, -1}));
    const auto carousel = s.Carousel->Object();
    // The carousel's last two lighting arguments follow the lighting option: -1 for option 1 and 1
    // otherwise.
    const float carouselValue = c.lighting == 1 ? -1 : 1;
    EXPECT_EQ(Kept(carousel, "SetLightingMode"), (std::vector<float>{mode, carouselValue, carouselValue}));
    // Among the models, only the carousel's shadow casting follows the shadow option.
    EXPECT_EQ(carousel->CastShadow, c.shadows == 1);
    EXPECT_EQ(Kept(carousel, "SetFlagsA"), (std::vector<float>{-1, -1, 1}));
    for (const auto* m : {&s.Stars, &s.CreditsLogo1, &s.CreditsLogo2}) {
      EXPECT_EQ(Kept((*m)->Object(), "SetLightingMode"), (std::vector<float>{1, 1, 1}));
      EXPECT_TRUE(Kept((*m)->Object(), "SetLightingFlags").empty());
    }
    // The red light's flags 0 and 2 are -1 with shadows on and 0 with shadows off; the blue
    // light's flag 0 stays 0 in both cases.
    const int f = c.shadows == 1 ? -1 : 0;
    EXPECT_EQ(LightOf("menulight").flags[0], f);
    EXPECT_EQ(LightOf("menulight").flags[2], f);
    EXPECT_EQ(LightOf("menulight2").flags[0], 0);
  }
}

TEST_F(MenuSceneTest, BuildingAgainReplacesEveryObjectForThePilotsShipAndSkin) {
  StartToMainMenu();
  // Copies the scene struct by value, so the old shared pointers stay alive and can be compared
  // after the rebuild.
  const TMenuScene first = MenuScene;

  // A mission is left: the scene is emptied, the pilot now flies ship type 2 with skin 3.
  PilotProfiles.Ship(1) = 2;
  PilotProfiles.Skin(1) = 3;
  // Music and sound are switched on so that BuildMenuScene is what stops the playing items; the
  // last test shows they keep playing when both are off.
  MusicOn = SoundOn = 1;
  LoadLongMissionMusic(Folder());
  mf->Music.Items(1).Play();
  mf->Sound.Items(2).Play();
  // The carousel is shown and turned to 40 so that the rebuild has something to reset.
  MenuScene.Carousel->Enable(-1);
  CarouselAngle = 40;
  ClearSceneAsAMissionLeaves();
  BuildMenuScene();

  const TMenuScene& s = MenuScene;
  for (const auto& [now, before] : {std::pair{s.Background, first.Background}, {s.Stars, first.Stars},
                                    {s.MenuShip1, first.MenuShip1}, {s.HangarShip, first.HangarShip},
                                    {s.Carousel, first.Carousel}, {s.CreditsLogo1, first.CreditsLogo1}}) {
    EXPECT_NE(now, before);
    EXPECT_NE(now->GetHandle(), before->GetHandle());
    // The old object must be gone from the world, not merely replaced in MenuScene.
    EXPECT_FALSE(before->Object()->Attached()) << "the old object left the scene";
  }
  EXPECT_NE(s.PilotFigure, first.PilotFigure);
  // The figure's animation file and the hangar model follow ship type 2, and the hangar texture
  // "s3.dds" follows skin 3.
  EXPECT_TRUE(EndsWith(s.PilotFigure->Object()->Model->File, "Spawacz_anim2.tva"));
  EXPECT_TRUE(EndsWith(s.HangarShip->Object()->Model->File, "ship2/fighter.tvm"));
  EXPECT_EQ(s.HangarShip->Object()->Texture, mf->Globals->GetTexture("s3.dds"));
  EXPECT_FALSE(s.Carousel->IsEnabled());
  EXPECT_EQ(CarouselAngle, 0);
  EXPECT_EQ(s.PilotFigure->Object()->Parent, s.Background->GetHandle());
  ExpectAt(s.PilotFigure->GetPosition(), -190, -105, 370, "figure");
  EXPECT_FLOAT_EQ(s.PilotFigure->Object()->Clock.Speed, 0.7f);
  EXPECT_NE(mf->LightEngine->GetLight("menulight"), 0);
  EXPECT_FALSE(mf->Music.Items(1).Playing()) << "the mission music stops";
  EXPECT_FALSE(mf->Sound.Items(2).Playing()) << "the loading jingle stops";

  // Exactly one set of menu objects is in the scene.
  int menuShips = 0;
  // Counting world objects by key catches a rebuild that adds a second set next to leftovers from
  // the first.
  for (const auto& [index, o] : tvcore::WorldOf(tvcore::Current()).Objects())
    if (o->Key == "Menu_Statek1_TVM") ++menuShips;
  EXPECT_EQ(menuShips, 1);
}

TEST_F(MenuSceneTest, TheTwoMenuShipsDrawTheirTypesIndependently) {
  StartToMainMenu();
  std::set<std::string> seen1, seen2;
  bool same = false;
  // Forty full rebuilds, each of which draws a type for both menu ships.
  for (int i = 0; i < 40; ++i) {
    ClearSceneAsAMissionLeaves();
    BuildMenuScene();
    const std::string a = MenuScene.MenuShip1->Object()->Model->File;
    const std::string b = MenuScene.MenuShip2->Object()->Model->File;
    seen1.insert(a);
    seen2.insert(b);
    same = same || a == b;
  }
  // Five distinct model files per ship mean every type from 1 to 5 was drawn at least once.
  EXPECT_EQ(seen1.size(), 5u) << "types 1 to 5";
  EXPECT_EQ(seen2.size(), 5u);
  // At least one build showed both ships with the same type, so neither ship's draw rules out the
  // other's type.
  EXPECT_TRUE(same) << "both may show the same type";
}

TEST_F(MenuSceneTest, WithMusicAndSoundOffNothingIsStopped) {
  StartToMainMenu();
  // With both options off, the rebuild must leave the playing music and sound alone.
  MusicOn = SoundOn = 0;
  LoadLongMissionMusic(Folder());
  mf->Music.Items(1).Play();
  mf->Sound.Items(0).Play();
  ClearSceneAsAMissionLeaves();
  BuildMenuScene();
  EXPECT_TRUE(mf->Music.Items(1).Playing());
  EXPECT_TRUE(mf->Sound.Items(0).Playing());
}
