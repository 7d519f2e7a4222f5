// The mission HUD through whole mission frames of the real game on the generated data set, as
// the null renderer records them: the time bar (also without a wave time), the radar, the
// weapon row with its marks and cooldown numbers, the heat thresholds, the life, armour and
// boss bars, the kill percentage, the mission banner's fade and the message log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ITVMesh.h"
#include "MissionDriver.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uHud.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMissionPhases.h"
#include "uMissionState.h"
#include "uProfiles.h"

using missiondriver::MissionTest;
using missiondriver::TMissionDriver;

namespace {

constexpr double W = 1024;
constexpr double H = 768;

struct Rgba {
  double r, g, b, a;
};
Rgba Unpack(TVColour c) {
  return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, ((c >> 24) & 0xFF) / 255.0};
}
// Packed colours carry 8 bits a component.
constexpr double kColourTolerance = 0.5 / 255 + 1e-9;

void ExpectColour(TVColour actual, Rgba expected, const std::string& what) {
  const Rgba a = Unpack(actual);
  EXPECT_NEAR(a.r, expected.r, kColourTolerance) << what << " red";
  EXPECT_NEAR(a.g, expected.g, kColourTolerance) << what << " green";
  EXPECT_NEAR(a.b, expected.b, kColourTolerance) << what << " blue";
  EXPECT_NEAR(a.a, expected.a, kColourTolerance) << what << " alpha";
}

std::string Narrow(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

std::vector<tvcore::QuadCmd> Quads(const tvcore::Frame& f, const std::string& key) {
  std::vector<tvcore::QuadCmd> out;
  for (const auto& q : f.Quads())
    if (q.textureKey == key) out.push_back(q);
  return out;
}

// The quads drawn over a weapon box's rectangle (box k of the row, top at H - topFromBottom).
std::vector<std::string> KeysOverBox(const tvcore::Frame& f, int k, double topFromBottom) {
  const double right = W - 10 - 45 * (k - 1);
  std::vector<std::string> keys;
  for (const auto& q : f.Quads())
    if (q.x1 == right - 40 && q.x2 == right && q.y1 == H - topFromBottom && q.y2 == H - 10)
      keys.push_back(q.textureKey);
  return keys;
}

std::vector<tvcore::TextCmd> TextsAt(const tvcore::Frame& f, double x, double y) {
  std::vector<tvcore::TextCmd> out;
  for (const auto& t : f.Texts())
    if (std::abs(t.x - x) < 1e-3 && std::abs(t.y - y) < 1e-3) out.push_back(t);
  return out;
}

bool HasText(const tvcore::Frame& f, const std::string& text) {
  const auto texts = f.Texts();
  return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return Narrow(t.text) == text; });
}

// A shown copy of a template in the scene, standing for an enemy's body.
std::shared_ptr<ITVMesh> ShownCopy(const std::shared_ptr<ITVMesh>& source, const std::string& key) {
  std::shared_ptr<ITVMesh> copy = source->Duplicate(key, -1);
  copy->Enable(-1);
  return copy;
}

class HudTest : public MissionTest {
protected:
  // Ship type `ship`, owning every secondary weapon (items 6..13) so that their cooldowns are
  // not held at 100.
  void Start(int ship = 1, std::vector<int> upgrades = {6, 7, 8, 9, 10, 11, 12, 13}) {
    D().StartMission({.ship = ship, .upgrades = std::move(upgrades), .mission = 0});
    ASSERT_TRUE(D().Boxes().empty()) << D().Boxes().front().text;
    ASSERT_EQ(ScreenState, 200);
    ASSERT_EQ(GameConfig.Width(), W);
    ASSERT_EQ(GameConfig.Height(), H);
  }
  // One mission frame; the HUD it draws shows the state as it was set before it.
  const tvcore::Frame& Draw() {
    D().Frame();
    return TMissionDriver::LastFrame();
  }
};

}  // namespace

