// Every picture of the table decodes with the engine's own picture reader, at the size our
// decoder sees, and its keyed pixels vanish under its colour key.
#include <gtest/gtest.h>

#include "DataSetTable.h"
#include "Generation.h"
#include "core/Image.h"

TEST(DataSetEngine, EveryPictureLoadsWithTheEngineReader) {
  for (const auto& f : datagen_table::TextAndPictureFiles()) {
    if (f.FileKind != datagen_table::Kind::Picture) continue;
    SCOPED_TRACE(f.Path);
    auto path = datagen_test::Resolve(datagen_test::SharedSet(), f.Path);
    ASSERT_FALSE(path.empty());
    tvcore::Image img;
    ASSERT_NO_THROW(img = tvcore::LoadImageFile(path.string()));
    EXPECT_GT(img.width, 0);
    EXPECT_GT(img.height, 0);
    if (f.Width) {
      EXPECT_EQ(img.width, f.Width);
    }
    if (f.Height) {
      EXPECT_EQ(img.height, f.Height);
    }
    if (!f.ColourKey) continue;
    tvcore::ApplyColourKey(img, f.ColourKey);
    std::size_t clear = 0;
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) clear += img.rgba[i] == 0;
    if (f.Keyed) {
      EXPECT_GT(clear, 0u);
    } else {
      EXPECT_EQ(clear, 0u);
    }
  }
}
