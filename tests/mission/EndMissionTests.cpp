// The end-of-mission summary on a running mission of the generated data set: its rating and
// reward, what it shows, when a click closes it, and what it stores: the pilot's points, money
// and campaign position in the profile record, the campaign's end after its last mission, and
// the record after a mission won, lost or left through the pause menu's leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EndFixture.h"
#include "uEndMission.h"
#include "uMenu.h"
#include "uMissionBegin.h"
#include "uMeasureText.h"
#include "uScreens.h"

using missiondriver::MissionTest;
using namespace endtest;

namespace {

class EndMissionTest : public MissionTest {
protected:
  void Start(int mission = 0) {
    D().StartMission({.ship = 2, .weapon = 1, .upgrades = {4}, .mission = mission});
    ASSERT_TRUE(D().Boxes().empty()) << D().Boxes().front().text;
    ASSERT_EQ(ScreenState, Screen::MissionFrame);
  }
};

struct TRatingCase {
  const char* name;
  std::int32_t spawned, killed, score, powerups, life, bossHP;
  const char* percent;   // the kill percentage as line 3 shows it ("" when the boss line shows)
  bool success;
  std::int32_t reward;
};

}  // namespace

TEST_F(EndMissionTest, SummaryRatesRewardsAndStoresThePilot) {
  const TRatingCase cases[] = {
      // R = 200 + 42.4 + 6 + 40 = 288.4 -> 288 -> 28.
      {"full kills", 40, 40, 212, 3, 60, 0, "100", true, 28},
      // 64.7 % is shown as 64; R = 129.41 + 11 = 140.41 -> 14.
      {"a fraction", 17, 11, 0, 0, 60, 0, "64", true, 14},
      // R = 100 + 8.6 + 1 = 109.6 rounds to 110 before the division: 11, not 10.
      {"rounded first", 2, 1, 43, 0, 60, 0, "50", true, 11},
      // More kills than spawns count as 100 %.
      {"over a hundred", 10, 12, 0, 0, 60, 0, "100", true, 21},
      // Below the required 50 %: a failure pays 1.
      {"too few kills", 10, 4, 900, 5, 60, 0, "40", false, 1},
      {"nothing spawned", 0, 0, 0, 0, 60, 0, "0", false, 1},
      // Life is needed too.
      {"ship lost", 40, 40, 212, 3, 0, 0, "100", false, 1},
      // The boss still alive: line 3 says so in place of the percentages.
      {"boss alive", 40, 40, 212, 3, 0, 900, "", false, 1},
  };
  for (const TRatingCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    ASSERT_EQ(MissionRecord.RequiredPercent, 50);
    const std::string title = MissionRecord.Title.Str();
    PilotProfiles.Score(1) = 1000;
    PilotProfiles.Money(1) = 77;
    EnemiesSpawned = c.spawned;
    EnemiesKilled = c.killed;
    MissionScore = c.score;
    PowerupsCollected = c.powerups;
    PlayerState.Life = c.life;
    BossHP = c.bossHP;
    HoldClick();
    {
      TFrameLog log;
      MissionSummaryScreen();
      const auto t = log.SummaryTexts();
      ASSERT_EQ(t.size(), 7u);
      EXPECT_EQ(t[0], title);
      EXPECT_EQ(t[1], Text(c.success ? 63 : 64));
      EXPECT_EQ(t[2], c.bossHP > 0 ? Text(116)
                                   : Text(65) + " " + c.percent + "% " + Text(66) + " 50%.");
      EXPECT_EQ(t[3], std::to_string(c.killed) + " " + Text(68) + ".");
      EXPECT_EQ(t[4], std::to_string(c.score) + " " + Text(67) + ".");
      EXPECT_EQ(t[5], std::to_string(c.powerups) + " " + Text(69) + ".");
      EXPECT_EQ(t[6], Text(70) + " " + std::to_string(c.reward) + " " + Text(71) + ".");
    }
    EXPECT_EQ(ScreenState, Screen::Briefing);
    EXPECT_EQ(MissionIndex, c.success ? 1 : 0);
    // Mission 2's record after a success; a failure offers mission 1 again.
    EXPECT_EQ(MissionRecord.WaveMinutes, 2);
    EXPECT_EQ(MissionRecord.RequiredPercent, c.success ? 55 : 50);
    const TPilotProfiles stored = StoredProfiles(D().Folder());
    EXPECT_EQ(stored.Score(1), 1000 + c.score);
    EXPECT_EQ(stored.Money(1), 77 + c.reward);
    EXPECT_EQ(stored.MissionStore(1), c.success ? 1 : 0);
    EXPECT_EQ(stored.Bytes, PilotProfiles.Bytes);
    TearDown();
    SetUp();
  }
}

