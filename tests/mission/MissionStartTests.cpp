// The road of a mission through the real game on the generated data set: the briefing's
// start, the ordered load with its progress lines, the failures of a load, the leave back to
// the briefing and a second mission after the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Application.h"
#include "ITVActor.h"
#include "ITVMesh.h"
#include "MissionDriver.h"
#include "Paths.h"
#include "Scene3DHelpers.h"
#include "core/EngineCore.h"
#include "core/World3D.h"
#include "uEndMission.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMissionState.h"
#include "uProfiles.h"

namespace fs = std::filesystem;
using missiondriver::MissionTest;
using missiondriver::TPilot;

namespace {

// The progress lines of one complete load, in order.
const std::vector<std::string> kLoadLines = {
    "SKARVELIN : Loading particles...",
    "SKARVELIN : Loading map...",
    "SKARVELIN : Generating landscape...",
    "SKARVELIN : Creating powerups...",
    "SKARVELIN : Creating shield...",
    "SKARVELIN : Creating weapons...",
    "SKARVELIN : Loading textures...",
    "SKARVELIN: Creating level BIG BOSS....",
    "SKARVELIN: Creating level BIG BOSS weapon slot....",
    "SKARVELIN: Creating level BIG BOSS visual effects...",
    "SKARVELIN : Creating ambient...",
    "SKARVELIN : Creating players ship...",
};

// The game's lines after the last engine set-up's materials line: those of the mission load.
std::vector<std::string> LoadLines(const std::vector<std::string>& progress) {
  const auto last = std::find(progress.rbegin(), progress.rend(), "SKARVELIN : Creating default materials...");
  if (last == progress.rend()) return {};
  return {last.base(), progress.end()};
}

bool HasTexture(const std::string& key) { return mf->Globals->GetTexture(key) != 0; }

}  // namespace

TEST_F(MissionTest, ACompleteLoadWritesItsProgressLinesInOrderAndEndsInTheMissionState) {
  D().StartMission({.ship = 2, .weapon = 1, .upgrades = {2}, .mission = 0});
  ASSERT_TRUE(D().Boxes().empty()) << D().Boxes().front().text;
  EXPECT_EQ(LoadLines(D().ProgressLines()), kLoadLines);
  EXPECT_EQ(ScreenState, 200);

  // What the start leaves in place for the first frame.
  EXPECT_FALSE(mf->Timer.Enabled());
  EXPECT_FALSE(mf->MissionTime.Enabled());
  EXPECT_EQ(PlayerState.Life, 100);
  EXPECT_EQ(PlayerState.Armour, 90);
  EXPECT_EQ(PlayerState.WeaponLevel, 1);
  EXPECT_EQ(MoveInputX, 512);
  EXPECT_EQ(MoveInputY, 368);
  EXPECT_EQ(mf->Sound.Items(SoundItem::Shot).FileName(), rt::ProgramPath("sound\\plasma.wma"));
  EXPECT_TRUE(mf->Music.Items(MusicItem::MissionMusic).Playing());
  EXPECT_FALSE(mf->Music.Items(MusicItem::MenuTheme).Playing());
  EXPECT_EQ(fs::path(mf->Music.Items(MusicItem::MissionMusic).FileName()).filename(), MapData.Music.Str());
  EXPECT_NE(mf->LightEngine->GetLight("menulight"), 0);
  EXPECT_NE(mf->LightEngine->GetLight("mainlight"), 0);
  // The menu textures are back after the engine was made anew.
  EXPECT_TRUE(HasTexture("kursor"));
  EXPECT_TRUE(HasTexture("time_fill"));
  EXPECT_TRUE(HasTexture("ico_shield"));
  EXPECT_TRUE(HasTexture("ground_" + MissionRecord.MapFolder));

  // Frames run and switch the form timers on.
  D().Frames(3);
  EXPECT_EQ(ScreenState, 200);
  EXPECT_TRUE(mf->Timer.Enabled());
  EXPECT_TRUE(mf->MissionTime.Enabled());
  EXPECT_FALSE(D().Ended());
}

