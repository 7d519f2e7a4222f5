// The main menu run headless through the real game: the order of one menu frame, the 2D and
// text batches, hover and click on each item by scripted mouse, the captions, the backdrop
// picture, and what each item starts.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ITVMesh.h"
#include "MediaFixtures.h"
#include "MenuHarness.h"
#include "core/EngineCore.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMenuFrame.h"
#include "uProfiles.h"

namespace {

// Per item k = 1..7: hit box rows (x 61..289 for all), button top, label top, the screen it
// leads to and the fade's length.
struct ItemCase {
  int k;
  int y1, y2;
  double buttonY, labelY;
  int screen;
  float fadeMs;
};
constexpr std::array<ItemCase, 7> kItems{{
    {1, 220, 259, 210, 230, Screen::PilotSelect, 500},
    {2, 287, 332, 280, 300, Screen::Version, 500},
    {3, 363, 402, 350, 370, Screen::TopScore, 500},
    {4, 428, 470, 420, 440, Screen::Settings, 500},
    {5, 497, 541, 490, 510, Screen::Credits, 3500},
    {6, 567, 613, 560, 580, Screen::Help, 500},
    {7, 652, 699, 645, 668, Screen::Exit, 200},
}};

// Frames a blocking fade of `ms` presents at the test's fixed frame time.
int FadeFrames(float ms, float frameMs) { return static_cast<int>(std::ceil(ms / frameMs)); }

void GiveAPilot() {
  PilotProfiles.Used(3) = 1;
  PilotProfiles.SetName(3, "ACE");
}

}  // namespace

TEST_F(MenuTest, OneFrameRendersTheSceneThenTheItemsThenTheLabelsAndCaptions) {
  StartToMainMenu();
  MenuFrame(900, 100);
  const tvcore::Frame& frame = tvtest::LastFrame();

  // Glow pass, main pass, the 2D batch, the text batch, then the frame is shown.
  const std::vector<std::string> calls = frame.Calls();
  const std::vector<std::string> order = {"BeginSurface", "RenderScene", "EndSurface", "UpdateGlow", "ClearFrame",
                                          "RenderScene",  "DrawGlow",    "Begin2D",    "End2D",      "BeginText",
                                          "EndText",      "PresentFrame"};
  std::vector<std::string> seen;
  for (const std::string& c : calls)
    if (std::find(order.begin(), order.end(), c) != order.end()) seen.push_back(c);
  EXPECT_EQ(seen, order);

  // The 2D batch at rest (width 1024: no backdrop picture).
  const auto quads = Batch2D(frame);
  std::vector<std::string> keys;
  for (const auto& q : quads) keys.push_back(q.textureKey);
  const std::vector<std::string> expectedKeys = {"vs",      "skarvlogo", "skarvlogo", "p256x512",
                                                 "p256x64", "p256x64",   "p256x64",   "p256x64",
                                                 "p256x64", "p256x64",   "p256x64"};
  ASSERT_EQ(keys, expectedKeys);
  EXPECT_EQ(quads[0].x1, 5);
  EXPECT_EQ(quads[0].y2, 133);
  EXPECT_EQ(quads[0].colours[0], Colour(1, 1, 1, 0.1));
  // The dark copy of the logo: only its first corner is white.
  EXPECT_EQ(quads[1].x1, 357);
  EXPECT_EQ(quads[1].colours[0], Colour(1, 1, 1, 0.2));
  EXPECT_EQ(quads[1].colours[2], Colour(0, 0, 0, 0.2));
  // The pulsing copy follows MenuLightPulse as it was when drawn.
  EXPECT_EQ(quads[2].x1, 356);
  EXPECT_EQ(quads[3].x1, 10);
  EXPECT_EQ(quads[3].y2, 712);
  for (const ItemCase& item : kItems) {
    const auto& q = quads[static_cast<std::size_t>(3 + item.k)];
    EXPECT_EQ(q.x1, 50) << item.k;
    EXPECT_EQ(q.y1, item.buttonY) << item.k;
    EXPECT_EQ(q.x2, 306) << item.k;
    EXPECT_EQ(q.y2, item.buttonY + 64) << item.k;
  }

  // Texts: seven labels, seven shadows, then the caption's two copies.
  const auto texts = TextBatch(frame);
  ASSERT_EQ(texts.size(), 16u);
  for (const ItemCase& item : kItems) {
    const auto& label = texts[static_cast<std::size_t>(item.k - 1)];
    EXPECT_EQ(Text(label), "Text " + std::to_string(11 + item.k));
    EXPECT_EQ(label.fontKey, "Font22");
    EXPECT_EQ(label.x, 80);
    EXPECT_EQ(label.y, item.labelY);
    EXPECT_EQ(label.colour, Colour(0.9, 0.4, 0.4, 0.5));
    const auto& shadow = texts[static_cast<std::size_t>(item.k + 6)];
    EXPECT_EQ(Text(shadow), Text(label));
    EXPECT_EQ(shadow.x, 78);
    EXPECT_EQ(shadow.y, item.labelY + 2);
    EXPECT_EQ(shadow.colour, Colour(0, 0, 0, 0.8));
  }
  EXPECT_EQ(Text(texts[14]), "Text 78");
  EXPECT_EQ(Text(texts[15]), "Text 78");
}

