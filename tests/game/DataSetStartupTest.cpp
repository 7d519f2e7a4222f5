// The start-up road on the data set that the build generates into the program folder: the
// game must reach the main menu with every file the data set delivers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Application.h"
#include "GameHarness.h"
#include "Paths.h"
#include "uMain.h"

namespace fs = std::filesystem;

TEST_F(GameTest, TheGeneratedDataSetLeadsToTheMainMenu) {
  // SKV_DATASET_DIR names another data set to try.
  const char* other = std::getenv("SKV_DATASET_DIR");
  const std::string data = std::string(other && *other ? other : SKV_GAME_DIR) + "/";
  if (!fs::exists(rt::ResolvePath(data, "Video\\intro.mpg")) || !fs::exists(rt::ResolvePath(data, "sound\\load.wma")))
    GTEST_SKIP() << "the data set in " << data << " has no intro video or sounds yet";

  // A folder of links to the data set, so that the engine log is written apart from it.
  const std::string folder = (fs::temp_directory_path() / ("skv_dataset_" + std::to_string(getpid()))).string() + "/";
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    if (name == "debugfile.txt") continue;
    fs::create_symlink(entry.path(), folder + name);
  }
  UseFolder(folder);

  CreateGame();
  ASSERT_TRUE(boxes.empty()) << boxes[0].text;
  mf->FormClick(10, 10);
  RunUntilState(1, 5);
  ASSERT_EQ(ScreenState, 1) << (boxes.empty() ? "" : boxes[0].text);
  tvtest::QueueInput({tvtest::Key(DIK_RETURN)});
  RunUntilState(2, 50);
  ASSERT_EQ(ScreenState, 2);
  tvtest::QueueInput({tvtest::Key(DIK_RETURN, false), tvtest::Button(1)});
  RunUntilState(100, 500);
  ASSERT_EQ(ScreenState, 100);
  // The main menu runs on.
  tvtest::QueueInput({tvtest::Button(1, false), tvtest::Mouse(900, 100)});
  for (int i = 0; i < 30; ++i) IdlePass();
  EXPECT_TRUE(boxes.empty()) << boxes[0].text;
  EXPECT_FALSE(app::Application->Terminated());
}
