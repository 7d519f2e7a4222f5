// The whole game played headless by a scripted player, as one test: from the main menu a new
// pilot is named on the pilot screen, every mission of the campaign is started from the
// briefing and flown by an autopilot that steers, fires and uses the ship special through the
// game's own input, the shop and the ship selection are visited between missions, the
// campaign-end screen enters the score into the high-score table and the high-score screen
// starts the submitter (captured), which the test then runs itself to read the address it
// opens. The boss fights end by the game's developer key N + P once the ship runs low or
// after a bounded time: the autopilot fights each boss but is not good enough to beat them.
//
// The data set is the generated one with three changes in the run's own folder: mission files
// with one minute of waves, the high-score table's points divided by 1000 (so that the
// campaign's score tops it), and a copy of the submitter. The same seed and script must give
// the same stored files on every run: the game is played twice and the runs' files compared
// byte for byte.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ITVMesh.h"
#include "MissionDriver.h"
#include "Paths.h"
#include "Shell.h"
#include "TestSeams.h"
#include "core/ScanCodes.h"
#include "md5.h"
#include "uEndMission.h"
#include "uEnemyRecords.h"
#include "uMain.h"
#include "uMissionState.h"
#include "uPlayerState.h"
#include "uProfiles.h"
#include "uScores.h"
#include "uScreens.h"
#include "uShotRecords.h"

extern char** environ;

namespace fs = std::filesystem;
using missiondriver::TMissionDriver;

namespace {

// The pilot's name, typed on the pilot screen.
const std::string kPilotName = "SKY";
const int kNameKeys[] = {DIK_S, DIK_K, DIK_Y};

// Application clock per mission frame: the mission clock (one step a second) runs faster than
// the frames, so that a minute of waves takes a few hundred frames.
constexpr std::uint64_t kClockPerFrame = 200;
// Bounds of the script; reaching one fails the test instead of hanging it.
constexpr int kMaxMissionFrames = 8000;
constexpr int kMaxAttempts = 4;
// The autopilot keeps out of the lane of an enemy nearer than this along the flight axis.
constexpr double kThreatRange = 250, kThreatWidth = 70;
// ... and out of the way of an enemy shot that would reach it within this time.
constexpr double kShotWarningMs = 700, kShotWidth = 45;
// The boss's enemy type.
constexpr int kBossType = 19;
// The boss fight ends by the developer key below this life or after this many frames.
constexpr std::int32_t kGiveUpLife = 60;
constexpr int kBossFightFrames = 600;

// What one run of the whole game left behind.
struct TRun {
  std::vector<std::uint8_t> profileRecord, scoreTable;  // Graphics\i_spec7.dds, Graphics\i_spec6.dds
  std::vector<std::uint8_t> tableBefore;                // the table the game started with
  std::string profilesLine, scoresLine;                 // profiles.dat, scores.dat
  std::vector<std::string> started;                     // programs the game started (captured)
  std::string address;                                  // what the submitter opened
  std::vector<std::string> journal;                     // one line per mission attempt
  std::int32_t campaignScore = 0;                       // the pilot's score at the campaign's end
  int slot = 0;
};

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::string ReadText(const std::string& path) {
  const auto b = ReadBytes(path);
  return {b.begin(), b.end()};
}

// Runs `program` with SKARVELIN_OPENER set to a script that writes the address it is given
// into `captured`; waits for it (bounded) and returns the address.
std::string RunSubmitter(const std::string& program, const std::string& folder) {
  const std::string captured = folder + "opened.txt";
  const std::string opener = folder + "opener.sh";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << captured << ".part'\nmv '" << captured << ".part' '"
                        << captured << "'\n";
  chmod(opener.c_str(), 0755);
  setenv("SKARVELIN_OPENER", opener.c_str(), 1);
  pid_t pid = 0;
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  const int spawned = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  unsetenv("SKARVELIN_OPENER");
  if (spawned != 0) return "<not started: " + std::to_string(spawned) + ">";
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<submitter failed: " + std::to_string(status) + ">";
  // The opener runs detached from the submitter: wait for its file.
  for (int waited = 0; waited < 10000; waited += 10) {
    if (fs::exists(captured)) return ReadText(captured);
    usleep(10000);
  }
  return "<nothing opened>";
}

class TWholeGame {
public:
  TWholeGame() : d_(Options()) {}
  ~TWholeGame() { shell::SetStartProgramHook(nullptr); }

