// Whole missions flown by a scripted pilot through the real game, headless: from StartMission
// through the waves, the boss fight on the mission clock and the end of the mission to the
// summary and back to the briefing, with the profile record the game stores. Each pilot is a
// recorded input script (tests/mission/replays); every script is played twice with the same
// seed and must give the same end state and the same stored bytes (replay).
//
// A script is a text file of one instruction a line ('#' starts a comment):
//   seed N                       the shared random generator's seed
//   pilot ship W weapon W mission M upgrades U1 U2 ...
//   frames N                     at most N mission frames (the mission normally ends first)
//   life N                       the ship's life (and no armour) after the start
//   F hold                       from mission frame F on, life and armour are brought back to
//                                full before every frame (a test aid: the ship is not lost)
//   F down KEY | up KEY          at mission frame F: a key (DirectInput scan code) pressed or let go
//   F press | release            at mission frame F: the first mouse button
//   F mouse X Y                  at mission frame F: the pointer moves to (X, Y)
//   F sweep N                    from mission frame F on: the ship sweeps across the field,
//                                N frames holding A, then N holding D, and so on
//   F pulse ON OFF               from mission frame F on: Space (fire) held for ON frames, then
//                                let go for OFF frames (the gun cools only while not fired)
//   F+K ...                      the same in the K-th frame of a blocking loop (pause menu,
//                                boss sequence, summary) that mission frame F opens
// The one-second form timer runs on the application clock, advanced by the frame time with
// every frame, so the mission clock counts as in play. The pilot clicks as soon as the summary
// shows (the click counts once its 2.5 s are over).
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EndFixture.h"
#include "ITVMesh.h"
#include "Random.h"
#include "uEndMission.h"
#include "uMenu.h"
#include "uScreens.h"

using namespace endtest;

namespace {

constexpr int kFrameMs = 30;
constexpr int kKeyA = 30, kKeyD = 32;

struct TScript {
  std::string name;
  std::int64_t seed = 1;
  missiondriver::TPilot pilot;
  int frames = 0;
  int life = 0;  // 0: as the mission start left it
  // Input by mission frame and, from 1 on, by frame of a loop that mission frame opens.
  std::map<std::pair<int, int>, std::vector<tvtest::InputEvent>> input;
  int sweepFrom = -1, sweep = 0;
  int pulseFrom = -1, pulseOn = 0, pulseOff = 0;
  int holdFrom = -1;
};

TScript LoadScript(const std::string& name) {
  const std::string path = std::string(SKV_SOURCE_DIR) + "/tests/mission/replays/" + name + ".txt";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("no replay script " + path);
  TScript s;
  s.name = name;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream l(line);
    std::string word;
    if (!(l >> word)) continue;
    auto fail = [&] { throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": cannot read '" + line + "'"); };
    if (word == "seed") {
      if (!(l >> s.seed)) fail();
    } else if (word == "frames") {
      if (!(l >> s.frames)) fail();
    } else if (word == "life") {
      if (!(l >> s.life)) fail();
    } else if (word == "pilot") {
      std::string key;
      while (l >> key) {
        if (key == "ship") l >> s.pilot.ship;
        else if (key == "weapon") l >> s.pilot.weapon;
        else if (key == "mission") l >> s.pilot.mission;
        else if (key == "upgrades") {
          int u;
          while (l >> u) s.pilot.upgrades.push_back(u);
        } else fail();
      }
    } else {
      int frame = 0, sub = 0;
      try {
        std::size_t used = 0;
        frame = std::stoi(word, &used);
        if (used < word.size()) {
          if (word[used] != '+') fail();
          sub = std::stoi(word.substr(used + 1));
        }
      } catch (const std::logic_error&) {
        fail();
      }
      std::string what;
      if (!(l >> what)) fail();
      auto& events = s.input[{frame, sub}];
      int a = 0, b = 0;
      if (what == "down" && l >> a) events.push_back(tvtest::Key(a, true));
      else if (what == "up" && l >> a) events.push_back(tvtest::Key(a, false));
      else if (what == "press") events.push_back(tvtest::Button(1, true));
      else if (what == "release") events.push_back(tvtest::Button(1, false));
      else if (what == "mouse" && l >> a >> b) events.push_back(tvtest::Mouse(a, b));
      else if (what == "sweep" && l >> a) {
        s.sweepFrom = frame;
        s.sweep = a;
      } else if (what == "hold") {
        s.holdFrom = frame;
      } else if (what == "pulse" && l >> a >> b) {
        s.pulseFrom = frame;
        s.pulseOn = a;
        s.pulseOff = b;
      } else fail();
    }
  }
  if (s.frames <= 0) throw std::runtime_error(path + ": no frames");
  return s;
}

