// A mission frame on the generated data set drawn by the OpenGL renderer: the pixels where the
// ground, the sky and the ship stand must show them. Points of the world are projected to the
// screen with the view the frame was drawn with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "ITVGraphicEffect.h"
#include "ITVMesh.h"
#include "MissionDriver.h"
#include "Scene3DHelpers.h"
#include "core/World3D.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMissionState.h"

using missiondriver::MissionTest;
using missiondriver::TOptions;

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Sum() const { return r + g + b; }
};

int Difference(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class MissionScreenshotTest : public MissionTest {
protected:
  TOptions Options() const override {
    TOptions o;
    o.renderer = tvcore::RendererKind::GL;
    o.frameMs = 100;  // the mission's fade-in is over in 20 frames
    return o;
  }

  // Starts mission `mission` and runs frames until the fade-in is over.
  void Start(int mission) {
    D().StartMission({.ship = 1, .mission = mission});
    ASSERT_TRUE(D().Boxes().empty()) << D().Boxes().front().text;
    for (int i = 0; i < 40 && !mf->FadeEffect->IsFadeDone(); ++i) D().Frame();
    D().Frame();
    ASSERT_TRUE(mf->FadeEffect->IsFadeDone());
    Read();
  }

  void Read() {
    ASSERT_TRUE(tvtest::ReadPixels(rgba_, width_, height_));
    ASSERT_EQ(width_, 1024);
    ASSERT_EQ(height_, 768);
    if (const char* dir = std::getenv("SKV_SCREENSHOT_DIR"))
      tvtest::SaveScreenshot(std::string(dir) + "/" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                             std::to_string(++shots_) + ".png");
  }

  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
  }

  // The layout pixel where a world point is drawn.
  static glm::ivec2 Project(const TVVector& p) {
    const auto view = tvcore::CurrentWorld().View();
    const glm::vec4 clip = view->Projection * view->View * glm::vec4(p.x, p.y, p.z, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>(std::lround((ndc.x + 1) * 0.5f * 1024)),
            static_cast<int>(std::lround((1 - ndc.y) * 0.5f * 768))};
  }

  std::vector<std::uint8_t> rgba_;
  int width_ = 0, height_ = 0;
  int shots_ = 0;
};

}  // namespace

TEST_F(MissionScreenshotTest, AGroundMissionShowsItsGroundAndTheShipOverIt) {
  Start(0);
  ASSERT_EQ(MapData.SpaceMap, 0);
  const glm::ivec2 ship = Project(PlayerState.ShipMesh->GetPosition());
  ASSERT_GT(ship.x, 100);
  ASSERT_LT(ship.x, 924);
  ASSERT_GT(ship.y, 100);
  ASSERT_LT(ship.y, 668);
  // A block of 21 x 21 pixels around the ship's centre: the white fuselage alone may be close
  // to bright sand under it, the hull around it is not.
  constexpr int kHalf = 10;
  std::vector<Rgb> withShip;
  for (int dy = -kHalf; dy <= kHalf; ++dy)
    for (int dx = -kHalf; dx <= kHalf; ++dx) withShip.push_back(At(ship.x + dx, ship.y + dy));

  // The same place with the ship hidden: the ground behind it.
  PlayerState.ShipMesh->Enable(0);
  D().Frame();
  Read();
  int changed = 0;
  std::size_t k = 0;
  for (int dy = -kHalf; dy <= kHalf; ++dy)
    for (int dx = -kHalf; dx <= kHalf; ++dx) changed += Difference(withShip[k++], At(ship.x + dx, ship.y + dy)) > 60;
  EXPECT_GE(changed, static_cast<int>(withShip.size()) / 2) << "the ship is not drawn where it stands";

  // The sandy ground of the desert (with what stands on it) fills the picture ahead of the
  // ship: warm colours, blue the weakest, never dark; neither sky nor the black background.
  int sandy = 0, samples = 0;
  for (int y = 40; y < 640; y += 31)
    for (int x = 20; x < 1010; x += 37) {
      if (std::abs(x - ship.x) < 80 && std::abs(y - ship.y) < 80) continue;
      // Not under the HUD: the radar, the time bar, the message window.
      if ((x >= 1024 - 256 && y < 231) || x >= 1024 - 50 || (x < 276 && y >= 768 - 276)) continue;
      const Rgb p = At(x, y);
      ++samples;
      sandy += p.r >= p.b && p.g >= p.b && p.Sum() > 150;
    }
  EXPECT_GT(sandy, samples * 9 / 10);
}

TEST_F(MissionScreenshotTest, ASpaceMissionShowsItsSkyAroundTheShip) {
  // The campaign's first space map.
  int space = -1;
  for (int m = 0; m < 8 && space < 0; ++m) {
    D().ToBriefing({.mission = m});
    if (MissionRecord.MapFolder == "orbit") space = m;
  }
  ASSERT_GE(space, 0);
  Start(space);
  ASSERT_NE(MapData.SpaceMap, 0);

  // Deep blue space: blue over red everywhere away from the ship, with stars.
  const glm::ivec2 ship = Project(PlayerState.ShipMesh->GetPosition());
  int blue = 0, bright = 0, samples = 0;
  for (int y = 5; y < 768; y += 23)
    for (int x = 5; x < 1024; x += 29) {
      if (std::abs(x - ship.x) < 80 && std::abs(y - ship.y) < 80) continue;
      const Rgb p = At(x, y);
      ++samples;
      blue += p.b > p.r;
      bright += p.Sum() > 200;
    }
  EXPECT_GT(blue, samples * 8 / 10);
  EXPECT_LT(bright, samples / 4);

  // The ship stands out of the sky.
  const Rgb onShip = At(ship.x, ship.y);
  PlayerState.ShipMesh->Enable(0);
  D().Frame();
  Read();
  EXPECT_GT(Difference(onShip, At(ship.x, ship.y)), 60);
}