TEST_F(HudTest, TheHudIsDrawnBetweenTheMainPassAndThePresentPicturesFirst) {
  Start();
  const tvcore::Frame& f = Draw();
  const auto calls = f.Calls();
  auto at = [&](const std::string& name) { return std::find(calls.begin(), calls.end(), name) - calls.begin(); };
  EXPECT_LT(at("DrawGlow"), at("Begin2D"));
  EXPECT_LT(at("Begin2D"), at("End2D"));
  EXPECT_LT(at("End2D"), at("BeginText"));
  EXPECT_LT(at("BeginText"), at("EndText"));
  EXPECT_LT(at("EndText"), at("PresentFrame"));
  // Every picture of the HUD is a loaded texture: none is dropped as texture 0.
  for (const char* key : {"time_bkg", "time_fill", "time_border", "time_button", "radar_tlo", "okno1", "i_tlo1",
                          "i_tlo", "i_spec1", "i11", "i18", "i1", "lasertlo", "laser", "pas_tlo", "pas_life",
                          "pas_armo", "ico_life", "ico_shield"})
    EXPECT_FALSE(Quads(f, key).empty()) << key;
}

// ---- Time bar ----

TEST_F(HudTest, TheTimeBarFollowsTheWaveTimeAndReadsFullPastItOrWithoutOne) {
  struct Case {
    std::int32_t minutes, seconds;
    double fillBottom, markerTop;
  };
  const Case cases[] = {
      {3, 0, 15, 10},
      {3, 90, 265, 260},
      {3, 180, 515, 510},
      // Past the wave time the bar is full and the marker moves on, 5 pixels per percent.
      {3, 181, 520, 10 + 5 * (100.0 * 181 / 180)},
      {3, 183, 520, 10 + 5 * (100.0 * 183 / 180)},
      // A mission record without a wave time (a short mission file) reads full from the start.
      {0, 0, 520, 510},
      {0, 12, 520, 510},
      {-2, 30, 520, 510},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE("wave minutes " + std::to_string(c.minutes) + ", second " + std::to_string(c.seconds));
    MissionRecord.WaveMinutes = c.minutes;
    MissionSeconds = c.seconds;
    const tvcore::Frame& f = Draw();
    const auto fill = Quads(f, "time_fill");
    const auto marker = Quads(f, "time_button");
    ASSERT_EQ(fill.size(), 1u);
    ASSERT_EQ(marker.size(), 1u);
    EXPECT_EQ(fill[0].x1, W - 50);
    EXPECT_EQ(fill[0].x2, W + 14);
    EXPECT_EQ(fill[0].y1, 15);
    EXPECT_NEAR(fill[0].y2, c.fillBottom, 1e-3);
    EXPECT_NEAR(marker[0].y1, c.markerTop, 1e-3);
    EXPECT_NEAR(marker[0].y2, c.markerTop + 32, 1e-3);
    for (const char* frame : {"time_bkg", "time_border"}) {
      const auto q = Quads(f, frame);
      ASSERT_EQ(q.size(), 1u);
      EXPECT_EQ(q[0].y1, 10);
      EXPECT_EQ(q[0].y2, 522);
    }
  }
}

// ---- Radar ----

TEST_F(HudTest, TheRadarShowsTheShipAndEveryLivingEnemyAtOneFifteenthOfTheirPlace) {
  Start();
  PlayerState.ShipMesh->SetPosition(-150, 150, 75);
  // Slot 3 lives, slot 7 is a drifting wreck, slot 12 is free.
  struct Slot {
    int slot;
    std::uint8_t active;
    double hp;
    float x, z;
  };
  const Slot slots[] = {{3, 1, 40, 600, -300}, {7, 1, kWreckHP, 450, 150}, {12, 0, 40, 300, 0}};
  for (const Slot& s : slots) {
    TEnemyRecord& e = Enemies[s.slot];
    e.Body = ShownCopy(EnemyTemplates[1], "radar_test" + std::to_string(s.slot));
    e.Body->SetPosition(s.x, 150, s.z);
    e.Active = s.active;
    e.HP = s.hp;
  }
  // The frame draws the radar from the meshes' places; only the drawing matters here, so the
  // phases after it meet no half-made enemies.
  mf->Engine->ClearFrame(0);
  mf->Screen2D->Begin2D();
  HudPictures();
  mf->Engine->PresentFrame();
  for (const Slot& s : slots) Enemies[s.slot] = TEnemyRecord{};

  // The dots are the frame's two-pixel boxes (the mission's fade-in adds a box of its own).
  std::vector<tvcore::BoxCmd> boxes;
  for (const auto& b : TMissionDriver::LastFrame().Boxes())
    if (b.x2 - b.x1 == 2) boxes.push_back(b);
  ASSERT_EQ(boxes.size(), 2u);
  auto expectDot = [&](const tvcore::BoxCmd& b, double x, double z, Rgba colour, const std::string& what) {
    const double cx = W - 125 - z / 15;
    const double cy = 120 - x / 15;
    EXPECT_NEAR(b.x1, cx - 1, 1e-3) << what;
    EXPECT_NEAR(b.y1, cy - 1, 1e-3) << what;
    EXPECT_NEAR(b.x2, cx + 1, 1e-3) << what;
    EXPECT_NEAR(b.y2, cy + 1, 1e-3) << what;
    for (TVColour c : b.colours) ExpectColour(c, colour, what);
  };
  expectDot(boxes[0], -150, 75, {1, 1, 0, 0.8}, "ship");
  expectDot(boxes[1], 600, -300, {1, 0, 0, 0.8}, "enemy");
}

