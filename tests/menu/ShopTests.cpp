// The shop run headless through the real game: its layout, the purchase rules as a table,
// the hit boxes of the goods at their edges, the tooltip read only when the pointer moves to
// another good, the animated logo, and the one save on leaving.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "MenuHarness.h"
#include "core/EngineCore.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenuFrame.h"
#include "uMenuShop.h"
#include "uProfiles.h"
#include "uScreens.h"
#include "uSoundItems.h"

namespace {

class ShopTest : public MenuTest {
protected:
  // A pilot in slot 1, from the main menu through the pilot screen and the briefing into the
  // shop; the pointer then rests off every good.
  void EnterShop() {
    GivePilot(1, "ACE");
    StoreProfiles();
    StartToMainMenu();
    MenuFrame(150, 240, true);
    MenuFrame(0, 0);
    MenuFrame(780, 670, true);
    ASSERT_EQ(ScreenState, Screen::Briefing);
    MenuFrame(0, 0);
    MenuFrame(700, 610, true);
    ASSERT_EQ(ScreenState, Screen::Shop);
    MenuFrame(0, 0);
  }

  // The tooltip texts of the last frame (the bright name and lines), "" for none.
  static std::string TooltipName() {
    for (const auto& t : TextBatch(tvtest::LastFrame()))
      if (t.colour == Colour(0.9, 0.9, 0.9, 1)) return Text(t);
    return "";
  }
};

void WriteShopFile(const std::string& folder, const std::string& prefix) {
  std::ofstream f(folder + "lang/english_shop.dat", std::ios::binary | std::ios::trunc);
  f << "SHOP\r\n";
  for (int e = 1; e <= 19; ++e) {
    f << "[" << e << "]\r\n" << prefix << e << "\r\n";
    for (int k = 1; k <= 3; ++k) f << prefix << e << " line " << k << "\r\n";
  }
}

}  // namespace

TEST_F(ShopTest, TheFrameDrawsPanelsFramesIconsAndTexts) {
  EnterShop();
  PilotProfiles.Money(1) = 321;
  PilotProfiles.Weapon(1) = 1;
  PilotProfiles.Upgrades(1, 7) = 1;
  MenuFrame(0, 0);
  const tvcore::Frame& frame = tvtest::LastFrame();
  const auto quads = Batch2D(frame);
  // 2 panels, the back button, the logo, 19 frames, 15 dark icons, 1 owned, 4 weapon icons,
  // the current weapon.
  ASSERT_EQ(quads.size(), 3u + 1u + 19u + 15u + 1u + 4u + 1u);
  EXPECT_EQ(quads[0].x2, 572);
  EXPECT_EQ(quads[1].x1, 582);
  EXPECT_EQ(quads[2].textureKey, "p128x64");
  EXPECT_EQ(quads[3].textureKey, "skar");
  EXPECT_EQ(quads[3].y2, 358);
  // Frames: weapon row k = 1 at (161, 177)-(231, 247); row B k = 1 at (97, 297); row D k = 3.
  EXPECT_EQ(quads[4].textureKey, "i_tlo");
  EXPECT_EQ(quads[4].x1, 161);
  EXPECT_EQ(quads[4].y1, 177);
  EXPECT_EQ(quads[4].x2, 231);
  EXPECT_EQ(quads[8].x1, 97);
  EXPECT_EQ(quads[8].y1, 297);
  EXPECT_EQ(quads[22].x1, 237);
  EXPECT_EQ(quads[22].y2, 547);
  // Dark upgrade icons B, C, D, then the owned item 7 (entry 12, row C k = 2) in white.
  EXPECT_EQ(quads[23].textureKey, "i5");
  EXPECT_EQ(quads[23].x1, 100);
  EXPECT_EQ(quads[23].y1, 300);
  EXPECT_EQ(quads[23].colours[0], Colour(0, 0, 0, 0.2));
  EXPECT_EQ(quads[38].textureKey, "i12");
  EXPECT_EQ(quads[38].x1, 170);
  EXPECT_EQ(quads[38].y1, 410);
  EXPECT_EQ(quads[38].colours[0], Colour(1, 1, 1, 1));
  // Weapons dark, then the current weapon 1 ("i2") at (234, 180)-(298, 244).
  EXPECT_EQ(quads[39].textureKey, "i1");
  EXPECT_EQ(quads[43].textureKey, "i2");
  EXPECT_EQ(quads[43].x1, 234);
  EXPECT_EQ(quads[43].y2, 244);
  // The logo's two pulsing boxes and the black box below the logo.
  const auto boxes = Boxes2D(frame);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].x1, 597);
  EXPECT_EQ(boxes[2].colours[0], Colour(0, 0, 0, 1));

  const auto texts = TextBatch(frame);
  ASSERT_EQ(texts.size(), 1u + 6u + 1u);
  EXPECT_EQ(Text(texts[0]), "Text 4");
  EXPECT_EQ(texts[0].x, 770 - MeasureText(22, "Text 4") / 3);
  EXPECT_EQ(Text(texts[1]), "Text 75");
  EXPECT_EQ(texts[1].x, 260 - MeasureText(42, "Text 75") / 3);
  EXPECT_EQ(texts[2].x, 262 - MeasureText(42, "Text 75") / 3);
  EXPECT_EQ(texts[3].y, 245);
  EXPECT_EQ(texts[5].y, 365);
  EXPECT_EQ(Text(texts[7]), "Text 85 : 321");
  EXPECT_EQ(texts[7].x, 630);
}