TEST_F(MenuTest, TheExtraPassComesAfterTheGlowWhenShadowsAreOn) {
  TGameConfig config = gamefixture::DefaultConfig();
  config.ShadowsOn() = 1;
  WriteConfig(config);
  StartToMainMenu();
  MenuFrame(900, 100);
  const std::vector<std::string> calls = tvtest::LastFrame().Calls();
  const auto glow = std::find(calls.begin(), calls.end(), "DrawGlow");
  const auto extra = std::find(calls.begin(), calls.end(), "RenderExtraPass");
  const auto begin2d = std::find(calls.begin(), calls.end(), "Begin2D");
  ASSERT_NE(extra, calls.end());
  EXPECT_LT(glow, extra);
  EXPECT_LT(extra, begin2d);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "RenderExtraPass"), 1);
}

TEST_F(MenuTest, EachItemIsHoveredInsideItsInclusiveBoxAndNowhereElse) {
  StartToMainMenu();
  for (const ItemCase& item : kItems) {
    const int k = item.k;
    // Corners of the box are inside; one unit beyond each edge is outside.
    struct Probe {
      int x, y;
      bool inside;
    };
    const Probe probes[] = {{61, item.y1, true},  {289, item.y2, true},  {61, item.y2, true},
                            {289, item.y1, true}, {60, item.y1, false},  {290, item.y2, false},
                            {150, item.y1 - 1, false}, {150, item.y2 + 1, false}};
    for (const Probe& p : probes) {
      MenuItemHighlight.fill(0);
      MenuFrame(p.x, p.y);
      EXPECT_EQ(MenuItemHighlight[static_cast<std::size_t>(k)] == 0.5, p.inside)
          << "item " << k << " at (" << p.x << ", " << p.y << ")";
      EXPECT_EQ(ScreenState, Screen::MainMenu);
    }
  }
}

TEST_F(MenuTest, AHoveredItemShiftsItsButtonAndLabelAndFallsBackWithinHalfASecond) {
  StartToMainMenu();
  MenuFrame(150, 380);  // item 3
  MenuFrame(150, 380);  // drawn with h = 0.5
  const tvcore::Frame& frame = tvtest::LastFrame();
  const auto quads = Batch2D(frame);
  EXPECT_EQ(quads[6].x1, 54.5f);
  EXPECT_EQ(quads[6].x2, 310.5f);
  const auto texts = TextBatch(frame);
  EXPECT_EQ(texts[2].x, 100);
  EXPECT_EQ(texts[2].y, 368.5f);
  EXPECT_EQ(texts[2].colour, Colour(0.9, 0.9, 0.9, 1));
  EXPECT_EQ(texts[9].x, 83);
  EXPECT_EQ(texts[9].colour, Colour(0, 0, 0, 0.3));

  // Off the items: 0.001 per ms of frame time, 30 ms frames: at rest after 17 frames.
  MenuFrame(900, 100);
  EXPECT_NEAR(MenuItemHighlight[3], 0.47, 1e-9);
  for (int i = 0; i < 15; ++i) MenuFrame(900, 100);
  EXPECT_GT(MenuItemHighlight[3], 0);
  MenuFrame(900, 100);
  EXPECT_EQ(MenuItemHighlight[3], 0);
}

