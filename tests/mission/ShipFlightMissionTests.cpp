// Flying and firing in a running mission on the generated data set: scripted keys and mouse
// through whole mission frames move, roll and hold the ship, and the primary weapon fires,
// heats and cools.
#include <gtest/gtest.h>

#include "ITVMesh.h"
#include "MissionDriver.h"
#include "TestSeams.h"
#include "core/World3D.h"
#include "uMain.h"
#include "uMissionState.h"

using missiondriver::MissionTest;
using missiondriver::TMissionDriver;

namespace {

int Bullets() {
  int n = 0;
  for (int i = 1; i <= 100; ++i) n += PlayerState.Bullets[i].Active;
  return n;
}

}  // namespace

TEST_F(MissionTest, KeysFlyAndRollTheShipAndTheMouseSteersIt) {
  D().StartMission({.ship = 3, .mission = 0});
  ASSERT_TRUE(PlayerState.ShipMesh);
  D().Frame();
  const TVVector start = PlayerState.ShipMesh->GetPosition();

  // D held: the ship slides toward -z at up to limit + input per frame and rolls.
  D().Frame({tvtest::Key(DIK_D)});
  D().Frames(4);
  TVVector p = PlayerState.ShipMesh->GetPosition();
  EXPECT_LT(p.z, start.z - 4 * 3);
  EXPECT_FLOAT_EQ(p.y, 150);  // a moving ship flies on the flight plane
  EXPECT_GT(PlayerState.Roll, 0);
  EXPECT_EQ(MoveInputX, 3);
  D().Frame({tvtest::Key(DIK_D, false)});

  // Held long enough, the ship stops at the edge of the flight box.
  D().Frame({tvtest::Key(DIK_W)});
  D().Frames(200);
  p = PlayerState.ShipMesh->GetPosition();
  EXPECT_FLOAT_EQ(p.x, 300);
  D().Frame({tvtest::Key(DIK_W, false)});

  // The mouse moved 20 to the right of the point the frame puts the pointer back to.
  D().Frame({tvtest::Mouse(512 + 20, 368)});
  EXPECT_EQ(MoveInputX, 20);
  std::int32_t px = 0, py = 0;
  mf->Input->GetMousePosition(px, py);
  EXPECT_EQ(px, 512);
  EXPECT_EQ(py, 368);
}

TEST_F(MissionTest, SpaceFiresVolleysThatHeatTheWeaponWhichCoolsWhenReleased) {
  D().StartMission({.ship = 1, .mission = 0});
  D().Frame();
  EXPECT_EQ(Bullets(), 0);
  D().Frame({tvtest::Key(DIK_SPACE)});
  EXPECT_EQ(Bullets(), 1);  // level 1: one bullet
  EXPECT_FALSE(TMissionDriver::Objects("gracz_naboj1").empty());
  EXPECT_GT(PlayerState.FireCooldown, 0);
  const double hot = PlayerState.Heat;
  EXPECT_GT(hot, 0);
  D().Frames(20);
  EXPECT_GT(PlayerState.Heat, hot);  // no cooling while held
  D().Frame({tvtest::Key(DIK_SPACE, false)});
  const double held = PlayerState.Heat;
  D().Frames(5);
  EXPECT_LT(PlayerState.Heat, held);
}

TEST_F(MissionTest, TheFirstBossModeFramePullsTheShipBehindTheBossLine) {
  D().StartMission({.ship = 2, .mission = 0});
  D().Frame();
  PlayerState.ShipMesh->SetPosition(250, 150, 0);
  D().Frame();
  EXPECT_GT(PlayerState.ShipMesh->GetPosition().x, 200);
  BossMode = 1;
  D().Frame();
  EXPECT_FLOAT_EQ(PlayerState.ShipMesh->GetPosition().x, -180);
}