  TRun Play() {
    TRun run;
    ShortenWaves();
    LowerTheTable(run);
    // The submitter finds its table beside its own program file: a copy in this run's folder,
    // not a link into the data set.
    d_.Detach("submit");
    shell::SetStartProgramHook([&run](const std::string& path) {
      run.started.push_back(path);
      return 0;
    });
    ToMainMenu();
    NewPilot(run);
    for (int mission = 0; mission < CampaignMissions; ++mission) {
      if (::testing::Test::HasFatalFailure()) return run;
      if (mission > 0) VisitShopAndHangar();
      FlyUntilWon(mission, run);
    }
    if (::testing::Test::HasFatalFailure()) return run;
    EndCampaign(run);
    const std::string f = d_.Folder();
    run.profileRecord = ReadBytes(rt::ResolvePath(f, "Graphics\\i_spec7.dds"));
    run.scoreTable = ReadBytes(rt::ResolvePath(f, "Graphics\\i_spec6.dds"));
    run.profilesLine = ReadText(f + "profiles.dat");
    run.scoresLine = ReadText(f + "scores.dat");
    if (run.started.size() == 1) run.address = RunSubmitter(run.started[0], f);
    return run;
  }

private:
  static missiondriver::TOptions Options() {
    missiondriver::TOptions o;
    o.seed = 7;
    return o;
  }

  // The mission files of the campaign with one minute of waves (line 20 of each file).
  void ShortenWaves() {
    for (int n = 1; n <= CampaignMissions; ++n) {
      const std::string path = d_.Detach("lang/english_m" + std::to_string(n) + ".dat");
      std::istringstream in(ReadText(path));
      std::string out, line;
      for (int k = 1; std::getline(in, line); ++k) out += (k == 20 ? std::string("1\r") : line) + "\n";
      std::ofstream(path, std::ios::binary | std::ios::trunc) << out;
    }
  }