// ---- Weapon row ----

TEST_F(HudTest, HeatSwitchesThePrimaryBoxTheWarningAndTheLabelAtItsThresholds) {
  struct Case {
    double heat;
    const char* box;
    bool warning;
    Rgba label;
  };
  const Case cases[] = {
      {0, "i_tlo1", false, {1, 0.5, 0.4, 1}},
      {75, "i_tlo1", false, {1, 0.5, 0.4, 1}},
      {75.1, "i_tlo1", true, {1, 0.5, 0.4, 1}},
      {78.9, "i_tlo1", true, {1, 0.5, 0.4, 1}},
      {79, "i_tlo10", true, {1, 0.5, 0.4, 1}},
      {95, "i_tlo10", true, {1, 0.5, 0.4, 1}},
      {95.1, "i_tlo10", true, {1, 0.5, 0.5, 1}},
  };
  Start();
  const std::string warning = LanguageText(115);
  const std::string label = LanguageText(73);
  ASSERT_FALSE(warning.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE("heat " + std::to_string(c.heat));
    PlayerState.Heat = c.heat;
    const tvcore::Frame& f = Draw();
    const auto back = KeysOverBox(f, 1, 60);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], c.box);

    const auto warn = TextsAt(f, W / 2 - MeasureText(22, warning) / 2.0, H - 120);
    if (c.warning) {
      ASSERT_EQ(warn.size(), 1u);
      EXPECT_EQ(Narrow(warn[0].text), warning);
      ExpectColour(warn[0].colour, {1, 0.3, 0.3, 0.9}, "warning");
    } else {
      EXPECT_TRUE(warn.empty());
    }
    const auto labels = TextsAt(f, 165, H - 73);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(Narrow(labels[0].text), label);
    ExpectColour(labels[0].colour, c.label, "heat label");

    // The gauge fills from x 165 to 164 + heat.
    const auto gauge = Quads(f, "laser");
    ASSERT_EQ(gauge.size(), 1u);
    EXPECT_NEAR(gauge[0].x2, 164 + c.heat, 1e-3);
    EXPECT_EQ(gauge[0].y1, H - 55);
    EXPECT_EQ(gauge[0].y2, H - 61);
  }
}

TEST_F(HudTest, TheSelectionMarkShowsWhetherTheSelectedWeaponOrTheSpecialIsReady) {
  struct Case {
    std::uint8_t selected;
    double weaponCooldown;   // entry selected - 1 (weapons) or the special's entry
    int box;
    std::vector<std::string> marks;  // quads over the box's background rectangle, in order
  };
  const Case cases[] = {
      {5, 0, 7, {"i_tlo2"}},
      {5, 3, 7, {"i_tlo20"}},
      {9, 0.01, 11, {"i_tlo20"}},
      {0, 0, 2, {"i_tlo2", "i_tlo2"}},
      {0, 12, 2, {"i_tlo2", "i_tlo20"}},
      // 1 is never selected: no mark.
      {1, 0, 3, {}},
  };
  Start(2);
  for (const Case& c : cases) {
    SCOPED_TRACE("selected " + std::to_string(c.selected) + " cooldown " + std::to_string(c.weaponCooldown));
    WeaponCooldowns.fill(0);
    SelectedSecondary = c.selected;
    WeaponCooldowns[c.selected == 0 ? 2 + 8 : std::max(c.selected - 1, 0)] = c.weaponCooldown;
    const tvcore::Frame& f = Draw();
    EXPECT_EQ(KeysOverBox(f, c.box, 60), c.marks);
  }
}

