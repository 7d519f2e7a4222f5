#pragma once
// A running mission for the tests of shots, hits, secondary weapons and ship specials: the
// real game started through the mission driver, with helpers that put enemies, bullets and
// shots where a test wants them and read back the engine's side (emitters, sounds).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ITVActor.h"
#include "ITVMesh.h"
#include "ITVParticleSystem.h"
#include "MissionDriver.h"
#include "core/World3D.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMissionState.h"
#include "uProfiles.h"

namespace shotstest {

constexpr float kDt = 30.0f;  // the driver's fixed frame time
constexpr float kPlaneY = 150.0f;

class ShotsTest : public missiondriver::MissionTest {
protected:
  // The briefing's start for `pilot`, then a mission with no wave decisions (the test places
  // its own enemies) and the ship at (-200, 150, 0).
  void Start(const missiondriver::TPilot& pilot) {
    D().StartMission(pilot);
    ASSERT_TRUE(D().Boxes().empty()) << D().Boxes().front().text;
    ASSERT_EQ(ScreenState, 200);
    WaveTimer = -1e9;
    ShipAt(-200, 0);
  }

  static void ShipAt(float x, float z) { PlayerState.ShipMesh->SetPosition(x, kPlaneY, z); }

  // Slot n holds an enemy as the spawner leaves it, shown at (x, 150, z) and standing still:
  // a copy of enemy type 1 under `key` (default: a key of its own), its hidden powerup of
  // kind 1, its nine emitters off.
  static TEnemyRecord& PlaceEnemy(int n, float x, float z, double hp = 100, std::string key = {}) {
    TEnemyRecord& e = Enemies[n];
    e = {};
    if (key.empty()) key = "Przeciwnik_" + std::to_string(n) + "_Sr1";
    e.Body = EnemyTemplates[1]->Duplicate(key, -1);
    e.Body->SetFlagsA(-1, -1, 1);
    e.Body->SetPosition(x, kPlaneY, z);
    e.Body->Enable(-1);
    e.PowerupKind = 1;
    e.Powerup = PowerupTemplates[1]->Duplicate("przec1powerup", -1);
    e.Powerup->Enable(0);
    for (int k = 1; k <= 9; ++k) {
      e.Emitters[k].Handle = mf->Particles->CreateEmitter(0, 10);
      mf->Particles->EnableEmitter(e.Emitters[k].Handle, 0);
    }
    e.Active = 1;
    e.Type = 1;
    e.ShotModel = 1;
    e.X = x;
    e.Z = z;
    e.SpinRate = 1;
    e.HP = hp;
    return e;
  }

  // Every slot emptied, its body and emitters gone from the engine.
  static void ClearEnemies() {
    for (int n = 1; n <= 20; ++n) {
      TEnemyRecord& e = Enemies[n];
      if (e.Body) e.Body->Destroy();
      if (e.Powerup) e.Powerup->Destroy();
      for (int k = 1; k <= 9; ++k)
        if (e.Emitters[k].Handle != 0) mf->Particles->DeleteEmitter(e.Emitters[k].Handle);
      e = {};
    }
  }

  static tvcore::Emitter* EmitterOf(int handle) { return mf->Particles->State()->Sim.Get(handle); }
  static bool EmitterOn(int handle) {
    const tvcore::Emitter* e = EmitterOf(handle);
    return e && e->Enabled;
  }

  static int ActiveBullets() {
    int n = 0;
    for (int i = 1; i <= 100; ++i) n += PlayerState.Bullets[i].Active != 0;
    return n;
  }
  static int ActiveShots() {
    int n = 0;
    for (int i = 1; i <= 200; ++i) n += Shots[i].Active != 0;
    return n;
  }

  // Sound items are checked while they still play: only items that last half a second or
  // more are asked about right after the call that plays them.
  static void Silence() {
    for (int i = 0; i < 32; ++i) mf->Sound.Items(i).Stop();
  }
  static bool Sounding(int item) { return mf->Sound.Items(item).Playing(); }
};

}  // namespace shotstest