TEST_F(MissionTest, TheAssetLoadersFillTheirTemplateTablesHidden) {
  D().StartMission({.ship = 1, .weapon = 3, .mission = 0});
  ASSERT_TRUE(D().Boxes().empty()) << D().Boxes().front().text;

  EXPECT_EQ(mf->Sound.Items(SoundItem::Shot).FileName(), rt::ProgramPath("sound\\machinegun.wma"));
  // The gun levels of the pilot's weapon and the rocket.
  for (int level = 1; level <= 4; ++level) {
    ASSERT_NE(ShotTemplates[level], nullptr);
    EXPECT_EQ(ShotTemplates[level]->GetName(), "naboj_machinegunlv" + std::to_string(level));
    EXPECT_FALSE(ShotTemplates[level]->IsEnabled());
    const TVVector s = ShotTemplates[level]->GetScale();
    EXPECT_FLOAT_EQ(s.x, 1.0f);
  }
  ASSERT_NE(ShotTemplates[5], nullptr);
  EXPECT_EQ(ShotTemplates[5]->GetName(), "naboj_rakieta");
  EXPECT_FLOAT_EQ(ShotTemplates[5]->GetScale().x, 0.4f);
  // Fourteen enemy shots under one key, each with its own texture.
  for (int m = 1; m <= 14; ++m) {
    const auto& shot = ShotTemplates[m + 10];
    ASSERT_NE(shot, nullptr) << m;
    EXPECT_EQ(shot->GetName(), "naboj_shot1");
    EXPECT_FALSE(shot->IsEnabled());
    EXPECT_EQ(shot->Object()->Texture, mf->Globals->GetTexture("txtnaboj_" + std::to_string(m)));
    EXPECT_NE(shot->Object()->Texture, 0);
  }
  for (int empty : {6, 7, 8, 9, 10, 25, 30}) EXPECT_EQ(ShotTemplates[empty], nullptr) << empty;

  for (int k = 1; k <= 3; ++k) {
    ASSERT_NE(PowerupTemplates[k], nullptr);
    EXPECT_EQ(PowerupTemplates[k]->GetName(), "powerup" + std::to_string(k));
    EXPECT_FALSE(PowerupTemplates[k]->IsEnabled());
  }
  EXPECT_EQ(PowerupTemplates[4], nullptr);

  ASSERT_NE(PlayerState.ShieldMesh, nullptr);
  ASSERT_NE(PlayerState.BeamMesh, nullptr);
  EXPECT_EQ(PlayerState.ShieldMesh->GetName(), "Gracz_Shield");
  EXPECT_EQ(PlayerState.BeamMesh->GetName(), "Gracz_Shield");
  EXPECT_FALSE(PlayerState.ShieldMesh->IsEnabled());
  EXPECT_FALSE(PlayerState.BeamMesh->IsEnabled());
  EXPECT_EQ(PlayerState.ShieldFrame, 1.0);
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(HasTexture("shield" + std::to_string(k))) << k;
  for (const char* p : {"smokeparticle", "fireparticle", "tribalparticle", "engparticle", "starparticle"})
    EXPECT_TRUE(HasTexture(p)) << p;

  // The star emitter is made, off.
  EXPECT_NE(StarEmitter.Index, 0);
  EXPECT_FALSE(mf->Particles->IsEmitterEnabled(StarEmitter.Index));
}

TEST_F(MissionTest, AWeaponByteOutsideTheTableFailsAtTheWeaponStep) {
  D().StartMission({.weapon = 7, .mission = 0});
  ASSERT_TRUE(D().Ended());
  ASSERT_EQ(D().Boxes().size(), 1u);
  const std::vector<std::string> log = D().Boxes().front().logAtBox;
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "SKARVELIN : Creating weapons...");
  EXPECT_NE(log.back().find("!!! CRITICAL ERROR !!!"), std::string::npos);
}