TEST_F(HudTest, OnlyOwnedSecondariesGetFramesAndIconsTintedByTheirCooldown) {
  // Weapons 3 and 8 (items 7 and 12) are owned.
  Start(1, {7, 12});
  WeaponCooldowns[2] = 0;   // weapon 3 ready
  WeaponCooldowns[7] = 20;  // weapon 8 cooling
  const tvcore::Frame& f = Draw();
  for (int w = 2; w <= 9; ++w) {
    SCOPED_TRACE("weapon " + std::to_string(w));
    const bool owned = w == 3 || w == 8;
    const std::vector<std::string> expected =
        owned ? std::vector<std::string>{"i_tlo", "i" + std::to_string(w + 9)} : std::vector<std::string>{};
    EXPECT_EQ(KeysOverBox(f, w + 2, 50), expected);
  }
  // Frames: top corners brighter than the bottom ones.
  const auto frame = Quads(f, "i_tlo");
  ASSERT_EQ(frame.size(), 4u);  // primary, special, weapons 3 and 8
  ExpectColour(frame[0].colours[0], {1, 1, 1, 0.2}, "frame top");
  ExpectColour(frame[0].colours[2], {1, 1, 1, 0.1}, "frame bottom");
  // Icons: g = 0.9 - c / 50 in green, blue and alpha.
  const auto ready = Quads(f, "i12");
  const auto cooling = Quads(f, "i17");
  ASSERT_EQ(ready.size(), 1u);
  ASSERT_EQ(cooling.size(), 1u);
  ExpectColour(ready[0].colours[3], {1, 0.9, 0.9, 0.9}, "ready icon");
  ExpectColour(cooling[0].colours[1], {1, 0.5, 0.5, 0.5}, "cooling icon");
}

