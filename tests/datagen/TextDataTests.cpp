// Text data files of the set, read with the game's own text reader.
#include <gtest/gtest.h>

#include "Generation.h"
#include "TextFile.h"

TEST(DataSetTexts, WebSettingsReadAsOneLine) {
  rt::TextReader r((datagen_test::SharedSet() / "web.cfg").string());
  EXPECT_EQ(r.ReadLine(), "host=localhost");
}