// A damaged or missing data file ends the program with the error's own text, which names no
// file; the engine log names the file and the step that failed just before the critical-error
// line, after the last progress line, which names the loading step.
TEST(MissionFileErrorTest, TheLogNamesTheFileAndTheStepBeforeTheBox) {
  struct Case {
    std::string file;  // in the program folder
    std::function<void(const std::string& path)> damage;
    std::string text, step;
    bool mission;  // failing while the mission loads (else: the briefing's mission record)
  };
  const auto remove = [](const std::string& path) { fs::remove(path); };
  const auto write = [](std::string text) {
    return [text](const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; };
  };
  const auto replaceLine = [](int line, std::string text) {
    return [line, text](const std::string& path) {
      std::vector<std::string> lines;
      std::ifstream in(path);
      for (std::string l; std::getline(in, l);) lines.push_back(l);
      in.close();
      lines[static_cast<std::size_t>(line - 1)] = text + "\r";
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      for (const std::string& l : lines) out << l << "\n";
    };
  };
  const std::string noNumber = "Invalid numeric format.";
  const Case cases[] = {
      {"models/desert/map.dat", remove, "File not found.", "opening it", true},
      {"models/desert/map.dat", [](const std::string& path) { fs::resize_file(path, 1000); },
       "Read beyond end of file.", "reading its first 96056 bytes: it ends after 1000", true},
      {"models/desert/obiekty/lista.dat", remove, "File not found.", "opening it", true},
      {"models/desert/ships.dat", remove, "File not found.", "opening it", true},
      {"models/desert/ships.dat", write("Enemy types\r\nthree\r\nalienship1\r\n"), noNumber,
       "reading a whole number from line 2", true},
      {"data/alienship1.dat", remove, "File not found.", "opening it", true},
      {"data/alienship1.dat", replaceLine(4, "0,9"), noNumber, "reading a number from line 4", true},
      {"lang/english_m1.dat", remove, "File not found.", "opening it", false},
      {"lang/english_m1.dat", replaceLine(20, "x7"), noNumber, "reading a whole number from line 20", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.step);
    missiondriver::TMissionDriver d;
    d.ToBriefing({.mission = 0});
    ASSERT_EQ(MissionRecord.MapFolder, "desert");
    const std::string path = d.Detach(c.file);
    c.damage(path);
    if (c.mission) {
      d.PressStart();
    } else {
      // As the pilot selection loads the record in a frame: its exception goes to the handler.
      try {
        LoadMissionRecord(1);
      } catch (...) {
        app::Application->HandleException(std::current_exception());
      }
    }
    ASSERT_TRUE(d.Ended());
    ASSERT_EQ(d.Boxes().size(), 1u);
    EXPECT_EQ(d.Boxes().front().text, c.text);
    const std::vector<std::string> log = d.Boxes().front().logAtBox;
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 2], "SKARVELIN : Error in file \"" + path + "\" when " + c.step);
    EXPECT_NE(log.back().find("!!! CRITICAL ERROR !!!"), std::string::npos);
    EXPECT_NE(log.back().find(c.text.substr(0, c.text.size() - 1) + " )"), std::string::npos) << log.back();
    if (c.mission) {
      EXPECT_EQ(log[log.size() - 3], "SKARVELIN : Loading map...");
      EXPECT_NE(ScreenState, 200);
    }
  }
}

// A name that a damaged file put into a message (here an enemy type without a model) reaches
// the box and the log as printable characters, cut to a length that fits on the screen.
TEST_F(MissionTest, AMessageOfRawBytesIsShownPrintableAndCut) {
  D().ToBriefing({.mission = 0});
  const std::string name = "alien\x01\x1b\xff" + std::string(200, 'z');
  fs::copy_file(D().Detach("data/alienship1.dat"), D().Folder() + "data/" + name + ".dat");
  std::ofstream(D().Detach("models/desert/ships.dat"), std::ios::binary | std::ios::trunc)
      << "Enemy types\r\n1\r\n" << name << "\r\n";
  D().PressStart();

  ASSERT_TRUE(D().Ended());
  ASSERT_EQ(D().Boxes().size(), 1u);
  const std::string& text = D().Boxes().front().text;
  EXPECT_EQ(text.rfind("Cannot load model ", 0), 0u) << text;
  EXPECT_NE(text.find("/alien???zzz"), std::string::npos) << text;
  EXPECT_EQ(text.size(), 300u);
  EXPECT_EQ(text.substr(297), "...");
  const std::string critical = D().Boxes().front().logAtBox.back();
  EXPECT_NE(critical.find(" : " + text + " )"), std::string::npos) << critical;
}