TEST_F(HudTest, CooldownNumbersShowRoundedOnlyWhileAWeaponOrTheSpecialCools) {
  struct Case {
    int ship;
    int entry;       // of WeaponCooldowns
    double value;
    double x;        // where its number stands
    const char* shown;  // nullptr: no number
  };
  const Case cases[] = {
      // Weapon w's number stands at W - 35 - 45 (w + 1).
      {1, 1, 100, W - 35 - 45 * 3, nullptr},
      {1, 1, 99.6, W - 35 - 45 * 3, "100"},
      {1, 4, 2.5, W - 35 - 45 * 6, "2"},
      {1, 4, 3.5, W - 35 - 45 * 6, "4"},
      {1, 8, 0.4, W - 35 - 45 * 10, "0"},
      {1, 8, 0, W - 35 - 45 * 10, nullptr},
      // The special of ship types 1..4 cools in entries 9..12, of type 5 in entry 14.
      {1, 9, 144.4, W - 80, "144"},
      {1, 9, 145, W - 80, nullptr},
      {3, 11, 60, W - 80, "60"},
      {5, 14, 0.5, W - 80, "0"},
      {5, 14, 37.2, W - 80, "37"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE("ship " + std::to_string(c.ship) + " entry " + std::to_string(c.entry) + " = " +
                 std::to_string(c.value));
    PilotProfiles.Ship(PilotSlot) = c.ship;
    WeaponCooldowns.fill(0);
    WeaponCooldowns[c.entry] = c.value;
    const tvcore::Frame& f = Draw();
    const auto texts = TextsAt(f, c.x, H - 10);
    if (!c.shown) {
      EXPECT_TRUE(texts.empty());
      continue;
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(Narrow(texts[0].text), c.shown);
    ExpectColour(texts[0].colour, {1, 1, 1, 0.9}, "number");
    // Its dark twin one pixel up and to the left.
    const auto twin = TextsAt(f, c.x - 1, H - 11);
    ASSERT_EQ(twin.size(), 1u);
    ExpectColour(twin[0].colour, {0, 0, 0, 0.9}, "twin");
  }
}

TEST_F(HudTest, ThePrimaryIconReddensWithHeatAndOnlyTheFourWeaponsHaveOne) {
  Start();
  PlayerState.Heat = 55;
  const tvcore::Frame& f = Draw();
  const auto icon = Quads(f, "i1");
  ASSERT_EQ(icon.size(), 2u);
  const double fade = 1 - 55.0 / 110;
  const double red = 55.0 / 110;
  ExpectColour(icon[0].colours[0], {fade, fade, fade, fade}, "tinted first corner");
  for (int k = 1; k < 4; ++k) ExpectColour(icon[0].colours[k], {red, 0, 0, red}, "tinted corner");
  for (int k = 0; k < 4; ++k) ExpectColour(icon[1].colours[k], {fade, fade, fade, fade}, "plain corner");
  EXPECT_EQ(icon[0].x1, W - 48);
  EXPECT_EQ(icon[0].y2, H - 12);

  // A weapon byte beyond the four draws no primary icon.
  PilotProfiles.Weapon(PilotSlot) = 4;
  const tvcore::Frame& g = Draw();
  for (const char* key : {"i1", "i2", "i3", "i4", "i5"}) {
    for (const auto& q : Quads(g, key)) EXPECT_NE(q.x1, W - 48) << key;
  }
}

// ---- Bars ----

TEST_F(HudTest, LifeAndArmourBarsRiseFromTheirBaseByTheirValue) {
  Start();
  PlayerState.Life = 64;
  PlayerState.Armour = 0;
  const tvcore::Frame& f = Draw();
  const auto life = Quads(f, "pas_life");
  const auto armour = Quads(f, "pas_armo");
  ASSERT_EQ(life.size(), 1u);
  ASSERT_EQ(armour.size(), 1u);
  EXPECT_EQ(life[0].x1, 32);
  EXPECT_EQ(life[0].y1, H - 133);
  EXPECT_EQ(life[0].y2, H - 133 - 64);
  EXPECT_EQ(armour[0].x1, 68);
  EXPECT_EQ(armour[0].y2, H - 133);
}

TEST_F(HudTest, TheBossBarShowsTheBossHitPointsOnlyInTheBossFightWhileItLives) {
  struct Case {
    std::uint8_t bossMode;
    std::int32_t hp, maxHp;
    bool shown;
    double length;
  };
  const Case cases[] = {
      {1, 50, 200, true, 25},
      {1, 200, 200, true, 100},
      {1, 1, 3, true, 100.0 / 3},
      {1, 0, 200, false, 0},
      {1, -40, 200, false, 0},
      {0, 200, 200, false, 0},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE("boss mode " + std::to_string(c.bossMode) + " hp " + std::to_string(c.hp));
    BossMode = c.bossMode;
    BossHP = c.hp;
    BossMaxHP = c.maxHp;
    const tvcore::Frame& f = Draw();
    std::vector<tvcore::BoxCmd> bar;
    for (const auto& b : f.Boxes())
      if (b.y1 == 45 || b.y1 == 50) bar.push_back(b);
    if (!c.shown) {
      EXPECT_TRUE(bar.empty());
      continue;
    }
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(bar[0].x1, W / 2 - 55);
    EXPECT_EQ(bar[0].x2, W / 2 + 55);
    ExpectColour(bar[0].colours[0], {0, 0, 0, 0.5}, "background");
    EXPECT_EQ(bar[1].x1, W / 2 - 50);
    EXPECT_NEAR(bar[1].x2, W / 2 - 50 + c.length, 1e-3);
    ExpectColour(bar[1].colours[0], {1, 0.4, 0.4, 0.65}, "bar first corner");
    ExpectColour(bar[1].colours[2], {1, 0.4, 0.4, 0.7}, "bar other corner");
  }
  BossMode = 0;
}

// ---- Texts ----

TEST_F(HudTest, TheKillPercentageReadsLowAndStaysWithin0To100) {
  struct Case {
    std::int32_t killed, spawned, percent;
  };
  const Case cases[] = {
      {0, 0, 0}, {1, 1, 50}, {10, 10, 90}, {2, 5, 33}, {99, 99, 99}, {300, 99, 100}, {-3, 4, 0},
      // Exactly 29 and 57 percent: no rounding error of a real quotient takes a point off.
      {29, 99, 29}, {57, 99, 57}, {87, 149, 58},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.killed) + " of " + std::to_string(c.spawned));
    EnemiesKilled = c.killed;
    EnemiesSpawned = c.spawned;
    EXPECT_EQ(KillPercentage(), c.percent);
    const tvcore::Frame& f = Draw();
    const std::string number = std::to_string(c.percent);
    // Right-aligned at x 150 by the number alone; the "%" extends beyond.
    const auto texts = TextsAt(f, 150 - MeasureText(22, number), H - 115);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(Narrow(texts[0].text), number + "%");
    ExpectColour(texts[0].colour, {1, 1, 1, 0.8}, "percentage");
  }
}

