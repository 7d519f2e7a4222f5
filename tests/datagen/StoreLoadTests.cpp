// The stored records of the set load with the game's own stores.
#include <gtest/gtest.h>

#include "Generation.h"
#include "Paths.h"
#include "uConfig.h"
#include "uProfiles.h"
#include "uScores.h"

TEST(DataSetStores, RecordsLoadWithTheGameStores) {
  const std::string before = rt::ProgramFolder();
  // The stores read from the program folder, so it is pointed at the shared set with a trailing
  // '/' and restored at the end.
  rt::SetProgramFolder(datagen_test::SharedSet().string() + "/");
  ASSERT_NO_THROW(LoadConfig());
  EXPECT_EQ(GameConfig.Language().Str(), "english");
  EXPECT_EQ(GameConfig.DisplayFlag(), 1);
  EXPECT_EQ(GameConfig.Width(), 1024);

  ASSERT_NO_THROW(LoadProfiles());
  // Profile slots and score entries are indexed from 1.
  for (int p = 1; p <= 5; ++p) EXPECT_EQ(PilotProfiles.Used(p), 0) << "slot " << p;

  ASSERT_NO_THROW(LoadTopScores());
  for (int i = 1; i <= 15; ++i) {
    EXPECT_FALSE(TopScoreTable.Names(i).Str().empty()) << "entry " << i;
    if (i > 1) {
      EXPECT_GT(TopScoreTable.Points(i - 1), TopScoreTable.Points(i)) << "entry " << i;
    }
  }
  rt::SetProgramFolder(before);
}