TEST_F(MissionTest, AMusicNameOfMoreThanOnePathComponentIsAnInputOutputError) {
  D().ToBriefing({.mission = 0});
  {
    // A name that leads out of music\ and back to a file that exists there.
    const std::string name = "..\\music\\menutheme.wma";
    std::fstream map(D().Detach("models/" + MissionRecord.MapFolder + "/map.dat"),
                     std::ios::in | std::ios::out | std::ios::binary);
    map.seekp(1);
    map.put(static_cast<char>(name.size()));
    map.write(name.data(), static_cast<std::streamsize>(name.size()));
  }
  D().PressStart();
  ASSERT_TRUE(D().Ended());
  ASSERT_EQ(D().Boxes().size(), 1u);
  EXPECT_EQ(D().Boxes().front().text, "File not found.");
  EXPECT_EQ(mf->Music.Items(MusicItem::MissionMusic).FileName(), "");
}

TEST_F(MissionTest, TheHudPicturesAreFoundOnlyFromTheProgramFolder) {
  D().ToBriefing({.mission = 0});
  // Elsewhere the map, the models and the music are still found; the HUD pictures are not.
  // (The engine set-up's ship logo comes from the current directory too: it is there.)
  const fs::path elsewhere = fs::path(D().Folder()) / "elsewhere";
  fs::create_directories(elsewhere / "graphics");
  fs::copy_file(rt::ProgramPath("graphics\\ship1.dds"), elsewhere / "graphics" / "ship1.dds");
  fs::current_path(elsewhere);
  D().PressStart();
  ASSERT_TRUE(D().Ended());
  ASSERT_EQ(D().Boxes().size(), 1u);
  const std::vector<std::string> log = D().Boxes().front().logAtBox;
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "SKARVELIN : Loading textures...");
  EXPECT_NE(log.back().find("lasertlo"), std::string::npos) << log.back();
}

TEST_F(MissionTest, LeavingReturnsToTheBriefingWithTheMenuSceneAndFreedRecords) {
  D().StartMission({.mission = 0});
  D().Frames(2);
  ASSERT_EQ(ScreenState, 200);
  mf->Music.Items(MusicItem::MenuTheme).Stop();
  Enemies[3].Active = 1;
  Shots[7].Active = 1;
  Shots[150].Active = 1;
  WeaponCooldowns[4] = 3;
  TurretReload[2] = 5;
  Invulnerable = 1;
  const std::shared_ptr<ITVActor> boss = BossActor;

  LeaveMission();

  EXPECT_EQ(ScreenState, 120);
  EXPECT_FALSE(mf->Timer.Enabled());
  EXPECT_FALSE(mf->MissionTime.Enabled());
  EXPECT_EQ(Enemies[3].Active, 0);
  EXPECT_EQ(Shots[7].Active, 0);
  EXPECT_EQ(Shots[150].Active, 1);
  EXPECT_EQ(WeaponCooldowns[4], 0);
  EXPECT_EQ(TurretReload[2], 0);
  EXPECT_EQ(Invulnerable, 0);
  for (const TMapObject& o : MapData.Objects) ASSERT_EQ(o.Used, 0);
  // The mission scene is gone, the menu scene stands, the music is the menu's.
  EXPECT_FALSE(boss->Object()->Attached());
  EXPECT_TRUE(missiondriver::TMissionDriver::Objects("Statek_TVM").empty());
  EXPECT_EQ(missiondriver::TMissionDriver::Objects("Menu_Tlo_TVM").size(), 1u);
  EXPECT_TRUE(mf->Music.Items(MusicItem::MenuTheme).Playing());
  EXPECT_FALSE(mf->Music.Items(MusicItem::MissionMusic).Playing());
  EXPECT_EQ(mf->LightEngine->GetLight("mainlight"), 0);
  EXPECT_NE(mf->LightEngine->GetLight("menulight2"), 0);
  EXPECT_EQ(mf->GlowEffect->glowStrength, 0);
  EXPECT_FALSE(D().Ended());
}