TEST_F(MenuTest, TheHoverSoundPlaysWhenThePointerMovesOntoAnotherItem) {
  StartToMainMenu();
  struct Step {
    int y;
    bool sound;
    const char* why;
  };
  const Step steps[] = {
      {380, true, "the very first hover of the run"},
      {380, false, "staying on item 3"},
      {520, true, "from item 3 onto item 5"},
      {275, false, "between items 1 and 2: no item"},
      {520, false, "back onto item 5, the last item hovered"},
      {230, true, "onto item 1"},
  };
  for (const Step& s : steps) {
    StopAllSounds();
    MenuFrame(150, s.y);
    EXPECT_EQ(PlayingSounds().count(SoundItem::Click) == 1, s.sound) << s.why;
  }
  EXPECT_EQ(LastHoveredItem, 1);
}

TEST_F(MenuTest, ClickingAnItemGoesToItsScreenWithItsSoundAndFade) {
  StartToMainMenu();
  GiveAPilot();  // the pilots item goes straight to the pilot screen
  for (const ItemCase& item : kItems) {
    SCOPED_TRACE("item " + std::to_string(item.k));
    ScreenState = Screen::MainMenu;  // back from the screen of the item before
    MenuFrame(900, 100);
    StopAllSounds();
    // The click at the box's bottom-right corner; the frame itself and the fade follow.
    const int frames = MenuFrame(289, item.y2, true);
    EXPECT_EQ(ScreenState, item.screen);
    EXPECT_EQ(frames, 1 + FadeFrames(item.fadeMs, kFrameMs));
    const std::set<int> sounds = PlayingSounds();
    EXPECT_TRUE(sounds.count(SoundItem::Confirm)) << "confirm click";
    EXPECT_EQ(sounds.count(SoundItem::Alarm) == 1, item.k == 7) << "the alarm after the exit item's fade";
  }
}

TEST_F(MenuTest, AButtonPressedOnEmptySpaceActsWhenDraggedOntoAnItem) {
  StartToMainMenu();
  MenuFrame(600, 300, true);
  MenuFrame(400, 380, true);
  EXPECT_EQ(ScreenState, Screen::MainMenu);
  MenuFrame(289, 380, true);  // the first frame inside item 3's box
  EXPECT_EQ(ScreenState, Screen::TopScore);
}

TEST_F(MenuTest, ThePilotsItemOpensTheNameEntryFirstWhenNoPilotExists) {
  StartToMainMenu();
  ASSERT_EQ(PilotProfiles.Used(1), 0);
  // The click, then the name entry's frames: "AB" typed, Enter.
  PointAt(150, 240, true);
  tvtest::QueueInput({tvtest::Button(1, false), tvtest::Key(DIK_A)});
  tvtest::QueueIdle(1);
  tvtest::QueueInput({tvtest::Key(DIK_A, false)});
  tvtest::QueueIdle(5);
  tvtest::QueueInput({tvtest::Key(DIK_B)});
  tvtest::QueueInput({tvtest::Key(DIK_B, false)});
  tvtest::QueueIdle(5);
  tvtest::QueueInput({tvtest::Key(DIK_RETURN)});
  tvtest::QueueInput({tvtest::Key(DIK_RETURN, false)});
  IdlePass();
  EXPECT_EQ(ScreenState, Screen::PilotSelect);
  EXPECT_EQ(PilotSlot, 1);
  EXPECT_EQ(PilotProfiles.Used(1), 1);
  EXPECT_EQ(PilotProfiles.Name(1).Str(), "AB");
  EXPECT_EQ(PilotProfiles.Ship(1), 1);
  EXPECT_EQ(MissionIndex, 0);
  // Saved to the profile file.
  std::ifstream f(Folder() + "graphics/i_spec7.dds", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 716u);
  EXPECT_EQ(bytes[0], 1);
}

TEST_F(MenuTest, TheHelpItemAlwaysOpensPageOne) {
  StartToMainMenu();
  HelpPageNo = 7;
  MenuFrame(150, 590, true);
  EXPECT_EQ(ScreenState, Screen::Help);
  EXPECT_EQ(HelpPageNo, 1);
  EXPECT_TRUE(HelpPageLoaded);
  EXPECT_EQ(HelpPage.Title.Str(), "Help title 1");
  EXPECT_NE(mf->Globals->GetTexture("help_tex"), 0);
}

