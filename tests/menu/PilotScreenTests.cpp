// The pilot screen run headless through the real game: its rows and texts, the hit boxes at
// their exact edges, delete and create, and the continue sequence into the briefing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ITVMesh.h"
#include "MenuHarness.h"
#include "core/EngineCore.h"
#include "core/ScanCodes.h"
#include "core/World3D.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMenuBriefing.h"
#include "uProfile.h"
#include "uProfiles.h"
#include "uScreens.h"
#include "uSoundItems.h"

namespace {

constexpr int kA = DIK_A, kB = DIK_B, kEnter = DIK_RETURN;

class PilotScreenTest : public MenuTest {
protected:
  // Stores the profiles set up in memory, starts the game and enters the pilot screen
  // through the main menu's first item.
  void WriteProfilesAndStart() {
    StoreProfiles();
    StartToMainMenu();
    MenuFrame(150, 240, true);
    ASSERT_EQ(ScreenState, Screen::PilotSelect);
    MenuFrame(0, 0);
  }
};

}  // namespace

TEST_F(PilotScreenTest, RowsShowEachSlotWithItsTextsCentredAndTheSelectionBox) {
  GivePilot(1, "ACE");
  PilotProfiles.MissionStore(1) = 2;
  PilotProfiles.Completions(1) = 1;
  PilotProfiles.PlayTime(1) = 17;
  PilotProfiles.Score(1) = 1200;
  PilotProfiles.Money(1) = 45;
  WriteProfilesAndStart();
  EXPECT_EQ(PilotRowLine1(1), "ACE [3/t1]");
  // The same pilot in row 2 shows "/" in place of "/t".
  GivePilot(2, "ACE");
  PilotProfiles.MissionStore(2) = 2;
  PilotProfiles.Completions(2) = 1;
  EXPECT_EQ(PilotRowLine1(2), "ACE [3/1]");
  EXPECT_EQ(PilotRowLine1(4), "Text 5");
  EXPECT_EQ(PilotRowLine2(1), "Text 6 17 Text 7.");
  EXPECT_EQ(PilotRowLine3(1), "1200 Text 8, 45 Text 71.");

  PilotSlot = 4;
  MenuFrame(900, 100);
  MenuFrame(900, 100);
  const tvcore::Frame& frame = tvtest::LastFrame();

  std::vector<std::string> keys;
  for (const auto& q : Batch2D(frame)) keys.push_back(q.textureKey);
  EXPECT_EQ(keys, (std::vector<std::string>{"p512x64", "p512x512", "p128x64", "p128x64", "p128x64", "p128x64"}));

  // Five shaded rows, then the white outline of the selected row 4.
  const auto boxes = Boxes2D(frame);
  ASSERT_EQ(boxes.size(), 6u);
  for (int n = 1; n <= 5; ++n) {
    const auto& b = boxes[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(b.kind, tvcore::BoxCmd::Shaded);
    EXPECT_EQ(b.x1, 215);
    EXPECT_EQ(b.y1, 115 + 100 * n);
    EXPECT_EQ(b.x2, 697);
    EXPECT_EQ(b.y2, 200 + 100 * n);
    EXPECT_EQ(b.colours[1], Colour(0, 0, 0, 0.3));
  }
  EXPECT_EQ(boxes[1].colours[0], Colour(0, 0, 0, 0.1)) << "a row at rest";
  EXPECT_EQ(boxes[3].colours[0], Colour(0, 0, 0, 0.1 + 0.35)) << "the selected row shows at 0.7";
  EXPECT_EQ(boxes[5].kind, tvcore::BoxCmd::Outline);
  EXPECT_EQ(boxes[5].y1, 515);
  EXPECT_EQ(boxes[5].colours[0], Colour(1, 1, 1, 0.5));

  // Title and shadow, four button labels, five first lines, then lines 2 and 3 of the two
  // slots in use.
  const auto texts = TextBatch(frame);
  ASSERT_EQ(texts.size(), 2u + 4u + 5u + 2u + 2u);
  EXPECT_EQ(Text(texts[0]), "Text 1");
  EXPECT_EQ(texts[0].x, Centred(445, 42, "Text 1"));
  EXPECT_EQ(texts[1].x, Centred(447, 42, "Text 1"));
  const std::vector<std::string> labels = {"Text 2", "Text 3", "Text 4", "Text 20"};
  const int labelCentres[] = {780, 780, 780, 126};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Text(texts[2 + i]), labels[i]);
    EXPECT_EQ(texts[2 + i].x, Centred(labelCentres[i], 22, labels[i]));
  }
  const std::vector<std::string> firstLines = {"ACE [3/t1]", "ACE [3/1]", "Text 5", "Text 5", "Text 5"};
  for (std::size_t n = 1; n <= 5; ++n) {
    const auto& t = texts[5 + n];
    EXPECT_EQ(Text(t), firstLines[n - 1]);
    EXPECT_EQ(t.x, Centred(450, 22, firstLines[n - 1])) << "centred by its whole width";
    EXPECT_EQ(t.y, 130 + 100 * static_cast<int>(n));
  }
  EXPECT_EQ(texts[11].y, 250);
  EXPECT_EQ(texts[12].y, 350);
  EXPECT_EQ(Text(texts[13]), "1200 Text 8, 45 Text 71.");
  EXPECT_EQ(texts[13].y, 270);
}