TEST_F(MissionTest, LeavingDeletesTheGroundTextureThatWasLoadedNotTheOneTheNextRecordNames) {
  D().StartMission({.mission = 0});
  const std::string played = "ground_" + MissionRecord.MapFolder;
  ASSERT_TRUE(HasTexture(played));
  // The summary has already loaded the next mission's record when it leaves.
  MissionRecord.MapFolder = "canyon";
  mf->TextureFactory->LoadTexture(rt::ProgramPath("models\\canyon\\ground\\ground.dds"), "ground_canyon");

  LeaveMission();

  EXPECT_FALSE(HasTexture(played));
  EXPECT_TRUE(HasTexture("ground_canyon"));
}

TEST_F(MissionTest, ASecondMissionStartsFromTheResetTableAndKeepsWhatCarriesOver) {
  const TPilot pilot{.slot = 2, .ship = 3, .upgrades = {3}, .skin = 2, .mission = 0};
  D().StartMission(pilot);
  D().Frames(2);
  ASSERT_EQ(ScreenState, 200);
  // What a played mission leaves behind.
  MissionScore = 1200;
  EnemiesSpawned = 14;
  EnemiesKilled = 9;
  PowerupsCollected = 2;
  DamageTaken = 30;
  MissionSeconds = 75;
  LevelTitleAlpha = 0;
  PlayerState.Life = 12;
  PlayerState.Armour = 0;
  PlayerState.Heat = 60;
  PilotProfiles.Skin(2) = 3;
  WaveTimer = 4.5;
  CameraShake = 2.5;
  SelectedSecondary = 6;
  ShipVelX = 1.25;
  ShipVelY = -0.5;
  HudMessages[10].Text.Assign("Punkty +20");
  LeaveMission();
  ASSERT_EQ(ScreenState, 120);

  D().ToBriefing({.slot = 2, .ship = 3, .upgrades = {3}, .skin = 3, .mission = 1});
  D().PressStart();
  ASSERT_TRUE(D().Boxes().empty()) << D().Boxes().front().text;
  ASSERT_EQ(ScreenState, 200);

  EXPECT_EQ(MissionScore, 0);
  EXPECT_EQ(EnemiesSpawned, 0);
  EXPECT_EQ(EnemiesKilled, 0);
  EXPECT_EQ(PowerupsCollected, 0);
  EXPECT_EQ(DamageTaken, 0);
  EXPECT_EQ(MissionSeconds, 0);
  EXPECT_EQ(LevelTitleAlpha, 1.0);
  EXPECT_EQ(PlayerState.Life, 90);
  EXPECT_EQ(PlayerState.Armour, 100);
  EXPECT_EQ(PlayerState.Heat, 0);
  EXPECT_EQ(PilotProfiles.Skin(2), 0);
  EXPECT_EQ(WaveTimer, 4.5);
  EXPECT_EQ(CameraShake, 2.5);
  EXPECT_EQ(SelectedSecondary, 6);
  EXPECT_EQ(ShipVelX, 1.25);
  EXPECT_EQ(ShipVelY, -0.5);
  EXPECT_EQ(HudMessages[10].Text.Str(), "Punkty +20");
  // The second load wrote its own lines after a new engine banner.
  EXPECT_EQ(LoadLines(D().ProgressLines()), kLoadLines);
  D().Frames(2);
  EXPECT_FALSE(D().Ended());
}

TEST_F(MissionTest, WithMusicOffAMissionStartNeitherStopsNorLoadsNorPlaysMusic) {
  D().ToBriefing({.mission = 0});
  MusicOn = 0;
  audio::TSongListItem& menu = mf->Music.Items(MusicItem::MenuTheme);
  menu.Play();
  D().PressStart();
  ASSERT_TRUE(D().Boxes().empty()) << D().Boxes().front().text;
  EXPECT_TRUE(menu.Playing());
  EXPECT_EQ(mf->Music.Items(MusicItem::MissionMusic).FileName(), "");
  EXPECT_FALSE(mf->Music.Items(MusicItem::MissionMusic).Playing());
  D().Frames(2);
  EXPECT_EQ(mf->Music.Items(MusicItem::MissionMusic).FileName(), "");
  EXPECT_TRUE(menu.Playing());
}
