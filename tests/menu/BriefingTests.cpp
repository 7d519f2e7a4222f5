// The briefing run headless through the real game: its layout, the line-by-line reveal with
// injected frame times and its survival across the shop and the ship selection, the buttons
// at their exact edges, and the start button's saving steps before the mission start.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ITVMesh.h"
#include "MenuHarness.h"
#include "core/EngineCore.h"
#include "uMissionBegin.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMenuBriefing.h"
#include "uProfiles.h"
#include "uScreens.h"
#include "uSoundItems.h"

namespace {

// What the mission start saw when the briefing called it.
struct MissionStartCall {
  int calls = 0;
  std::vector<std::uint8_t> storedProfiles;
  std::set<int> sounds;
};
MissionStartCall gStart;
std::vector<std::uint8_t> (*gReadStored)() = nullptr;
std::set<int> (*gReadSounds)() = nullptr;

class BriefingTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    gStart = {};
    self_ = this;
    gReadStored = [] { return self_->StoredProfiles(); };
    gReadSounds = [] { return self_->PlayingSounds(); };
  }
  void TearDown() override {
    gReadStored = nullptr;
    gReadSounds = nullptr;
    MenuTest::TearDown();
  }

  // A pilot in slot 1 on mission 2 (index 1) with weapon 2 and upgrade items 0 and 6, taken
  // from the main menu through the pilot screen's continue into the briefing.
  void EnterBriefing() {
    GivePilot(1, "ACE");
    PilotProfiles.MissionStore(1) = 1;
    PilotProfiles.Weapon(1) = weapon_;
    PilotProfiles.Upgrades(1, 0) = 1;
    PilotProfiles.Upgrades(1, 6) = 1;
    PilotProfiles.Ship(1) = 4;
    StoreProfiles();
    StartToMainMenu();
    MenuFrame(150, 240, true);
    MenuFrame(0, 0);
    MenuFrame(780, 670, true);
    ASSERT_EQ(ScreenState, Screen::Briefing);
  }

  std::uint8_t weapon_ = 2;
  static BriefingTest* self_;
};
BriefingTest* BriefingTest::self_ = nullptr;

const tvcore::TextCmd* FindText(const std::vector<tvcore::TextCmd>& texts, const std::string& s) {
  for (const auto& t : texts)
    if (MenuTest::Text(t) == s) return &t;
  return nullptr;
}

const tvcore::QuadCmd* FindQuad(const std::vector<tvcore::QuadCmd>& quads, const std::string& key) {
  for (const auto& q : quads)
    if (q.textureKey == key) return &q;
  return nullptr;
}

// The briefing lines drawn in a frame (bright copies only).
int LinesShown(const tvcore::Frame& frame) {
  int n = 0;
  for (const auto& t : MenuTest::TextBatch(frame))
    if (MenuTest::Text(t).rfind("Briefing 2.", 0) == 0 && t.x == 230) ++n;
  return n;
}

}  // namespace

// The briefing's call of StartMission comes here in this test program (the link wraps the
// symbol, see CMakeLists.txt): it records what had happened when the mission start was called.
extern "C" void __wrap__Z12StartMissionv() {
  ++gStart.calls;
  if (gReadStored) gStart.storedProfiles = gReadStored();
  if (gReadSounds) gStart.sounds = gReadSounds();
}