TEST_F(PilotScreenTest, RowsAndButtonsAreHitInsideTheirInclusiveBoxesOnly) {
  GivePilot(1, "ACE");
  WriteProfilesAndStart();
  // Rows: a click selects the row's slot. Rows 3 to 5 start right below the row above.
  struct RowProbe {
    int x, y, slot;  // slot 0: no row
  };
  const RowProbe rows[] = {
      {216, 221, 1}, {689, 299, 1}, {215, 250, 0}, {690, 250, 0}, {400, 220, 0}, {400, 300, 0}, {400, 320, 0},
      {400, 321, 2}, {400, 399, 2}, {400, 400, 0}, {400, 401, 3}, {400, 405, 3}, {400, 499, 3}, {400, 500, 0},
      {400, 501, 4}, {400, 599, 4}, {400, 600, 0}, {400, 601, 5}, {400, 699, 5}, {400, 700, 0},
  };
  for (const RowProbe& p : rows) {
    PilotSlot = p.slot == 1 ? 2 : 1;
    const int before = PilotSlot;
    MenuFrame(p.x, p.y, true);
    MenuFrame(p.x, p.y, false);
    EXPECT_EQ(PilotSlot, p.slot == 0 ? before : p.slot) << "(" << p.x << ", " << p.y << ")";
    EXPECT_EQ(ScreenState, Screen::PilotSelect);
  }

  // Buttons: hovered exactly inside their boxes (no click).
  struct ButtonProbe {
    int b, x1, x2, y1, y2;
  };
  const ButtonProbe buttons[] = {
      {1, 735, 830, 212, 251}, {2, 735, 830, 280, 319}, {3, 735, 830, 658, 694}, {4, 66, 191, 658, 694}};
  for (const ButtonProbe& p : buttons) {
    struct Probe {
      int x, y;
      bool inside;
    };
    const Probe probes[] = {{p.x1, p.y1, true},      {p.x2, p.y2, true},      {p.x1 - 1, p.y1, false},
                            {p.x2 + 1, p.y2, false}, {p.x1, p.y1 - 1, false}, {p.x2, p.y2 + 1, false}};
    for (const Probe& q : probes) {
      PilotButtonHighlight.fill(0);
      MenuFrame(q.x, q.y);
      EXPECT_EQ(PilotButtonHighlight[static_cast<std::size_t>(p.b)] == 0.7, q.inside)
          << "button " << p.b << " at (" << q.x << ", " << q.y << ")";
    }
  }
}

TEST_F(PilotScreenTest, DeleteClearsTheSelectedSlotAndNewFillsTheLowestFreeSlot) {
  for (int p : {1, 2, 4}) GivePilot(p, "P" + std::to_string(p));
  PilotProfiles.Money(2) = 500;
  PilotProfiles.Upgrades(2, 3) = 1;
  PilotProfiles.Ship(2) = 4;
  PilotProfiles.Score(2) = 77;
  WriteProfilesAndStart();

  // Select slot 2 and delete it: cleared and saved at once, money and ship kept in the record.
  MenuFrame(400, 350, true);
  MenuFrame(400, 350);
  ASSERT_EQ(PilotSlot, 2);
  StopAllSounds();
  MenuFrame(780, 300, true);
  MenuFrame(780, 300);
  EXPECT_EQ(PilotProfiles.Used(2), 0);
  EXPECT_EQ(PilotProfiles.Name(2).Str(), "");
  EXPECT_EQ(PilotProfiles.Score(2), 0);
  EXPECT_EQ(PilotProfiles.Money(2), 500);
  EXPECT_EQ(PilotProfiles.Ship(2), 4);
  EXPECT_EQ(PilotSlot, 2);
  EXPECT_TRUE(PlayingSounds().count(SoundItem::Back));
  EXPECT_EQ(StoredProfiles(), std::vector<std::uint8_t>(PilotProfiles.Bytes.begin(), PilotProfiles.Bytes.end()));
  EXPECT_EQ(Text(TextBatch(tvtest::LastFrame())[7]), "Text 5") << "row 2 shows a free slot";

  // New: the name entry takes "AB" and Enter; the pilot goes to slot 2, the lowest free one,
  // with nothing of the deleted pilot, and is selected.
  PilotSlot = 5;
  ProfileSaveCounter saves(Folder());
  PointAt(780, 230, true);
  tvtest::QueueInput({});
  tvtest::QueueInput({tvtest::Key(kA)});
  tvtest::QueueInput({tvtest::Key(kA, false)});
  tvtest::QueueIdle(40);
  tvtest::QueueInput({tvtest::Key(kB)});
  tvtest::QueueInput({tvtest::Key(kB, false)});
  tvtest::QueueIdle(40);
  tvtest::QueueInput({tvtest::Key(kEnter)});
  tvtest::QueueInput({tvtest::Key(kEnter, false)});
  IdlePass();
  tvtest::ResetInput();
  EXPECT_EQ(PilotSlot, 2);
  EXPECT_EQ(PilotProfiles.Name(2).Str(), "AB");
  EXPECT_EQ(PilotProfiles.Money(2), 0);
  EXPECT_EQ(PilotProfiles.Upgrades(2, 3), 0);
  EXPECT_EQ(PilotProfiles.Ship(2), 1);
  EXPECT_EQ(saves.Count(), 2) << "the entry saves, and the pilot screen saves once more";
  EXPECT_EQ(ScreenState, Screen::PilotSelect);
}