TEST_F(HudTest, ScoreAndItsLabelStandBottomLeftWithTheirTwins) {
  Start();
  MissionScore = 12345;
  const tvcore::Frame& f = Draw();
  const auto score = TextsAt(f, 50, H - 59);
  const auto twin = TextsAt(f, 51, H - 58);
  ASSERT_EQ(score.size(), 1u);
  ASSERT_EQ(twin.size(), 1u);
  EXPECT_EQ(Narrow(score[0].text), "12345");
  EXPECT_EQ(score[0].fontKey, "Font22");
  ExpectColour(twin[0].colour, {0, 0, 0, 0.5}, "score twin");
  const auto label = TextsAt(f, 40, H - 70);
  ASSERT_EQ(label.size(), 1u);
  EXPECT_EQ(Narrow(label[0].text), LanguageText(52) + ":");
  EXPECT_EQ(label[0].fontKey, "Arial42");
}

TEST_F(HudTest, TheMissionBannerFadesOutAndIsGoneAtZero) {
  Start();
  LevelTitleAlpha = 1;
  MissionRecord.Title.Assign("desert storm");
  const tvcore::Frame& f = Draw();
  const std::string title = "DESERT STORM";
  const std::string number = "--[ " + std::to_string(MissionIndex + 1) + " ]--";
  const auto banner = TextsAt(f, W / 2 - MeasureText(62, title) / 2.5, 225);
  const auto titleText = TextsAt(f, W / 2 - 50 - MeasureText(42, title) / 3, 240);
  ASSERT_EQ(banner.size(), 1u);
  ASSERT_EQ(titleText.size(), 1u);
  EXPECT_EQ(Narrow(banner[0].text), number);
  EXPECT_EQ(Narrow(titleText[0].text), title);
  EXPECT_EQ(titleText[0].fontKey, "Font42");
  ExpectColour(titleText[0].colour, {1, 1, 1, 1}, "title at full strength");
  // 30 ms frames: 0.0018 a frame.
  EXPECT_NEAR(LevelTitleAlpha, 1 - 30 * 0.00006, 1e-12);

  // The last step lands below 0 and is set to 0; no banner is drawn then.
  LevelTitleAlpha = 0.001;
  EXPECT_TRUE(HasText(Draw(), title));
  EXPECT_EQ(LevelTitleAlpha, 0);
  EXPECT_FALSE(HasText(Draw(), title));
  EXPECT_FALSE(HasText(TMissionDriver::LastFrame(), number));
  // A negative value is set to 0 without a banner.
  LevelTitleAlpha = -0.5;
  EXPECT_FALSE(HasText(Draw(), title));
  EXPECT_EQ(LevelTitleAlpha, 0);
}

TEST_F(HudTest, TheMessageLogRollsOverNewestOnTopAndCutsLongLines) {
  Start();
  for (int k = 1; k <= 11; ++k) AddHudMessage("message " + std::to_string(k), 0.1 * k / 2, 0.5, 1);
  // Eleven messages in ten lines: the first dropped out.
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(HudMessages[i].Text.Str(), "message " + std::to_string(i + 1)) << i;
    EXPECT_DOUBLE_EQ(HudMessages[i].R, 0.1 * (i + 1) / 2) << i;
  }
  const std::string longLine(60, 'x');
  AddHudMessage(longLine, 0.2, 0.4, 0.6);
  EXPECT_EQ(HudMessages[10].Text.Str(), longLine.substr(0, 50));
  EXPECT_EQ(HudMessages[9].Text.Str(), "message 11");
  EXPECT_EQ(HudMessages[1].Text.Str(), "message 3");

  const tvcore::Frame& f = Draw();
  struct Row {
    int entry;
    std::string text;
    double alpha, twinAlpha;
  };
  const Row rows[] = {
      {10, longLine.substr(0, 50), 0.99, 1},
      {9, "message 11", 9 / 11.0 + 0.1, 9 / 11.0 + 0.1},
      {1, "message 3", 1 / 11.0 + 0.1, 1 / 11.0 + 0.1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("entry " + std::to_string(r.entry));
    const double y = 160 - 15 * r.entry;
    const auto text = TextsAt(f, 10, y);
    const auto twin = TextsAt(f, 12, y + 2);
    ASSERT_EQ(text.size(), 1u);
    ASSERT_EQ(twin.size(), 1u);
    EXPECT_EQ(Narrow(text[0].text), r.text);
    const THudMessage& m = HudMessages[r.entry];
    ExpectColour(text[0].colour, {m.R, m.G, m.B, r.alpha}, "line");
    ExpectColour(twin[0].colour, {0, 0, 0, r.twinAlpha}, "twin");
  }
}
