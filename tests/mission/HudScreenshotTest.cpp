// The mission HUD drawn by the OpenGL renderer over a running mission of the generated data
// set: the pixels of the life and armour bars, the heat gauge, the time bar (also for a
// mission without a wave time), the boss bar and the texts of the score and the message log
// must show what the mission state says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ITVGraphicEffect.h"
#include "MissionDriver.h"
#include "ScreenText.h"
#include "ShortString.h"
#include "uEngineInit.h"
#include "uPlayerState.h"
#include "uProfiles.h"
#include "uHud.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMissionState.h"

using missiondriver::MissionTest;
using missiondriver::TOptions;

namespace {

constexpr int W = 1024;
constexpr int H = 768;

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Sum() const { return r + g + b; }
};

int Difference(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A rectangle of layout pixels, x1..x2 and y1..y2 inclusive.
struct Area {
  int x1, y1, x2, y2;
  int Pixels() const { return (x2 - x1 + 1) * (y2 - y1 + 1); }
};

class HudScreenshotTest : public MissionTest {
protected:
  TOptions Options() const override {
    TOptions o;
    o.renderer = tvcore::RendererKind::GL;
    o.frameMs = 100;  // the mission's fade-in is over in 20 frames
    return o;
  }

  void SetUp() override {
    MissionTest::SetUp();
    D().StartMission({.ship = 1, .upgrades = {6, 7, 8}, .mission = 0});
    ASSERT_TRUE(D().Boxes().empty()) << D().Boxes().front().text;
    for (int i = 0; i < 40 && !mf->FadeEffect->IsFadeDone(); ++i) D().Frame();
    ASSERT_TRUE(mf->FadeEffect->IsFadeDone());
    LevelTitleAlpha = 0;  // no banner over the picture
  }

  // One mission frame drawn with the state as set, its pixels read.
  std::vector<std::uint8_t> Shot() {
    D().Frame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(tvtest::ReadPixels(rgba, w, h));
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    if (const char* dir = std::getenv("SKV_SCREENSHOT_DIR"))
      tvtest::SaveScreenshot(std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                             "_" + std::to_string(++shots_) + ".png");
    return rgba;
  }

  static Rgb At(const std::vector<std::uint8_t>& rgba, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * W + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  static int Count(const std::vector<std::uint8_t>& rgba, Area a, const std::function<bool(Rgb)>& test) {
    int n = 0;
    for (int y = a.y1; y <= a.y2; ++y)
      for (int x = a.x1; x <= a.x2; ++x) n += test(At(rgba, x, y));
    return n;
  }
  static int Changed(const std::vector<std::uint8_t>& one, const std::vector<std::uint8_t>& two, Area a) {
    int n = 0;
    for (int y = a.y1; y <= a.y2; ++y)
      for (int x = a.x1; x <= a.x2; ++x) n += Difference(At(one, x, y), At(two, x, y)) > 60;
    return n;
  }

  int shots_ = 0;
};

bool Red(Rgb p) { return p.r > p.g + 80 && p.r > p.b + 80; }
bool Blue(Rgb p) { return p.b > p.r + 80; }
bool Green(Rgb p) { return p.g > p.r + 80 && p.g > p.b + 80; }
bool Dark(Rgb p) { return p.Sum() < 120; }
bool Warm(Rgb p) { return p.r > 180 && p.r > p.b + 80; }

}  // namespace

TEST_F(HudScreenshotTest, LifeArmourAndHeatBarsShowTheirValues) {
  PlayerState.Life = 100;
  PlayerState.Armour = 30;
  PlayerState.Heat = 100;
  const auto full = Shot();
  // Life: the red bar from H - 233 to H - 133; armour: blue up to H - 163, its dark
  // background above.
  const Area life{38, H - 225, 58, H - 140};
  const Area armourLow{74, H - 158, 94, H - 140};
  const Area armourEmpty{74, H - 210, 94, H - 170};
  EXPECT_GT(Count(full, life, Red), life.Pixels() * 3 / 4);
  EXPECT_GT(Count(full, armourLow, Blue), armourLow.Pixels() * 3 / 4);
  EXPECT_GT(Count(full, armourEmpty, Dark), armourEmpty.Pixels() * 3 / 4);
  // Heat 100: the gauge is filled from x 165 to 264.
  const Area gauge{168, H - 60, 260, H - 56};
  EXPECT_GT(Count(full, gauge, Warm), gauge.Pixels() * 3 / 4);

  PlayerState.Life = 10;
  PlayerState.Heat = 0;
  const auto low = Shot();
  const Area lifeGone{38, H - 225, 58, H - 150};
  EXPECT_GT(Count(low, lifeGone, Dark), lifeGone.Pixels() * 3 / 4);
  EXPECT_EQ(Count(low, gauge, Warm), 0);
}

TEST_F(HudScreenshotTest, TheTimeBarFillsWithTheWaveTimeAndReadsFullWithoutOne) {
  // The fill's coloured band stands at x W - 38 .. W - 16 of the bar.
  const Area band{W - 36, 60, W - 18, 480};
  MissionRecord.WaveMinutes = 3;
  MissionSeconds = 0;
  const auto empty = Shot();
  MissionSeconds = 200;
  const auto full = Shot();
  EXPECT_GT(Changed(empty, full, band), band.Pixels() / 3);
  // A mission without a wave time shows the full bar, marker at its end, not a broken one.
  MissionRecord.WaveMinutes = 0;
  MissionSeconds = 0;
  const auto none = Shot();
  const Area bar{W - 50, 10, W - 1, 500};
  EXPECT_LT(Changed(full, none, bar), bar.Pixels() / 50);
}

TEST_F(HudScreenshotTest, TheBossBarShowsTheBossHitPoints) {
  BossMode = 1;
  BossMaxHP = 400;
  BossHP = 400;
  const auto whole = Shot();
  const Area left{W / 2 - 45, 52, W / 2 - 10, 58};
  const Area right{W / 2 + 10, 52, W / 2 + 45, 58};
  EXPECT_GT(Count(whole, left, Red), left.Pixels() * 3 / 4);
  EXPECT_GT(Count(whole, right, Red), right.Pixels() * 3 / 4);
  BossHP = 100;  // a quarter: the bar ends at W / 2 - 25
  const auto quarter = Shot();
  EXPECT_GT(Count(quarter, {W / 2 - 48, 52, W / 2 - 28, 58}, Red), 100);
  EXPECT_EQ(Count(quarter, right, Red), 0);
  BossHP = 0;
  const auto gone = Shot();
  EXPECT_EQ(Count(gone, left, Red), 0);
  BossMode = 0;
}

TEST_F(HudScreenshotTest, TheScoreAndTheNewestMessageAreWrittenWhereTheyBelong) {
  MissionScore = 0;
  AddHudMessage("", 0, 1, 0);
  const auto before = Shot();
  MissionScore = 88888888;
  AddHudMessage("BOSS WEAPON DOWN", 0, 1, 0);
  const auto after = Shot();
  // The score's digits at (50, H - 59).
  const Area score{50, H - 59, 230, H - 40};
  EXPECT_GT(Changed(before, after, score), 40);
  // The newest line of the log, bright green, at (10, 10).
  const Area line{10, 10, 300, 30};
  EXPECT_EQ(Count(before, line, Green), 0);
  EXPECT_GT(Count(after, line, Green), 40);
}

TEST_F(HudScreenshotTest, AFullMessageLogAndEveryHudTextKeepApartOnTheScreen) {
  // The HUD's texts from real pixels (screentext::ScreenTexts), in Polish, whose letters
  // reach highest and lowest: ten log lines 15 px apart, each with its dark copy 2 px lower,
  // the heat warning, the cooldown numbers at the screen's bottom edge and the mission title.
  LoadLanguage("polish");
  const std::string texts[] = {LanguageTexts[59].Str(), LanguageTexts[60].Str(), LanguageTexts[61].Str(),
                               LanguageTexts[52].Str() + ": 250", rt::Utf8ToCp1250("Ściana ognia, żółć i gąszcz!")};
  for (int i = 0; i < 10; ++i) AddHudMessage(texts[i % 5], 0.4, 1, 0.4);
  PlayerState.Heat = 90;
  SelectedSecondary = 0;
  WeaponCooldowns[PilotProfiles.Ship(PilotSlot) + 9] = 60;
  for (int w = 2; w <= 9; ++w) WeaponCooldowns[w - 1] = 50;
  LevelTitleAlpha = 1;
  screentext::ScreenTexts shot;
  D().Frame();
  const char* keep = std::getenv("SKV_SCREENSHOT_DIR");
  shot.Read(keep ? std::string(keep) + "/hud-log.png" : "");
  int logLines = 0;
  for (const auto& l : shot.Lines()) {
    EXPECT_TRUE(screentext::ScreenTexts::Inside(l, {0, 0, W, H})) << "\"" << l.Text << "\" leaves the screen";
    if (l.Y <= 160 && l.X == 10) ++logLines;
  }
  EXPECT_EQ(logLines, 10);
  EXPECT_EQ(shot.Overlaps(), "");
  LoadLanguage("english");
}