// What the summary draws around its texts, and a click held from the mission: nothing closes
// it before its 2.5 s, then the held button closes it at once.
TEST_F(EndMissionTest, SummaryPanelAndItsClosingClick) {
  Start();
  EnemiesSpawned = 5;
  EnemiesKilled = 5;
  PlayerState.Life = 70;
  HoldClick();
  std::vector<tvcore::Frame> shown;
  tvtest::OnNullFrame([&shown](const tvcore::Frame& f) { shown.push_back(f); });
  MissionSummaryScreen();
  tvtest::OnNullFrame(nullptr);
  // 84 frames of 30 ms (the countdown falls from 250 by 3 a frame), then the loading frame.
  ASSERT_EQ(shown.size(), 85u);
  const tvcore::Frame& f = shown[83];
  const auto boxes = f.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].x1, -1);
  EXPECT_EQ(boxes[0].y2, 70);
  EXPECT_EQ(boxes[1].y1, 768);
  EXPECT_EQ(boxes[1].y2, 768 - 70);
  EXPECT_EQ(boxes[0].colours[0] >> 24, 51u);  // black of alpha 0.2
  const auto quads = f.Quads();
  std::vector<std::string> keys;
  for (const auto& q : quads) keys.push_back(q.textureKey);
  // The engine's cursor is shown over the panel.
  EXPECT_EQ(keys, (std::vector<std::string>{"vs", "p512x512", "loa1", "kursor"}));
  EXPECT_FLOAT_EQ(quads[1].x1, 512 - 356);
  EXPECT_FLOAT_EQ(quads[1].y1, 384 - 256);
  EXPECT_FLOAT_EQ(quads[1].x2, 512 + 356);
  EXPECT_FLOAT_EQ(quads[1].y2, 384 + 156);
  EXPECT_EQ(quads[2].colours[0] >> 24, 102u);  // the mission picture at alpha 0.4
  const auto texts = f.Texts();
  ASSERT_EQ(texts.size(), 7u);
  // Title and verdict centred on their own widths; the counts from x = 212.
  EXPECT_FLOAT_EQ(texts[0].x, 512 - MeasureText(22, Narrow(texts[0].text)) / 2);
  EXPECT_FLOAT_EQ(texts[0].y, 384 - 215);
  EXPECT_FLOAT_EQ(texts[1].x, 512 - MeasureText(42, Narrow(texts[1].text)) / 2);
  for (std::size_t i = 2; i < 7; ++i) EXPECT_FLOAT_EQ(texts[i].x, 212) << i;
  EXPECT_EQ(texts[1].fontKey, "Font42");
  EXPECT_EQ(ScreenState, Screen::Briefing);
}

TEST_F(EndMissionTest, SuccessOnTheLastMissionEndsTheCampaign) {
  struct Case {
    std::int32_t life;
    std::uint8_t screen;
    std::int32_t missionAfter;
  };
  const Case cases[] = {{60, Screen::CampaignEnd, 0}, {0, Screen::Briefing, CampaignMissions - 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life);
    Start(CampaignMissions - 1);
    EnemiesSpawned = EnemiesKilled = 10;
    PlayerState.Life = c.life;
    HoldClick();
    MissionSummaryScreen();
    EXPECT_EQ(ScreenState, c.screen);
    EXPECT_EQ(MissionIndex, c.missionAfter);
    EXPECT_EQ(StoredProfiles(D().Folder()).MissionStore(1), c.missionAfter);
    // The record of the mission offered next: the first after the campaign, else the last.
    EXPECT_EQ(MissionRecord.MapFolder, c.missionAfter == 0 ? "desert" : "hive");
    EXPECT_EQ(MissionLeft, 1);
    TearDown();
    SetUp();
  }
}