TEST_F(PilotScreenTest, NewWithoutAFreeSlotAndContinueOrDeleteOnAFreeSlot) {
  for (int p = 1; p <= 5; ++p) GivePilot(p, "P" + std::to_string(p));
  WriteProfilesAndStart();
  ProfileSaveCounter saves(Folder());
  StopAllSounds();
  MenuFrame(780, 230, true);
  MenuFrame(780, 230);
  EXPECT_EQ(PilotButtonHighlight[1], 0.7) << "lights up on hover";
  EXPECT_TRUE(PlayingSounds().empty()) << "but does nothing";
  EXPECT_EQ(saves.Count(), 0);

  // A free slot selected: continue does nothing; delete clears it again and saves.
  PilotProfiles.Used(3) = 0;
  MenuFrame(400, 450, true);
  MenuFrame(400, 450);
  MenuFrame(780, 670, true);
  MenuFrame(780, 670);
  EXPECT_EQ(ScreenState, Screen::PilotSelect);
  EXPECT_TRUE(PlayingSounds().empty());
  MenuFrame(780, 300, true);
  MenuFrame(780, 300);
  EXPECT_EQ(saves.Count(), 1);
}

TEST_F(PilotScreenTest, ContinueLoadsTheMissionShipPictureAndSkinsAndRestartsTheReveal) {
  GivePilot(3, "ACE");
  PilotProfiles.MissionStore(3) = 1;
  PilotProfiles.Ship(3) = 2;
  PilotProfiles.Skin(3) = 3;
  WriteProfilesAndStart();
  MenuFrame(400, 450, true);
  MenuFrame(400, 450);
  BriefRevealLine = 4;
  BriefRevealFade = 0.5;
  ProfileSaveCounter saves(Folder());
  StopAllSounds();

  MenuFrame(780, 670, true);
  EXPECT_EQ(ScreenState, Screen::Briefing);
  EXPECT_EQ(MissionIndex, 1);
  EXPECT_EQ(MissionRecord.Title.Str(), "Mission title 2");
  EXPECT_EQ(MissionRecord.WaveMinutes, 4);
  EXPECT_EQ(BriefRevealLine, 0);
  EXPECT_EQ(BriefRevealFade, 0);
  EXPECT_EQ(saves.Count(), 1);
  EXPECT_TRUE(PlayingSounds().count(SoundItem::Confirm));
  EXPECT_NE(TextureFile("loa1").find("loa2.dds"), std::string::npos) << TextureFile("loa1");
  EXPECT_NE(TextureFile("shiplogo").find("graphics/ship2.dds"), std::string::npos) << TextureFile("shiplogo");
  for (int k = 0; k < 5; ++k) {
    const std::string key = "s" + std::to_string(k) + ".dds";
    EXPECT_NE(TextureFile(key).find("ship2/" + std::to_string(k) + ".dds"), std::string::npos) << key;
  }
  EXPECT_EQ(MenuScene.HangarShip->Object()->Texture, mf->Globals->GetTexture("s3.dds"));
  // The hangar model is kept as it was built.
  EXPECT_NE(MenuScene.HangarShip->Object()->Model->File.find("ship3"), std::string::npos);
}

TEST_F(PilotScreenTest, BackReturnsToTheMainMenu) {
  GivePilot(1, "ACE");
  WriteProfilesAndStart();
  StopAllSounds();
  MenuFrame(100, 670, true);
  EXPECT_EQ(ScreenState, Screen::MainMenu);
  EXPECT_TRUE(PlayingSounds().count(SoundItem::Back));
}