TEST_F(MenuTest, TheCreditsItemSetsUpGlowMusicScrollLogosAndTheStrip) {
  for (const bool music : {true, false}) {
    SCOPED_TRACE(music ? "music on" : "music off");
    TearDown();
    SetUp();
    // Themes long enough to be still playing when the fade is over.
    fixtures::WriteWma(Folder() + "music/menutheme.wma", 20);
    fixtures::WriteWma(Folder() + "music/creditstheme.wma", 20);
    StartToMainMenu();
    MusicOn = music ? 1 : 0;
    mf->Music.Items(MusicItem::MenuTheme).Stop();
    mf->Music.Items(MusicItem::MenuTheme).Play();
    EXPECT_FALSE(MenuScene.CreditsLogo1->IsEnabled());
    EXPECT_EQ(mf->Globals->GetTexture("cr"), 0);
    MenuFrame(150, 520, true);
    EXPECT_EQ(ScreenState, Screen::Credits);
    EXPECT_EQ(CreditsScroll, 300 - 1024);
    EXPECT_TRUE(MenuScene.CreditsLogo1->IsEnabled());
    EXPECT_TRUE(MenuScene.CreditsLogo2->IsEnabled());
    EXPECT_NE(mf->Globals->GetTexture("cr"), 0);
    EXPECT_FLOAT_EQ(GlowColour.r, 0.4f);
    EXPECT_FLOAT_EQ(GlowColour.a, 0.5f);
    EXPECT_FLOAT_EQ(mf->GlowEffect->glowStrength, 2.0f);
    EXPECT_FLOAT_EQ(mf->GlowEffect->glowSpread, 3.0f);
    EXPECT_EQ(mf->Music.Items(MusicItem::MenuTheme).Playing(), !music) << "the menu theme stops only with music on";
    EXPECT_EQ(mf->Music.Items(MusicItem::CreditsTheme).Playing(), music) << "the credits theme";
  }
}

TEST_F(MenuTest, TheCaptionsFadeInAndOutOnceAndThenNothingIsDrawn) {
  StartToMainMenu();
  SetFrameTime(1000);
  // The first frame of the run draws caption 78 at rest, the bright copy at (380, 570), the
  // dark one at (781, 771), both transparent.
  MenuFrame(900, 100);
  auto texts = TextBatch(tvtest::LastFrame());
  ASSERT_EQ(texts.size(), 16u);
  EXPECT_EQ(texts[14].x, 380);
  EXPECT_EQ(texts[14].y, 570);
  EXPECT_EQ(texts[15].x, 781);
  EXPECT_EQ(texts[15].y, 771);
  EXPECT_EQ(texts[14].colour, Colour(0, 0, 0, 0));
  EXPECT_NEAR(IntroCaptionFade, 0.1, 1e-9);
  // Drawn with v = 0.1: the copies slide towards each other and the first one rises.
  MenuFrame(900, 100);
  texts = TextBatch(tvtest::LastFrame());
  EXPECT_FLOAT_EQ(texts[14].x, 400);
  EXPECT_FLOAT_EQ(texts[14].y, 580);
  EXPECT_FLOAT_EQ(texts[15].x, 761);
  EXPECT_FLOAT_EQ(texts[15].y, 761);
  EXPECT_EQ(texts[14].colour, Colour(0.1, 0.1, 0.1, 0.08));
  EXPECT_EQ(texts[15].colour, Colour(0.03, 0.03, 0.03, 0.05));

  // Record the phase and the caption drawn in every frame until the sequence ends.
  std::vector<int> phases = {IntroCaptionPhase};
  std::vector<std::string> captions;
  for (int i = 0; i < 400 && IntroCaptionPhase < 14; ++i) {
    MenuFrame(900, 100);
    if (phases.back() != IntroCaptionPhase) phases.push_back(IntroCaptionPhase);
    texts = TextBatch(tvtest::LastFrame());
    const std::string caption = texts.size() == 16 ? Text(texts[14]) : "";
    if (captions.empty() || captions.back() != caption) captions.push_back(caption);
  }
  const std::vector<int> expectedPhases = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  EXPECT_EQ(phases, expectedPhases);
  const std::vector<std::string> expectedCaptions = {"Text 78", "Text 79", "Text 80", "Text 81",
                                                     "Text 82", "Text 83", "Text 84"};
  EXPECT_EQ(captions, expectedCaptions);
  // After the seventh caption nothing more is drawn, also on later visits.
  MenuFrame(900, 100);
  EXPECT_EQ(TextBatch(tvtest::LastFrame()).size(), 14u);
  EXPECT_EQ(IntroCaptionPhase, 14);
}

