// Secondary weapons and ship specials on a real mission through the mission driver: the
// trigger and the number keys through whole mission frames with scripted input, the effect of
// each weapon and special and the ends of the timed effects through their phases.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ITVActor.h"
#include "ShotsFixture.h"
#include "TestSeams.h"
#include "core/ScanCodes.h"
#include "uMissionPhases.h"
#include "uShots.h"

using missiondriver::TPilot;
using shotstest::kDt;
using shotstest::ShotsTest;

namespace {

// Upgrade items 6..13: the secondary weapons 2..9.
const std::vector<int> kAllWeapons = {6, 7, 8, 9, 10, 11, 12, 13};
// One frame of cooldown decay, where the cooldown phase runs after the firing phase.
constexpr double kOneFrameDecay = 0.0008 * kDt + 1e-9;

int CountBullets(std::uint8_t kind) {
  int n = 0;
  for (int i = 1; i <= 100; ++i) n += PlayerState.Bullets[i].Active != 0 && PlayerState.Bullets[i].Kind == kind;
  return n;
}

// The selected weapon fires once with the trigger held in this phase call.
void Pull() {
  MouseBtn2 = 1;
  FireSecondary();
  MouseBtn2 = 0;
}

void ReadyAll() { WeaponCooldowns.fill(0); }

class SecondaryTest : public ShotsTest {
protected:
  void TearDown() override {
    tvtest::ResetInput();
    tvtest::SetFixedFrameTime(kDt);
    ShotsTest::TearDown();
  }
};

}  // namespace

// ---- The trigger ----

TEST_F(SecondaryTest, HoldingTheTriggerFiresTheReadyWeaponOnceUntilItsCooldownIsZeroAgain) {
  Start({.ship = 1, .upgrades = {8, 10}, .mission = 0});
  SelectedSecondary = 6;
  ReadyAll();
  Silence();

  D().Frame({tvtest::Key(DIK_RETURN)});
  EXPECT_EQ(CountBullets(1), 1);
  EXPECT_TRUE(Sounding(SoundItem::Rocket));
  EXPECT_NEAR(WeaponCooldowns[5], 14, kOneFrameDecay);
  D().Frames(10);  // still held
  EXPECT_EQ(CountBullets(1), 1);

  // Ready only at exactly 0.
  WeaponCooldowns[5] = 0.01;
  D().Frame();
  EXPECT_EQ(CountBullets(1), 1);
  WeaponCooldowns[5] = 0;
  D().Frame();
  EXPECT_EQ(CountBullets(1), 2);

  // The second mouse button pulls the trigger too.
  D().Frame({tvtest::Key(DIK_RETURN, false)});
  WeaponCooldowns[5] = 0;
  D().Frame({tvtest::Button(2)});
  EXPECT_EQ(CountBullets(1), 3);
  D().Frame({tvtest::Button(2, false)});

  // A weapon the pilot does not own is held unavailable: nothing fires.
  SelectedSecondary = 7;
  WeaponCooldowns[6] = 0;
  D().Frame({tvtest::Key(DIK_RETURN)});
  EXPECT_EQ(CountBullets(2), 0);
  EXPECT_GT(WeaponCooldowns[6], 99.9);  // held at 100, less this frame's cooling

  // Weapon 4 selected by its key while the beam cools down: the trigger shows nothing.
  D().Frame({tvtest::Key(DIK_RETURN, false)});
  WeaponCooldowns[3] = 20;
  D().Frame({tvtest::Key(DIK_6)});
  EXPECT_EQ(SelectedSecondary, 4);
  D().Frame({tvtest::Key(DIK_6, false), tvtest::Key(DIK_RETURN)});
  EXPECT_FALSE(PlayerState.BeamMesh->IsEnabled());
  EXPECT_GT(WeaponCooldowns[3], 19.9);
}

// ---- The secondary weapons ----