  // The high-score table of the data set with its points divided by 1000 (its names kept),
  // so that a campaign of one-minute missions enters it at the top: the entry the submitter
  // sends.
  void LowerTheTable(TRun& run) {
    const std::string path = rt::ResolvePath(d_.Folder(), "Graphics\\i_spec6.dds");
    TTopScoreTable table;
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(table.Bytes.data()), TTopScoreTable::Size);
    for (int i = 1; i <= TTopScoreTable::Entries; ++i) table.Points(i) = table.Points(i) / 1000;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(table.Bytes.data()), TTopScoreTable::Size);
    run.tableBefore.assign(table.Bytes.begin(), table.Bytes.end());
  }

  // One dispatcher pass with the pointer at (x, y) and the first button held or not.
  void Menu(int x, int y, bool button = false) {
    tvtest::QueueInput({tvtest::Mouse(x, y), tvtest::Button(1, button)});
    tvtest::ApplyNextInput();
    d_.Frame();
  }
  // A click on (x, y): one pass with the button down, one with it up.
  void Click(int x, int y) {
    Menu(x, y, true);
    Menu(x, y, false);
  }

  void ToMainMenu() {
    d_.Boot();
    // Long frames take the logo, the title and their fades quickly.
    tvtest::SetFixedFrameTime(500);
    for (int i = 0; i < 200 && ScreenState != Screen::MainMenu; ++i) d_.Frame();
    ASSERT_EQ(ScreenState, Screen::MainMenu);
    tvtest::SetFixedFrameTime(30);
    mf->Engine->ClearFrame(-1);
    mf->Engine->PresentFrame();
    Menu(900, 700);
  }

  // The main menu's pilots item: with no pilot in the profiles the pilot screen opens with
  // its name entry, which runs inside that pass and reads the queued frames: the name typed
  // and Enter. Then continue into the briefing of mission 1.
  void NewPilot(TRun& run) {
    tvtest::QueueInput({tvtest::Mouse(150, 240), tvtest::Button(1, true)});
    tvtest::ApplyNextInput();
    tvtest::QueueInput({tvtest::Button(1, false)});
    for (int key : kNameKeys) {
      tvtest::QueueInput({tvtest::Key(key)});
      tvtest::QueueInput({tvtest::Key(key, false)});
      tvtest::QueueIdle(40);
    }
    tvtest::QueueInput({tvtest::Key(DIK_RETURN)});
    tvtest::QueueInput({tvtest::Key(DIK_RETURN, false)});
    d_.Frame();
    tvtest::ResetInput();
    Menu(0, 0);
    ASSERT_EQ(ScreenState, Screen::PilotSelect);
    ASSERT_EQ(PilotProfiles.Name(PilotSlot).Str(), kPilotName);
    run.slot = PilotSlot;
    Click(780, 670);
    ASSERT_EQ(ScreenState, Screen::Briefing);
    ASSERT_EQ(MissionIndex, 0);
  }

  // The shop (buying upgrade item 0 when the money allows) and the ship selection (the ship
  // in front confirmed), each back to the briefing.
  void VisitShopAndHangar() {
    Click(700, 610);
    ASSERT_EQ(ScreenState, Screen::Shop);
    Menu(0, 0);
    // Upgrade item 0 (the second row's first icon) for 15, once the money allows.
    const bool affordable = PilotProfiles.Money(PilotSlot) >= 15;
    Click(135, 330);
    if (affordable) {
      EXPECT_EQ(PilotProfiles.Upgrades(PilotSlot, 0), 1);
    }
    Click(780, 670);
    ASSERT_EQ(ScreenState, Screen::Briefing);
    Menu(0, 0);

    Click(500, 610);
    ASSERT_EQ(ScreenState, Screen::ShipSelect);
    for (int i = 0; i < 20; ++i) Menu(0, 0);
    Click(512, 700);
    ASSERT_EQ(ScreenState, Screen::Briefing);
    Menu(0, 0);
  }

  // Starts the briefing's mission and flies it, again after a loss, until it is won.
  void FlyUntilWon(int mission, TRun& run) {
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
      ASSERT_EQ(ScreenState, Screen::Briefing);
      ASSERT_EQ(MissionIndex, mission);
      const std::int32_t scoreBefore = PilotProfiles.Score(PilotSlot);
      const std::int32_t moneyBefore = PilotProfiles.Money(PilotSlot);
      Click(870, 610);
      ASSERT_EQ(ScreenState, Screen::MissionFrame) << (d_.Boxes().empty() ? "" : d_.Boxes().front().text);
      const int frames = Fly();
      ASSERT_FALSE(d_.Ended()) << "the game ended in mission " << mission + 1 << ": "
                               << (d_.Boxes().empty() ? "" : d_.Boxes().back().caption + ": " + d_.Boxes().back().text) << "\n"
                               << LogTail();
      ASSERT_NE(ScreenState, Screen::MissionFrame) << "mission " << mission + 1 << " did not end";
      // Every button and key up before the next screen's frame.
      held_.clear();
      tvtest::ResetInput();
      Menu(0, 0);
      const bool won = ScreenState == Screen::CampaignEnd || MissionIndex == mission + 1;
      run.journal.push_back("mission " + std::to_string(mission + 1) + " attempt " + std::to_string(attempt) + ": " +
                            (won ? "won" : "lost") + " after " + std::to_string(frames) + " frames, +" +
                            std::to_string(PilotProfiles.Score(PilotSlot) - scoreBefore) + " points, +" +
                            std::to_string(PilotProfiles.Money(PilotSlot) - moneyBefore) + " money");
      if (won) return;
    }
    FAIL() << "mission " << mission + 1 << " was not won in " << kMaxAttempts << " attempts";
  }

  // The autopilot: it fires in bursts with the first button (let go while the gun cools),
  // keeps to the rear of the flight box, moves out of the way of enemy shots and of enemies
  // about to ram, else to a dropped powerup, else in line with the nearest enemy ahead (the
  // boss in the boss fight), and presses Enter for the ship special when the boss has come
  // near. Its decisions reach the game through the scripted input only. Returns the frames
  // flown.
  int Fly() {
    int frames = 0;
    int bossFrames = 0;
    // A second present within one pass is a blocking loop of the mission's end (the boss
    // sequence, the summary): from then on the first button is down, which closes the summary.
    tvtest::OnNullFrame([this](const tvcore::Frame&) {
      if (++presents_ == 2) tvtest::QueueInput({tvtest::Button(1, true)});
    });
    while (ScreenState == Screen::MissionFrame && frames < kMaxMissionFrames && !d_.Ended()) {
      std::set<int> keys;
      const TVVector ship = PlayerState.ShipMesh->GetPosition();
      const TEnemyRecord* target = nullptr;
      const TEnemyRecord* threat = nullptr;
      for (int i = 1; i <= 20; ++i) {
        const TEnemyRecord& e = Enemies[i];
        if (e.Active != 1 || e.HP <= 0 || e.X < ship.x - 20) continue;
        const bool close = e.X - ship.x < kThreatRange && std::abs(e.Z - ship.z) < kThreatWidth;
        if (close && (!threat || e.X < threat->X)) threat = &e;
        if (e.X - ship.x >= kThreatRange && (!target || e.X < target->X)) target = &e;
      }
      // The nearest enemy shot that will cross the ship's line within kShotWarningMs, where
      // it will cross it.
      double shotZ = 0;
      double shotT = kShotWarningMs;
      for (int i = 1; i <= 99; ++i) {
        const TShotRecord& s = Shots[i];
        if (s.Active != 1 || !s.Mesh || s.VX >= 0) continue;
        const TVVector at = s.Mesh->GetPosition();
        const double t = (at.x - ship.x) / -s.VX;
        if (t < -50 || t > shotT) continue;
        const double z = at.z + t * s.VZ;
        if (std::abs(z - ship.z) > kShotWidth) continue;
        shotT = t;
        shotZ = z;
      }
      // A dropped powerup coming toward the ship.
      const TEnemyRecord* powerup = nullptr;
      for (int i = 1; i <= 20; ++i) {
        const TEnemyRecord& e = Enemies[i];
        if (e.Active == 1 && e.PowerupDropped == 1 && e.X > ship.x && (!powerup || e.X < powerup->X)) powerup = &e;
      }
      const auto steerTo = [&](double z) {
        if (z > ship.z + 6) keys.insert(DIK_A);
        if (z < ship.z - 6) keys.insert(DIK_D);
      };
      const auto steerAway = [&](double z) {
        keys.insert(z > ship.z ? (ship.z > -380 ? DIK_D : DIK_A) : (ship.z < 380 ? DIK_A : DIK_D));
      };
      if (shotT < kShotWarningMs) {
        steerAway(shotZ);
      } else if (threat) {
        steerAway(threat->Z);
      } else if (powerup) {
        steerTo(powerup->Z);
      } else if (target) {
        steerTo(target->Z);
      }
      // The ship special once the boss has come near.
      if (BossMode == 1 && BossSpawned == 1 && target && target->Type == kBossType && target->X < 400)
        keys.insert(DIK_RETURN);
      // The boss fight is given up to the game's developer key N + P (a full kill count and
      // the summary) when the ship runs low or the fight lasts too long.
      if (BossMode == 1 && BossSpawned == 1 && (PlayerState.Life < kGiveUpLife || ++bossFrames > kBossFightFrames)) {
        keys.insert(DIK_N);
        keys.insert(DIK_P);
      }
      if (ship.x > -300) keys.insert(DIK_S);
      // Bursts: the trigger is let go when the gun runs hot, until it has cooled down.
      if (PlayerState.Heat > 90) cooling_ = true;
      if (PlayerState.Heat < 10) cooling_ = false;
      std::vector<tvtest::InputEvent> events{tvtest::Button(1, !cooling_)};
      for (int k : held_)
        if (!keys.count(k)) events.push_back(tvtest::Key(k, false));
      for (int k : keys)
        if (!held_.count(k)) events.push_back(tvtest::Key(k, true));
      held_ = keys;
      d_.AdvanceClock(kClockPerFrame);
      // The frame reads the input of the last present; these events are applied at this
      // frame's present, for the next frame.
      presents_ = 0;
      d_.Frame(events);
      ++frames;
    }
    tvtest::OnNullFrame(nullptr);
    return frames;
  }

  // The campaign-end screen's button, then the high-score screen's submit button.
  void EndCampaign(TRun& run) {
    ASSERT_EQ(ScreenState, Screen::CampaignEnd);
    Menu(0, 0);
    run.campaignScore = PilotProfiles.Score(PilotSlot);
    Click(780, 676);
    ASSERT_EQ(ScreenState, Screen::TopScore);
    Menu(0, 0);
    Click(500, 680);
    Menu(0, 0);
  }

  // The last lines of the engine log, for a failure's message.
  std::string LogTail() const {
    const auto lines = d_.LogLines();
    std::string out;
    for (std::size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
  }

  TMissionDriver d_;
  std::set<int> held_;
  bool cooling_ = false;
  int presents_ = 0;
};

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::ostringstream s;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 32 == 0) s << "\n" << i << ":";
    s << " " << std::hex << static_cast<int>(bytes[i]) << std::dec;
  }
  return s.str();
}

}  // namespace