// What a played script left behind.
struct TEnd {
  int frames = 0;               // mission frames run
  int bossFightFrame = -1;      // the frame in which the boss fight began
  std::int32_t secondsAtBossFight = -1;
  int bossSpawnFrame = -1;      // the frame in which the boss entered
  bool bossKilled = false;      // BossKilled when the summary showed
  std::int32_t spawned = 0, killed = 0, score = 0, powerups = 0, life = 0;
  std::int32_t bossHP = 0;      // when the summary showed
  std::uint8_t screen = 0;
  std::int32_t missionIndex = 0;
  std::vector<std::string> summary;
  int flashes = 0, summaryFrames = 0;
  std::array<std::uint8_t, TPilotProfiles::Size> stored{};
  std::array<std::uint8_t, TPilotProfiles::Size> before{};
  std::int32_t playTime = 0, skin = 0;  // the pilot's, in memory at the end

  bool operator==(const TEnd&) const = default;
};

TEnd Play(const TScript& s) {
  missiondriver::TOptions options;
  options.seed = s.seed;
  options.frameMs = kFrameMs;
  missiondriver::TMissionDriver d(options);
  d.StartMission(s.pilot);
  EXPECT_TRUE(d.Boxes().empty()) << d.Boxes().front().text;
  TEnd end;
  if (ScreenState != Screen::MissionFrame) return end;
  end.before = StoredProfiles(d.Folder()).Bytes;
  if (s.life > 0) {
    PlayerState.Life = s.life;
    PlayerState.Armour = 0;
  }
  TFrameLog log;
  bool clicked = false;
  log.onFrame = [&clicked, &end](const TShownFrame& shown) {
    if (!shown.summary || clicked) return;
    tvtest::QueueInput({tvtest::Button(1, true)});
    clicked = true;
    // The mission as the summary rates it.
    end.bossKilled = BossKilled == 1;
    end.bossHP = BossHP;
  };
  bool right = false;
  for (int f = 0; f < s.frames && ScreenState == Screen::MissionFrame && !d.Ended(); ++f) {
    std::vector<tvtest::InputEvent> in;
    if (auto it = s.input.find({f, 0}); it != s.input.end()) in = it->second;
    if (s.sweep > 0 && f >= s.sweepFrom && (f - s.sweepFrom) % s.sweep == 0) {
      in.push_back(tvtest::Key(right ? kKeyA : kKeyD, false));
      in.push_back(tvtest::Key(right ? kKeyD : kKeyA, true));
      right = !right;
    }
    if (s.pulseOn > 0 && f >= s.pulseFrom) {
      const int k = (f - s.pulseFrom) % (s.pulseOn + s.pulseOff);
      if (k == 0) in.push_back(tvtest::Key(57, true));
      if (k == s.pulseOn) in.push_back(tvtest::Key(57, false));
    }
    if (s.holdFrom >= 0 && f >= s.holdFrom) {
      PlayerState.Life = 100;
      PlayerState.Armour = 100;
    }
    const std::uint8_t bossMode = BossMode, bossSpawned = BossSpawned;
    // This frame's input, then that of a loop the frame opens, frame by frame.
    std::vector<std::vector<tvtest::InputEvent>> queue{in};
    for (auto it = s.input.upper_bound({f, 0}); it != s.input.end() && it->first.first == f; ++it) {
      queue.resize(static_cast<std::size_t>(it->first.second) + 1);
      queue.back() = it->second;
    }
    for (std::size_t k = 0; k + 1 < queue.size(); ++k) tvtest::QueueInput(queue[k]);
    d.AdvanceClock(kFrameMs);
    d.Frame(queue.back());
    end.frames = f + 1;
    if (ScreenState != Screen::MissionFrame) break;
    if (!bossMode && BossMode) {
      end.bossFightFrame = f;
      end.secondsAtBossFight = MissionSeconds;
    }
    if (!bossSpawned && BossSpawned) end.bossSpawnFrame = f;
  }
  // Kept when the mission is left.
  end.spawned = EnemiesSpawned;
  end.killed = EnemiesKilled;
  end.score = MissionScore;
  end.powerups = PowerupsCollected;
  end.life = PlayerState.Life;
  end.screen = ScreenState;
  end.missionIndex = MissionIndex;
  end.summary = log.SummaryTexts();
  end.flashes = log.Count(&TShownFrame::flash);
  end.summaryFrames = log.Count(&TShownFrame::summary);
  end.stored = StoredProfiles(d.Folder()).Bytes;
  end.playTime = PilotProfiles.PlayTime(1);
  end.skin = PilotProfiles.Skin(1);
  EXPECT_FALSE(d.Ended());
  EXPECT_EQ(FillerLines(d.Folder()).size(), 1u);
  return end;
}

TPilotProfiles Record(const std::array<std::uint8_t, TPilotProfiles::Size>& bytes) {
  TPilotProfiles p;
  p.Bytes = bytes;
  return p;
}