TEST_F(BriefingTest, TheFrameShowsTheMissionShipWeaponAndUpgrades) {
  EnterBriefing();
  MenuFrame(0, 0);
  const tvcore::Frame& frame = tvtest::LastFrame();
  const auto quads = Batch2D(frame);
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < 14 && i < quads.size(); ++i) keys.push_back(quads[i].textureKey);
  EXPECT_EQ(keys, (std::vector<std::string>{"p128x128", "p512x512", "p256x512", "p128x64", "p256x64", "p128x64",
                                            "p128x64", "loa1", "p512x512", "shiplogo", "shiplogo", "trans", "i3",
                                            "i5"}));
  // Mirrored small panel, the mission picture and the ship picture's shadow.
  EXPECT_EQ(quads[0].x1, 192);
  EXPECT_EQ(quads[0].x2, 64);
  EXPECT_EQ(quads[7].y2, 406);
  EXPECT_EQ(quads[9].colours[0], Colour(0, 0, 0, 1));
  EXPECT_NE(TextureFile("loa1").find("loa2.dds"), std::string::npos);
  EXPECT_NE(TextureFile("shiplogo").find("ship4.dds"), std::string::npos);

  // Weapon 2: icon "i3" and language text 95.
  EXPECT_EQ(quads[12].x1, 740);
  EXPECT_EQ(quads[12].y2, 295);
  const auto texts = TextBatch(frame);
  ASSERT_NE(FindText(texts, "Text 95 :"), nullptr);
  EXPECT_EQ(FindText(texts, "Text 95 :")->x, 775);
  // Upgrades: item 0 (k = 5) and item 6 (k = 11) owned, item 7 (k = 12) not.
  const auto* i5 = FindQuad(quads, "i5");
  EXPECT_EQ(i5->x1, 750);
  EXPECT_EQ(i5->x2, 770);
  EXPECT_EQ(i5->colours[0], Colour(1, 1, 1, 0.9));
  const auto* i11 = FindQuad(quads, "i11");
  EXPECT_EQ(i11->x1, 765);
  EXPECT_EQ(i11->x2, 780);
  EXPECT_EQ(i11->y1, 355);
  const auto* i12 = FindQuad(quads, "i12");
  EXPECT_EQ(i12->x1, 790);
  EXPECT_EQ(i12->x2, 810);
  EXPECT_EQ(i12->colours[0], Colour(0, 0, 0, 0.4));
  EXPECT_EQ(FindQuad(quads, "i16"), nullptr) << "items 11 to 14 are not shown";
  const auto boxes = Boxes2D(frame);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].x1, 225);
  EXPECT_EQ(boxes[0].y2, 572);

  // The mission's texts: number and title, wave minutes and percentage centred about 127.
  const auto* title = FindText(texts, "Text 53 2 : Mission title 2");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->x, 220);
  const auto* minutes = FindText(texts, "4 Text 7");
  ASSERT_NE(minutes, nullptr);
  EXPECT_EQ(minutes->x, Centred(127, 22, "4 Text 7"));
  ASSERT_NE(FindText(texts, "62%"), nullptr);
  // Button labels at an exact half width.
  const auto* start = FindText(texts, "Text 19");
  ASSERT_NE(start, nullptr);
  EXPECT_FLOAT_EQ(start->x, 875.0f - static_cast<float>(MeasureText(22, "Text 19")) / 2.0f);
}

TEST_F(BriefingTest, AWeaponByteBeyondTheFourWeaponsDrawsNoWeaponName) {
  weapon_ = 200;
  EnterBriefing();
  MenuFrame(0, 0);
  const auto texts = TextBatch(tvtest::LastFrame());
  int named = 0;
  for (const auto& t : texts)
    if (t.x == 775 || t.x == 777) ++named;
  EXPECT_EQ(named, 0) << "no weapon label";
  EXPECT_EQ(FindQuad(Batch2D(tvtest::LastFrame()), "i1"), nullptr);
  for (int k : {0, -1, 121, 93 + 200, 93 + 255}) EXPECT_EQ(LanguageText(k), "") << k;
  EXPECT_EQ(LanguageText(120), "Text 120");
}

TEST_F(BriefingTest, LinesRevealOneEveryFiveSecondsAndTheMarkerFlashes) {
  EnterBriefing();
  SetFrameTime(100);
  MenuFrame(0, 0);
  EXPECT_EQ(LinesShown(tvtest::LastFrame()), 1) << "line 1 drawn, at alpha 0";
  const auto first = TextBatch(tvtest::LastFrame());
  EXPECT_EQ(FindText(first, "Briefing 2.1")->colour, Colour(1, 0.5, 0.5, 0));
  EXPECT_EQ(FindQuad(Batch2D(tvtest::LastFrame()), "trans")->colours[0], Colour(1, 1, 1, 0));

  // 1 s into the line: the marker is fully visible.
  for (int i = 0; i < 10; ++i) MenuFrame(0, 0);
  EXPECT_NEAR(BriefRevealFade, 0.22, 1e-9);
  EXPECT_EQ(FindQuad(Batch2D(tvtest::LastFrame()), "trans")->colours[0], Colour(1, 1, 1, 1));
  // Line 1 completes between 4.9 s and 5.1 s.
  for (int i = 0; i < 37; ++i) MenuFrame(0, 0);
  EXPECT_EQ(BriefRevealLine, 0);
  for (int i = 0; i < 3; ++i) MenuFrame(0, 0);
  EXPECT_EQ(BriefRevealLine, 1);
  MenuFrame(0, 0);
  EXPECT_EQ(LinesShown(tvtest::LastFrame()), 2);
  EXPECT_EQ(FindText(TextBatch(tvtest::LastFrame()), "Briefing 2.1")->colour, Colour(1, 0.5, 0.5, 1));

  // Line 8 completes at 40 s; then the marker is gone, and the count goes on.
  SetFrameTime(1000);
  while (BriefRevealLine < 8) MenuFrame(0, 0);
  MenuFrame(0, 0);
  EXPECT_EQ(LinesShown(tvtest::LastFrame()), 8);
  EXPECT_EQ(FindQuad(Batch2D(tvtest::LastFrame()), "trans"), nullptr);
  for (int i = 0; i < 10; ++i) MenuFrame(0, 0);
  EXPECT_GE(BriefRevealLine, 10);
}