// The stored record after a mission won, lost, or left through the pause menu: only the
// current pilot's points, money and mission position change, and only as the summary says;
// the leave stores nothing of the mission.
TEST_F(EndMissionTest, StoredProfileAfterAMissionWonLostOrLeft) {
  enum TEnd { Won, Lost, Left };
  for (TEnd end : {Won, Lost, Left}) {
    SCOPED_TRACE(end);
    D().ToBriefing({.slot = 3, .ship = 2, .weapon = 1, .upgrades = {4}, .mission = 2});
    PilotProfiles.Score(3) = 5000;
    PilotProfiles.Money(3) = 120;
    PilotProfiles.Completions(3) = 1;
    D().PressStart();
    ASSERT_EQ(ScreenState, Screen::MissionFrame);
    const TPilotProfiles before = StoredProfiles(D().Folder());
    EXPECT_EQ(before.MissionStore(3), 2);
    D().Frames(3);
    EnemiesSpawned = 20;
    EnemiesKilled = 15;
    MissionScore = 640;
    PowerupsCollected = 2;
    HoldClick();
    if (end == Won) {
      BossMode = 1;
      BossKilled = 1;
      BossHP = 0;
      D().Frame();
    } else if (end == Lost) {
      PlayerState.Life = 0;
      D().Frame();
    } else {
      // The pause menu's leave.
      mf->Music.Items(MusicItem::MissionMusic).Stop();
      mf->Music.Items(MusicItem::BattleTheme).Stop();
      SaveProfiles();
      ScreenState = Screen::Briefing;
      LeaveMission();
    }
    ASSERT_EQ(ScreenState, Screen::Briefing);
    TPilotProfiles expected = before;
    if (end != Left) {
      // 75 % of kills, 640 points, 2 powerups: R = 150 + 128 + 4 + 15 = 297 -> 29 on a win.
      expected.Score(3) = 5000 + 640;
      expected.Money(3) = 120 + (end == Won ? 29 : 1);
      expected.MissionStore(3) = end == Won ? 3 : 2;
    }
    const TPilotProfiles stored = StoredProfiles(D().Folder());
    for (std::size_t i = 0; i < TPilotProfiles::Size; ++i)
      EXPECT_EQ(stored.Bytes[i], expected.Bytes[i]) << "byte " << i;
    EXPECT_EQ(stored.Completions(3), 1);
    // The filler file beside it: one line.
    EXPECT_EQ(FillerLines(D().Folder()).size(), 1u);
    TearDown();
    SetUp();
  }
}

// With music switched off neither the boss sequence nor the summary touches a music item: the
// mission music plays on and the mission-end theme never starts.
TEST_F(EndMissionTest, WithMusicOffNoMusicItemIsTouched) {
  Start();
  audio::TSongListItem& mission = mf->Music.Items(MusicItem::MissionMusic);
  audio::TSongListItem& theme = mf->Music.Items(MusicItem::MissionEnd);
  mission.Play();
  MusicOn = 0;
  BossMode = 1;
  BossKilled = 1;
  BossHP = 0;
  HoldClick();
  TFrameLog log;
  D().Frame();
  MusicOn = 1;
  EXPECT_EQ(log.Count(&TShownFrame::flash), 2);
  EXPECT_EQ(log.Count(&TShownFrame::summary), 84);
  EXPECT_EQ(ScreenState, Screen::Briefing);
  EXPECT_TRUE(mission.Playing());
  EXPECT_FALSE(theme.Playing());
  EXPECT_FALSE(mf->Music.Items(MusicItem::MenuTheme).Playing());
}

// With music on, the summary stops the mission music and the boss music, plays the
// mission-end theme and plays it again whenever it has ended, and stops it with the mission
// music when it closes.
TEST_F(EndMissionTest, WithMusicOnTheSummaryPlaysTheMissionEndTheme) {
  Start();
  audio::TSongListItem& mission = mf->Music.Items(MusicItem::MissionMusic);
  audio::TSongListItem& boss = mf->Music.Items(MusicItem::BattleTheme);
  audio::TSongListItem& theme = mf->Music.Items(MusicItem::MissionEnd);
  MusicOn = 1;
  mission.Play();
  boss.Play();
  PlayerState.Life = 0;
  HoldClick();
  TFrameLog log;
  int withTheme = 0, withOtherMusic = 0;
  log.onFrame = [&](const TShownFrame& f) {
    if (!f.summary) return;
    withTheme += theme.Playing() ? 1 : 0;
    withOtherMusic += mission.Playing() || boss.Playing() ? 1 : 0;
    if (log.frames.size() % 10 == 0) theme.Stop();  // the theme has ended
  };
  D().Frame();
  ASSERT_EQ(ScreenState, Screen::Briefing);
  EXPECT_EQ(withTheme, log.Count(&TShownFrame::summary)) << "the theme plays in every frame of the summary";
  EXPECT_EQ(withOtherMusic, 0);
  EXPECT_FALSE(theme.Playing());
  EXPECT_FALSE(mission.Playing());
  EXPECT_FALSE(boss.Playing());
}