TEST_F(SecondaryTest, EachSecondaryWeaponHasItsEffectSoundAndCooldown) {
  Start({.ship = 1, .upgrades = kAllWeapons, .mission = 0});
  struct TCase {
    std::uint8_t weapon;
    double cooldown;
    std::function<void()> check;
  };
  // The ship is at (-200, 0); enemy 1 is 499 away, enemy 2 501, enemy 3 a wreck 100 away.
  auto rocket = [](std::uint8_t kind, double damage, int sound) {
    return [=] {
      ASSERT_EQ(CountBullets(kind), 1);
      const TPlayerBullet& b = PlayerState.Bullets[1];
      EXPECT_DOUBLE_EQ(b.Damage, damage);
      EXPECT_DOUBLE_EQ(b.VX, 0.1);
      EXPECT_DOUBLE_EQ(b.VZ, 0);
      EXPECT_FLOAT_EQ(b.Mesh->GetPosition().x, -150);
      EXPECT_TRUE(Sounding(sound));
      EXPECT_DOUBLE_EQ(Enemies[1].HP, 1000);
    };
  };
  const TCase cases[] = {
      {2, 60,
       [] {
         EXPECT_TRUE(PlayerState.ShieldMesh->IsEnabled());
         EXPECT_DOUBLE_EQ(Enemies[1].HP, 1000);
       }},
      {3, 42,
       [] {
         EXPECT_DOUBLE_EQ(Enemies[1].HP, 800);
         EXPECT_DOUBLE_EQ(Enemies[2].HP, 1000);
         EXPECT_DOUBLE_EQ(Enemies[3].HP, kWreckHP - 200);
         EXPECT_DOUBLE_EQ(CameraShake, 3);
       }},
      {4, 44,
       [] {
         EXPECT_TRUE(PlayerState.BeamMesh->IsEnabled());
         EXPECT_DOUBLE_EQ(Enemies[1].HP, 1000);
       }},
      {5, 54,
       [] {
         EXPECT_DOUBLE_EQ(Enemies[1].HP, 900);
         EXPECT_DOUBLE_EQ(Enemies[2].HP, 900);
         EXPECT_DOUBLE_EQ(Enemies[4].HP, 1000);  // a free slot
         EXPECT_DOUBLE_EQ(CameraShake, 5);
       }},
      {6, 14, rocket(1, 120, SoundItem::Rocket)},
      {7, 25, rocket(2, 120, SoundItem::HomingRocket)},
      {8, 16, rocket(1, 200, SoundItem::Rocket)},
      {9, 26, rocket(2, 200, SoundItem::HomingRocket)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("weapon " + std::to_string(c.weapon));
    ClearEnemies();
    for (int i = 1; i <= 100; ++i)
      if (PlayerState.Bullets[i].Active) {
        PlayerState.Bullets[i].Mesh->Destroy();
        PlayerState.Bullets[i] = {};
      }
    PlayerState.ShieldMesh->Enable(0);
    PlayerState.BeamMesh->Enable(0);
    CameraShake = 0;
    Silence();
    ReadyAll();
    PlaceEnemy(1, -200 + 499, 0, 1000);
    PlaceEnemy(2, -200 + 501, 0, 1000);
    PlaceEnemy(3, -100, 0, kWreckHP);
    PlaceEnemy(4, 0, 0, 1000).Active = 0;
    SelectedSecondary = c.weapon;

    Pull();

    c.check();
    for (int k = 0; k <= 14; ++k) EXPECT_EQ(WeaponCooldowns[k], k == c.weapon - 1 ? c.cooldown : 0) << "entry " << k;
    // Not ready: a second pull changes nothing.
    const double shake = CameraShake;
    const double hp = Enemies[1].HP;
    Pull();
    EXPECT_EQ(Enemies[1].HP, hp);
    EXPECT_EQ(CameraShake, shake);
    EXPECT_LE(ActiveBullets(), 1);
  }
}

TEST_F(SecondaryTest, InTheBossFightShockWaveAndBlastAlsoTakeBossHitPointsAndShakeBy3) {
  Start({.ship = 1, .upgrades = kAllWeapons, .mission = 0});
  BossMode = 1;
  struct TCase {
    std::uint8_t weapon;
    std::int32_t bossHP;
  };
  for (const TCase& c : {TCase{3, 800}, TCase{5, 900}}) {
    SCOPED_TRACE("weapon " + std::to_string(c.weapon));
    ClearEnemies();
    ReadyAll();
    PlaceEnemy(2, 100, 0, 1000);  // the boss's record, 300 from the ship
    BossHP = 1000;
    CameraShake = 0;
    SelectedSecondary = c.weapon;
    Pull();
    EXPECT_EQ(BossHP, c.bossHP);
    EXPECT_DOUBLE_EQ(Enemies[2].HP, c.bossHP);
    EXPECT_DOUBLE_EQ(CameraShake, 3);
  }
}

// ---- The ship specials ----

TEST_F(SecondaryTest, EachShipSpecialHasItsEffectSoundAndCooldown) {
  Start({.ship = 1, .mission = 0});
  struct TCase {
    std::int32_t ship;
    int entry;
    double cooldown;
    bool beginSound;
    std::function<void()> check;
  };
  const TCase cases[] = {
      {1, 9, 30, true, [] { EXPECT_EQ(Invulnerable, 1); }},
      {2, 10, 44, false, [] { EXPECT_EQ(TimeStop, 1); }},
      {3, 11, 40, true, [] { EXPECT_EQ(EnemyFireFrozen, 1); }},
      {4, 12, 64, false,
       [] {
         EXPECT_DOUBLE_EQ(Enemies[1].HP, -60);
         EXPECT_DOUBLE_EQ(Enemies[2].HP, -60);        // at 0 hit points it dies too
         EXPECT_DOUBLE_EQ(Enemies[3].HP, kWreckHP);   // a wreck is left alone
         EXPECT_DOUBLE_EQ(Enemies[4].HP, 100);        // a free slot
       }},
      {5, 14, 35, true,
       [] {
         EXPECT_EQ(PlayerState.Life, 60);
         EXPECT_EQ(PlayerState.Armour, 0);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("ship type " + std::to_string(c.ship));
    PilotProfiles.Ship(PilotSlot) = c.ship;
    SelectedSecondary = 0;
    Invulnerable = TimeStop = EnemyFireFrozen = 0;
    PlayerState.Life = 40;
    PlayerState.Armour = 20;
    ClearEnemies();
    PlaceEnemy(1, 500, 0, 100);
    PlaceEnemy(2, 500, 200, 0);
    PlaceEnemy(3, 500, -200, kWreckHP);
    PlaceEnemy(4, 500, 300, 100).Active = 0;
    Silence();
    ReadyAll();
    WeaponCooldowns[c.entry] = 0.5;  // not ready: nothing happens
    Pull();
    EXPECT_EQ(WeaponCooldowns[c.entry], 0.5);
    EXPECT_EQ(Invulnerable + TimeStop + EnemyFireFrozen, 0);
    EXPECT_EQ(PlayerState.Life, 40);
    EXPECT_DOUBLE_EQ(Enemies[1].HP, 100);

    WeaponCooldowns[c.entry] = 0;
    Pull();
    c.check();
    EXPECT_EQ(Sounding(SoundItem::SpecialBegin), c.beginSound);
    for (int k = 0; k <= 14; ++k) EXPECT_EQ(WeaponCooldowns[k], k == c.entry ? c.cooldown : 0) << "entry " << k;
  }
}

TEST_F(SecondaryTest, RepairMovesArmourIntoLifeUpTo100) {
  Start({.ship = 5, .mission = 0});
  struct TCase {
    int life, armour, lifeAfter, armourAfter;
  };
  const TCase cases[] = {{100, 50, 100, 50}, {40, 20, 60, 0}, {40, 100, 100, 40}, {0, 0, 0, 0}, {99, 1, 100, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE("life " + std::to_string(c.life) + " armour " + std::to_string(c.armour));
    SelectedSecondary = 0;
    ReadyAll();
    PlayerState.Life = c.life;
    PlayerState.Armour = c.armour;
    Pull();
    EXPECT_EQ(PlayerState.Life, c.lifeAfter);
    EXPECT_EQ(PlayerState.Armour, c.armourAfter);
    EXPECT_EQ(WeaponCooldowns[14], 35);  // the cooldown starts even when nothing moved
  }
}

// Annihilation in the boss fight takes 60 from the boss only once the boss has spawned into
// an active slot of 1..20; otherwise it hits nothing, and its cooldown starts all the same.
TEST_F(SecondaryTest, AnnihilationInTheBossFightHitsOnlyASpawnedBoss) {
  Start({.ship = 4, .mission = 0});
  BossMode = 1;
  struct TCase {
    const char* what;
    std::uint8_t spawned;
    std::int32_t slot;
    bool slotActive;
    bool hit;
  };
  const TCase cases[] = {
      {"the boss in slot 3", 1, 3, true, true},
      {"no boss yet, slot 0", 0, 0, false, false},
      {"no boss yet, slot 3 left from an earlier mission", 0, 3, true, false},
      {"the boss's slot freed", 1, 3, false, false},
      {"a slot outside 1..20", 1, 21, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearEnemies();
    ReadyAll();
    SelectedSecondary = 0;
    BossSpawned = c.spawned;
    BossEnemySlot = c.slot;
    if (c.slotActive) PlaceEnemy(3, 1000, 0, 2000);
    PlaceEnemy(5, 500, 0, 100);  // not the boss: never touched in the boss fight
    CameraShake = 0;
    Pull();
    if (c.slotActive) {
      EXPECT_DOUBLE_EQ(Enemies[3].HP, c.hit ? 2000 - 60 : 2000);
    }
    EXPECT_DOUBLE_EQ(Enemies[5].HP, 100);
    EXPECT_DOUBLE_EQ(CameraShake, c.hit ? 3 : 0);
    EXPECT_EQ(WeaponCooldowns[12], 64);
  }
}

TEST_F(SecondaryTest, TimeStopInTheBossFightPausesTheBossUntilItEnds) {
  Start({.ship = 2, .mission = 0});
  BossMode = 1;
  SelectedSecondary = 0;
  ReadyAll();
  Pull();
  EXPECT_EQ(TimeStop, 1);
  EXPECT_TRUE(BossActor->Object()->Clock.Paused);
  WeaponCooldowns[10] = 34.9;
  EndTimedEffects();
  EXPECT_EQ(TimeStop, 0);
  EXPECT_FALSE(BossActor->Object()->Clock.Paused);
  EXPECT_FLOAT_EQ(BossActor->Object()->Clock.Speed, 1.0f);
}

// ---- The ends of the timed effects ----

// Each effect ends at the first frame whose entry lies below the end of its span. A frame
// long enough to carry the entry past the whole span in one step ends it too: that frame
// comes after a stall, when the frame time is not capped.
TEST_F(SecondaryTest, TimedEffectsEndOnceTheirEntryRunsBelowTheEndOfTheirSpan) {
  Start({.ship = 1, .upgrades = kAllWeapons, .mission = 0});
  struct TEffect {
    const char* name;
    int entry;
    double end, spanStart;  // the span of the window: spanStart < entry < end
    std::function<void()> start;
    std::function<bool()> on;
    bool endSound;
  };
  const TEffect effects[] = {
      {"cease-fire", 11, 23, 13, [] { EnemyFireFrozen = 1; }, [] { return EnemyFireFrozen == 1; }, true},
      {"invulnerability", 9, 26, 20, [] { Invulnerable = 1; }, [] { return Invulnerable == 1; }, true},
      {"shield", 1, 45, 20, [] { PlayerState.ShieldMesh->Enable(-1); },
       [] { return PlayerState.ShieldMesh->IsEnabled(); }, false},
      {"beam", 3, 38, 10, [] { PlayerState.BeamMesh->Enable(-1); }, [] { return PlayerState.BeamMesh->IsEnabled(); },
       false},
      {"time stop", 10, 35, 25, [] { TimeStop = 1; }, [] { return TimeStop == 1; }, false},
  };
  for (const TEffect& e : effects) {
    struct TRow {
      const char* what;
      double entry;
      bool endsNow;
    };
    const TRow rows[] = {
        {"just above the end", e.end + 0.01, false},
        {"just below the end", e.end - 0.01, true},
        {"at the start of the span", e.spanStart, true},
        {"past the span after a long frame", e.spanStart - 3, true},
        {"at 0", 0, true},
    };
    for (const TRow& r : rows) {
      SCOPED_TRACE(std::string(e.name) + ", " + r.what);
      Silence();
      e.start();
      WeaponCooldowns[e.entry] = r.entry;
      EndTimedEffects();
      EXPECT_EQ(e.on(), !r.endsNow);
      EXPECT_EQ(Sounding(SoundItem::SpecialEnd), r.endsNow && e.endSound);
      // An effect that is not on makes no end sound.
      if (!e.on()) {
        Silence();
        EndTimedEffects();
        EXPECT_FALSE(Sounding(SoundItem::SpecialEnd));
      }
    }
    WeaponCooldowns[e.entry] = 0;
    EndTimedEffects();
  }
}

// The same through whole frames: the effect is started by the trigger, one stalled frame
// carries its entry past the whole span, and the next frame ends it.
TEST_F(SecondaryTest, AStalledFrameThatJumpsTheSpanStillEndsTheEffect) {
  struct TCase {
    const char* name;
    int ship;
    std::uint8_t selected;
    int entry;
    std::function<bool()> on;
  };
  const TCase cases[] = {
      {"invulnerability", 1, 0, 9, [] { return Invulnerable == 1; }},
      {"time stop", 2, 0, 10, [] { return TimeStop == 1; }},
      {"cease-fire", 3, 0, 11, [] { return EnemyFireFrozen == 1; }},
      {"shield", 1, 2, 1, [] { return PlayerState.ShieldMesh->IsEnabled(); }},
      {"beam", 1, 4, 3, [] { return PlayerState.BeamMesh->IsEnabled(); }},
  };
  Start({.ship = 1, .upgrades = kAllWeapons, .mission = 0});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    PilotProfiles.Ship(PilotSlot) = c.ship;
    SelectedSecondary = c.selected;
    ReadyAll();
    D().Frame({tvtest::Key(DIK_RETURN)});
    D().Frame({tvtest::Key(DIK_RETURN, false)});
    ASSERT_TRUE(c.on());
    const double before = WeaponCooldowns[c.entry];
    // One frame long enough to carry the entry to 5, below the whole span (the cooldowns run
    // down by 0.0008 per ms).
    tvtest::SetFixedFrameTime(static_cast<float>((before - 5) / 0.0008));
    D().Frame();
    tvtest::SetFixedFrameTime(kDt);
    ASSERT_LT(WeaponCooldowns[c.entry], 10);
    EXPECT_TRUE(c.on());  // the stalled frame ran its ends before the cooldowns ran down
    D().Frame();
    EXPECT_FALSE(c.on());
  }
}

// ---- Selection ----

TEST_F(SecondaryTest, NumberKeysSelectOwnedWeaponsAndZeroTheSpecialLastKeyWinning) {
  Start({.ship = 1, .upgrades = {6, 8, 12, 13}, .mission = 0});
  struct TCase {
    const char* what;
    std::vector<int> keys;
    std::uint8_t before, after;
  };
  const TCase cases[] = {
      {"1 selects weapon 9", {DIK_1}, 0, 9},
      {"8 selects weapon 2", {DIK_8}, 0, 2},
      {"6 selects weapon 4", {DIK_6}, 0, 4},
      {"3 without weapon 7 owned", {DIK_3}, 2, 2},
      {"0 selects the special", {DIK_0}, 9, 0},
      {"1 and 2: the later key", {DIK_1, DIK_2}, 0, 8},
      {"1 and 0: 0 is tested last", {DIK_1, DIK_0}, 4, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    tvtest::ResetInput();
    D().Frame();
    SelectedSecondary = c.before;
    std::vector<tvtest::InputEvent> down;
    for (int k : c.keys) down.push_back(tvtest::Key(k));
    D().Frame(down);
    EXPECT_EQ(SelectedSecondary, c.after);
  }
}