TEST_F(BriefingTest, TheRevealStandsStillInTheShopAndTheShipSelection) {
  EnterBriefing();
  SetFrameTime(100);
  for (int i = 0; i < 120; ++i) MenuFrame(0, 0);  // 12 s
  ASSERT_EQ(BriefRevealLine, 2);
  EXPECT_NEAR(BriefRevealFade, 0.4, 1e-6);

  // The frame of the click is a briefing frame; from then on the reveal stands still.
  MenuFrame(700, 610, true);  // shop
  ASSERT_EQ(ScreenState, Screen::Shop);
  double fade = BriefRevealFade;
  for (int i = 0; i < 20; ++i) MenuFrame(0, 0);
  MenuFrame(780, 670, true);  // back
  ASSERT_EQ(ScreenState, Screen::Briefing);
  EXPECT_EQ(BriefRevealLine, 2);
  EXPECT_EQ(BriefRevealFade, fade);

  MenuFrame(500, 610, true);  // ship selection
  ASSERT_EQ(ScreenState, Screen::ShipSelect);
  fade = BriefRevealFade;
  MenuFrame(0, 0);
  MenuFrame(512, 700, true);  // confirm the ship in front
  ASSERT_EQ(ScreenState, Screen::Briefing);
  EXPECT_EQ(BriefRevealLine, 2);
  EXPECT_EQ(BriefRevealFade, fade);

  // Back on the briefing line 3 goes on from where it stood.
  MenuFrame(0, 0);
  const auto texts = TextBatch(tvtest::LastFrame());
  const auto* line3 = FindText(texts, "Briefing 2.3");
  ASSERT_NE(line3, nullptr);
  EXPECT_EQ(line3->colour, Colour(1, 0.5, 0.5, fade));
}

TEST_F(BriefingTest, ButtonsAreHitInsideTheirBoxesAndClickWithSoundsOff) {
  EnterBriefing();
  struct Probe {
    int x, y, button;  // 0: none
  };
  const Probe probes[] = {{153, 600, 0}, {154, 600, 1}, {256, 600, 1}, {257, 600, 0}, {200, 591, 0},
                          {200, 592, 1}, {200, 631, 1}, {200, 632, 0}, {655, 600, 0}, {656, 600, 2},
                          {759, 600, 2}, {760, 600, 0}, {392, 600, 0}, {393, 600, 3}, {621, 600, 3},
                          {622, 600, 0}, {814, 600, 0}, {815, 600, 4}, {923, 600, 4}, {924, 600, 0}};
  for (const Probe& p : probes) {
    BriefButtonHighlight.fill(0);
    MenuFrame(p.x, p.y);
    for (int b = 1; b <= 4; ++b)
      EXPECT_EQ(BriefButtonHighlight[static_cast<std::size_t>(b)] == 0.5, b == p.button)
          << "button " << b << " at (" << p.x << ", " << p.y << ")";
  }

  // Clicks: the sound is played on the item itself, so it sounds with effects off.
  SoundOn = 0;
  struct Click {
    int x, sound, screen;
  };
  for (const Click c : {Click{200, SoundItem::Back, Screen::PilotSelect}, Click{700, SoundItem::Back, Screen::Shop},
                       Click{500, SoundItem::Confirm, Screen::ShipSelect}}) {
    ScreenState = Screen::Briefing;
    StopAllSounds();
    MenuFrame(c.x, 610, true);
    EXPECT_EQ(ScreenState, c.screen) << c.x;
    EXPECT_TRUE(PlayingSounds().count(c.sound)) << c.x;
    tvtest::ResetInput();
  }
  EXPECT_EQ(gStart.calls, 0);
}

TEST_F(BriefingTest, StartStoresTheMissionAndSavesBeforeTheMissionStarts) {
  EnterBriefing();
  MenuFrame(0, 0);
  MissionIndex = 3;  // as a finished mission would have moved it on
  SoundOn = 0;
  StopAllSounds();
  ProfileSaveCounter saves(Folder());
  MenuFrame(870, 610, true);
  ASSERT_EQ(gStart.calls, 1);
  EXPECT_EQ(PilotProfiles.MissionStore(1), 3);
  EXPECT_EQ(saves.Count(), 1);
  // When the mission start ran, the profile file already named mission index 3 and the
  // click had sounded.
  ASSERT_EQ(gStart.storedProfiles.size(), TPilotProfiles::Size);
  EXPECT_EQ(gStart.storedProfiles, std::vector<std::uint8_t>(PilotProfiles.Bytes.begin(), PilotProfiles.Bytes.end()));
  EXPECT_TRUE(gStart.sounds.count(SoundItem::Confirm));
}