TEST_F(ShopTest, PurchasesFollowTheMoneyAndWhatIsOwned) {
  EnterShop();
  struct Case {
    const char* what;
    int entry;           // the good clicked
    std::int32_t money;  // before
    int weapon;          // current weapon before
    bool owned;          // the good's item flag is 1 before
    bool bought;
    std::int32_t moneyAfter;
  };
  const Case cases[] = {
      {"item 0 with its price", 5, 15, 0, false, true, 0},
      {"item 0 again", 5, 15, 0, true, false, 15},
      {"item 2 one short", 7, 39, 0, false, false, 39},
      {"item 2 exactly", 7, 40, 0, false, true, 0},
      {"item 9 with plenty", 14, 5000, 0, false, true, 4000},
      {"item 14 with its price", 19, 40, 0, false, false, 40},
      {"item 14 with one more", 19, 41, 0, false, true, 1},
      {"weapon switch with 1", 3, 1, 0, false, false, 1},
      {"weapon switch with 2", 3, 2, 0, false, true, 1},
      {"the current weapon", 3, 100, 2, false, false, 100},
  };
  for (const Case& c : cases) {
    const TShopGood& good = ShopGoods[static_cast<std::size_t>(c.entry - 1)];
    PilotProfiles.Money(1) = c.money;
    PilotProfiles.Weapon(1) = static_cast<std::uint8_t>(c.weapon);
    for (int j = 0; j < 15; ++j) PilotProfiles.Upgrades(1, j) = 0;
    if (good.item >= 0) PilotProfiles.Upgrades(1, good.item) = c.owned ? 1 : 0;
    const int x = (good.x1 + good.x2) / 2, y = (good.y1 + good.y2) / 2;
    MenuFrame(x, y, true);
    MenuFrame(x, y, true);  // held on: nothing more is bought
    MenuFrame(x, y);
    EXPECT_EQ(PilotProfiles.Money(1), c.moneyAfter) << c.what;
    if (good.weapon >= 0)
      EXPECT_EQ(PilotProfiles.Weapon(1) == good.weapon, c.bought || c.weapon == good.weapon) << c.what;
    else
      EXPECT_EQ(PilotProfiles.Upgrades(1, good.item), c.bought || c.owned ? 1 : 0) << c.what;
    EXPECT_EQ(ScreenState, Screen::Shop);
  }

  // Dragging the held button across a row buys each affordable good it passes.
  PilotProfiles.Money(1) = 60;
  for (int j = 0; j < 15; ++j) PilotProfiles.Upgrades(1, j) = 0;
  for (int entry : {5, 6, 7}) {
    const TShopGood& g = ShopGoods[static_cast<std::size_t>(entry - 1)];
    MenuFrame(g.x1 + 5, 330, true);
  }
  MenuFrame(0, 0);
  EXPECT_EQ(PilotProfiles.Upgrades(1, 0), 1);
  EXPECT_EQ(PilotProfiles.Upgrades(1, 1), 1);
  EXPECT_EQ(PilotProfiles.Upgrades(1, 2), 0) << "15 left, item 2 costs 40";
  EXPECT_EQ(PilotProfiles.Money(1), 15);
}

// Every upgrade item at its price: one less buys nothing, the price buys it and leaves 0
// (item 14 needs one more than its price and leaves 1).
TEST_F(ShopTest, EveryItemCostsItsPrice) {
  EnterShop();
  const std::int32_t prices[15] = {15, 30, 40, 40, 150, 50, 500, 200, 150, 1000, 100, 250, 200, 350, 40};
  for (int item = 0; item < 15; ++item) {
    SCOPED_TRACE("item " + std::to_string(item));
    const TShopGood& good = ShopGoods[static_cast<std::size_t>(item + 4)];
    ASSERT_EQ(good.item, item);
    const std::int32_t needed = prices[item] + (item == 14 ? 1 : 0);
    const int x = (good.x1 + good.x2) / 2, y = (good.y1 + good.y2) / 2;
    for (const std::int32_t money : {needed - 1, needed}) {
      for (int j = 0; j < 15; ++j) PilotProfiles.Upgrades(1, j) = 0;
      PilotProfiles.Money(1) = money;
      MenuFrame(x, y, true);
      MenuFrame(0, 0);
      const bool bought = money == needed;
      EXPECT_EQ(PilotProfiles.Upgrades(1, item), bought ? 1 : 0) << "with " << money;
      EXPECT_EQ(PilotProfiles.Money(1), bought ? money - prices[item] : money) << "with " << money;
    }
  }
}