// Plays the script twice: the replay must end exactly as the first run.
TEnd PlayTwice(const std::string& name) {
  const TScript s = LoadScript(name);
  const TEnd first = Play(s);
  const TEnd second = Play(s);
  EXPECT_TRUE(first == second) << name << ": the replay ended differently (frames " << first.frames << " / "
                               << second.frames << ", score " << first.score << " / " << second.score
                               << ", kills " << first.killed << " / " << second.killed << ")";
  EXPECT_EQ(first.stored, second.stored) << name;
  return first;
}

// The stored record is the one stored at the start with the points, the money and the mission
// position changed by these amounts; besides, only the play time (the 36-second form timer)
// and the damage skin of the ship may have changed, as they stand in memory.
void ExpectStored(const TEnd& e, std::int32_t points, std::int32_t money, std::uint8_t mission) {
  TPilotProfiles expected = Record(e.before);
  expected.Score(1) += points;
  expected.Money(1) += money;
  expected.MissionStore(1) = mission;
  expected.PlayTime(1) = e.playTime;
  expected.Skin(1) = e.skin;
  for (std::size_t i = 0; i < TPilotProfiles::Size; ++i) EXPECT_EQ(e.stored[i], expected.Bytes[i]) << "byte " << i;
  EXPECT_GE(e.playTime, Record(e.before).PlayTime(1) + e.frames * kFrameMs / 36000 - 1);
}

std::int32_t Reward(const TEnd& e) {
  const double ratio = std::min(100.0, e.spawned ? 100.0 * e.killed / e.spawned : 0.0);
  return static_cast<std::int32_t>(rt::RoundHalfEven(2 * ratio + e.score / 5.0 + 2.0 * e.powerups + e.killed) / 10);
}

}  // namespace

// The pilot flies mission 1 to its end: waves come and die for points, the boss fight begins
// when the clock has passed the wave time, the boss dies, the boss sequence and the summary
// follow, the profile stores the points, the reward and mission 2, and the briefing of
// mission 2 is shown.
TEST(WholeMission, ScriptedPilotWinsTheMissionAndTheReplayEndsTheSame) {
  const TEnd e = PlayTwice("won");
  const std::int32_t w = 2;  // mission 1's wave minutes
  EXPECT_GT(e.spawned, 10);
  // The required half of the enemies destroyed.
  EXPECT_GE(2 * e.killed, e.spawned);
  EXPECT_GT(e.score, 0);
  ASSERT_GE(e.bossFightFrame, 0) << "no boss fight in " << e.frames << " frames";
  EXPECT_EQ(e.secondsAtBossFight, 60 * w);
  // Not before the wave time has passed on the clock: 120 s of 30 ms frames.
  EXPECT_GE(e.bossFightFrame, 60 * w * 1000 / kFrameMs);
  EXPECT_GT(e.bossSpawnFrame, e.bossFightFrame);
  EXPECT_TRUE(e.bossKilled);
  EXPECT_EQ(e.flashes, 2);
  EXPECT_EQ(e.summaryFrames, 84);
  ASSERT_EQ(e.summary.size(), 7u);
  EXPECT_EQ(e.summary[1], Text(63));
  EXPECT_EQ(e.screen, Screen::Briefing);
  EXPECT_EQ(e.missionIndex, 1);
  ExpectStored(e, e.score, Reward(e), 1);
  EXPECT_EQ(e.summary[6], Text(70) + " " + std::to_string(Reward(e)) + " " + Text(71) + ".");
}

// The ship is lost: the summary says so, pays 1 and offers the same mission again.
TEST(WholeMission, ScriptedPilotLosesTheShipAndTheReplayEndsTheSame) {
  const TEnd e = PlayTwice("lost");
  EXPECT_LT(e.bossFightFrame, 0);
  EXPECT_EQ(e.flashes, 0);
  EXPECT_EQ(e.summaryFrames, 84);
  ASSERT_EQ(e.summary.size(), 7u);
  EXPECT_EQ(e.summary[1], Text(64));
  EXPECT_EQ(e.screen, Screen::Briefing);
  EXPECT_EQ(e.missionIndex, 0);
  ExpectStored(e, e.score, 1, 0);
}

// The pilot leaves through the pause menu: no summary, nothing of the mission stored.
TEST(WholeMission, ScriptedPilotLeavesThroughThePauseMenuAndTheReplayEndsTheSame) {
  const TEnd e = PlayTwice("left");
  // Escape in mission frame 1000; the leave ends that frame.
  EXPECT_EQ(e.frames, 1001);
  EXPECT_GT(e.spawned, 0);
  EXPECT_EQ(e.summaryFrames, 0);
  EXPECT_EQ(e.screen, Screen::Briefing);
  EXPECT_EQ(e.missionIndex, 0);
  ExpectStored(e, 0, 0, 0);
}