TEST_F(MenuTest, APhaseThatEndsHandsOverToTheNextInTheSameFrame) {
  StartToMainMenu();
  SetFrameTime(3000);  // v moves by 0.3 per frame
  for (int i = 0; i < 3; ++i) MenuFrame(900, 100);
  EXPECT_EQ(IntroCaptionPhase, 0);
  EXPECT_NEAR(IntroCaptionFade, 0.9, 1e-9);
  // 1.2 > 1: v := 1, phase 1, which fades out by 0.3 in the same frame.
  MenuFrame(900, 100);
  EXPECT_EQ(IntroCaptionPhase, 1);
  EXPECT_NEAR(IntroCaptionFade, 0.7, 1e-9);
}

TEST_F(MenuTest, ThePhaseAlsoEndsWhenTheFadeLandsExactlyOnItsEnd) {
  StartToMainMenu();
  SetFrameTime(2500);  // v moves by exactly 0.25 per frame
  for (int i = 0; i < 4; ++i) MenuFrame(900, 100);
  EXPECT_EQ(IntroCaptionPhase, 1) << "v reached exactly 1";
  for (int i = 0; i < 4; ++i) MenuFrame(900, 100);
  EXPECT_EQ(IntroCaptionPhase, 2) << "v reached exactly 0";
}

TEST_F(MenuTest, TheBackdropPictureIsDrawnFirstOnlyWhenTheWidthIsNot1024) {
  struct Case {
    int width, height;
    bool drawn;
  };
  for (const Case c : {Case{1024, 768, false}, Case{800, 600, true}, Case{1280, 1024, true}}) {
    SCOPED_TRACE(c.width);
    TearDown();
    SetUp();
    TGameConfig config = gamefixture::DefaultConfig();
    config.SetWidth(c.width);
    config.SetHeight(c.height);
    WriteConfig(config);
    StartToMainMenu();
    // The menu scene loads "t" only above 1024; load it for the other widths so that the
    // quad shows in the record whenever it is drawn.
    EXPECT_EQ(mf->Globals->GetTexture("t") != 0, c.width > 1024);
    if (mf->Globals->GetTexture("t") == 0)
      mf->TextureFactory->LoadTexture(Folder() + "graphics/t1280.bmp", "t", -1, -1, 0xFFFF0000, -1);
    MenuFrame(900, 100);
    const auto quads = Batch2D(tvtest::LastFrame());
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads.front().textureKey == "t", c.drawn);
    EXPECT_EQ(std::count_if(quads.begin(), quads.end(), [](const auto& q) { return q.textureKey == "t"; }),
              c.drawn ? 1 : 0);
    if (c.drawn) {
      EXPECT_EQ(quads.front().x1, 0);
      EXPECT_EQ(quads.front().y1, 0);
      EXPECT_EQ(quads.front().x2, c.width);
      EXPECT_EQ(quads.front().y2, c.height);
      EXPECT_EQ(quads.front().colours[0], Colour(1, 1, 1, 1));
    }
  }
}

TEST_F(MenuTest, TheMenuLightPulsesAndTheBackdropTurns) {
  StartToMainMenu();
  const auto turnBefore = MenuScene.Background->GetRotation();
  // 30 ms frames: rising 0.075 a frame, past 0.99 after 14 frames, then falling 0.03 a frame.
  double previous = 0;
  int rising = 0;
  for (int i = 0; i < 14; ++i) {
    MenuFrame(900, 100);
    EXPECT_GT(MenuLightPulse, previous);
    previous = MenuLightPulse;
    ++rising;
  }
  EXPECT_EQ(MenuLightDir, 1);
  MenuFrame(900, 100);
  EXPECT_NEAR(MenuLightPulse, previous - 0.03, 1e-9);
  const auto turnAfter = MenuScene.Background->GetRotation();
  EXPECT_NE(turnBefore.x + turnBefore.y + turnBefore.z, turnAfter.x + turnAfter.y + turnAfter.z);
}