TEST_F(ShopTest, GoodsAreHitInsideTheirIconsOnly) {
  EnterShop();
  struct Probe {
    int x, y;
    int entry;  // 0: no good
  };
  const Probe probes[] = {
      {165, 181, 1}, {227, 243, 1}, {164, 200, 0}, {228, 200, 0}, {200, 180, 0}, {200, 244, 0},
      {235, 200, 2}, {101, 301, 5}, {163, 363, 5}, {164, 330, 0}, {170, 330, 0}, {171, 330, 6},
      {233, 363, 6}, {200, 364, 0}, {200, 410, 0}, {200, 411, 12}, {200, 473, 12}, {200, 474, 0},
      {200, 480, 0}, {200, 481, 18}, {303, 543, 19}, {304, 500, 0}, {450, 411, 0}, {451, 411, 16}, {513, 473, 16}, {514, 473, 0},
  };
  for (const Probe& p : probes) {
    MenuFrame(p.x, p.y);
    const std::string expected = p.entry == 0 ? "" : "Good " + std::to_string(p.entry);
    EXPECT_EQ(TooltipName(), expected) << "(" << p.x << ", " << p.y << ")";
  }
}

TEST_F(ShopTest, TheTooltipIsReadOnlyWhenThePointerMovesToAnotherGood) {
  EnterShop();
  MenuFrame(180, 310);  // row B, k = 2: entry 6
  EXPECT_EQ(ShopEntryNumber, 6);
  EXPECT_EQ(TooltipName(), "Good 6");
  // The tooltip beside the pointer: its box and texts.
  const tvcore::Frame& frame = tvtest::LastFrame();
  const auto boxes = Boxes2D(frame);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[3].x1, 195);
  EXPECT_EQ(boxes[3].y1, 335);
  EXPECT_EQ(boxes[3].x2, 580);
  EXPECT_EQ(boxes[3].y2, 430);
  EXPECT_EQ(boxes[3].colours[0], Colour(0, 0, 0, 1));
  EXPECT_EQ(boxes[3].colours[1], Colour(0, 0, 0, 0));
  const auto texts = TextBatch(frame);
  ASSERT_EQ(Text(texts[1]), "Good 6");
  EXPECT_EQ(texts[1].x, 200);
  EXPECT_EQ(texts[1].y, 340);
  EXPECT_EQ(Text(texts[4]), "Good 6 line 3");
  EXPECT_EQ(texts[4].y, 379);
  EXPECT_EQ(texts[5].x, 201);
  EXPECT_EQ(texts[5].colour, Colour(0, 0, 0, 0.8));

  // The file changes on disk: moving within the box draws the entry already read; the next
  // good reads the file anew.
  WriteShopFile(Folder(), "New ");
  MenuFrame(225, 355);
  EXPECT_EQ(TooltipName(), "Good 6");
  MenuFrame(0, 0);
  EXPECT_EQ(TooltipName(), "");
  MenuFrame(180, 310);
  EXPECT_EQ(TooltipName(), "Good 6") << "the entry last read stays cached off the goods too";
  MenuFrame(180, 420);  // row C, k = 2: entry 12
  EXPECT_EQ(TooltipName(), "New 12");
  EXPECT_EQ(ShopEntryNumber, 12);
}

TEST_F(ShopTest, TheLogoStepsThroughItsFramesEveryHalfSecond) {
  EnterShop();
  SetFrameTime(100);
  const int frameBefore = ShopLogoFrame;
  std::vector<int> frames;
  std::vector<std::string> files;
  for (int i = 0; i < 60 && frames.size() < 5; ++i) {
    const int was = ShopLogoFrame;
    MenuFrame(0, 0);
    if (ShopLogoFrame != was) {
      frames.push_back(ShopLogoFrame);
      files.push_back(TextureFile("skar"));
    }
  }
  ASSERT_EQ(frames.size(), 5u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i], (frameBefore + static_cast<int>(i)) % 4 + 1);
    EXPECT_NE(files[i].find("anim01/" + std::to_string(frames[i]) + ".dds"), std::string::npos) << files[i];
  }
}

TEST_F(ShopTest, LeavingSavesTheProfilesOnceAndPointingAtBackSavesNothing) {
  EnterShop();
  PilotProfiles.Money(1) = 100;
  ProfileSaveCounter saves(Folder());
  MenuFrame(135, 330, true);  // item 0
  MenuFrame(0, 0);
  StopAllSounds();
  MenuFrame(780, 670);  // pointing at back
  EXPECT_EQ(BackHighlight, 0.7);
  EXPECT_EQ(saves.Count(), 0);
  EXPECT_TRUE(PlayingSounds().empty());

  MenuFrame(780, 670, true);
  EXPECT_EQ(ScreenState, Screen::Briefing);
  EXPECT_TRUE(PlayingSounds().count(SoundItem::Back));
  MenuFrame(780, 670, true);  // held on into the briefing
  MenuFrame(0, 0);
  EXPECT_EQ(saves.Count(), 1);
  EXPECT_EQ(PilotProfiles.Upgrades(1, 0), 1);
  EXPECT_EQ(StoredProfiles(), std::vector<std::uint8_t>(PilotProfiles.Bytes.begin(), PilotProfiles.Bytes.end()));
}