TEST(WholeGame, ANewPilotFliesTheCampaignIntoTheHighScoresAndTheSubmitter) {
  TRun first;
  {
    TWholeGame game;
    first = game.Play();
  }
  for (const std::string& line : first.journal) std::cout << "[ journal ] " << line << "\n";
  ASSERT_FALSE(::testing::Test::HasFatalFailure());

  // The stored profile: the new pilot in its slot, named, campaign done once, back at the
  // first mission, the score handed to the table and cleared.
  ASSERT_EQ(first.profileRecord.size(), TPilotProfiles::Size);
  TPilotProfiles profiles;
  std::copy(first.profileRecord.begin(), first.profileRecord.end(), profiles.Bytes.begin());
  const int p = first.slot;
  EXPECT_EQ(profiles.Used(p), 1);
  EXPECT_EQ(profiles.Name(p).Str(), kPilotName);
  EXPECT_EQ(profiles.Score(p), 0);
  EXPECT_EQ(profiles.MissionStore(p), 0);
  EXPECT_EQ(profiles.CampaignDone(p), 1);
  EXPECT_EQ(profiles.Completions(p), 1);
  EXPECT_GT(first.campaignScore, 0);

  // The table: the pilot's campaign score in the entry the table's order gives it.
  ASSERT_EQ(first.scoreTable.size(), TTopScoreTable::Size);
  TTopScoreTable table;
  std::copy(first.scoreTable.begin(), first.scoreTable.end(), table.Bytes.begin());
  // The pilot's score at the top of the table, every entry before it one place down, the
  // last one gone.
  TTopScoreTable before;
  ASSERT_EQ(first.tableBefore.size(), TTopScoreTable::Size);
  std::copy(first.tableBefore.begin(), first.tableBefore.end(), before.Bytes.begin());
  ASSERT_GT(first.campaignScore, before.Points(1)) << "the campaign's score beats the whole table";
  EXPECT_EQ(table.Names(1).Str(), kPilotName);
  EXPECT_EQ(table.Points(1), first.campaignScore);
  for (int i = 2; i <= TTopScoreTable::Entries; ++i) {
    EXPECT_EQ(table.Names(i).Str(), before.Names(i - 1).Str()) << i;
    EXPECT_EQ(table.Points(i), before.Points(i - 1)) << i;
  }

  // The filler lines, one CRLF line each.
  EXPECT_TRUE(std::regex_match(first.profilesLine, std::regex("[^\r\n]+\r\n"))) << first.profilesLine;
  EXPECT_TRUE(std::regex_match(first.scoresLine, std::regex("[^\r\n]+\r\n"))) << first.scoresLine;

  // The submitter: started once, from the program folder; the address it opened names the
  // table's best entry with its checksum.
  ASSERT_EQ(first.started.size(), 1u);
  EXPECT_EQ(fs::path(first.started[0]).filename(), "submit");
  const std::string best = table.Names(1).Str();
  const std::string points = std::to_string(table.Points(1));
  Digest digest;
  DigestOfText(best + "|" + points, digest);
  EXPECT_EQ(first.address, "http://localhost/skarv/?module=highscore&action=getHighscore&nick=" + best +
                               "&points=" + points + "&cs=" + DigestToHex(digest));

  // The same seed and script again: the same files, byte for byte.
  TRun second;
  {
    TWholeGame game;
    second = game.Play();
  }
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_EQ(second.journal, first.journal);
  EXPECT_EQ(second.profileRecord, first.profileRecord) << Hex(first.profileRecord) << "\n--" << Hex(second.profileRecord);
  EXPECT_EQ(second.scoreTable, first.scoreTable);
  EXPECT_EQ(second.profilesLine, first.profilesLine);
  EXPECT_EQ(second.scoresLine, first.scoresLine);
  EXPECT_EQ(second.address, first.address);
}
