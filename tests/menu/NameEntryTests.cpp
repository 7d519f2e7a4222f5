// The new-pilot name entry driven by scripted keys, and the help page loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Errors.h"
#include "MenuHarness.h"
#include "core/EngineCore.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMenu.h"
#include "uProfile.h"
#include "uProfiles.h"

namespace {

constexpr int kA = DIK_A, kB = DIK_B, kC = DIK_C, kOne = DIK_1, kSpace = DIK_SPACE, kBackspace = DIK_BACK,
              kEnter = DIK_RETURN;

// Scripted frames of the entry: each entry is the keys that go down (positive) or up
// (negative) at that frame; {} is a frame without change.
void Script(const std::vector<std::vector<int>>& frames) {
  for (const auto& keys : frames) {
    std::vector<tvtest::InputEvent> events;
    for (int k : keys) events.push_back(tvtest::Key(k < 0 ? -k : k, k > 0));
    tvtest::QueueInput(events);
  }
}

// A key pressed for one frame, then released, then `rest` frames without change.
std::vector<std::vector<int>> Tap(int key, int rest = 5) {
  std::vector<std::vector<int>> f = {{key}, {-key}};
  for (int i = 0; i < rest; ++i) f.push_back({});
  return f;
}

std::vector<std::vector<int>> Then(std::vector<std::vector<int>> a, const std::vector<std::vector<int>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class NameEntryTest : public MenuTest {
protected:
  // Runs the entry on the given script, which must end with a non-empty name and Enter.
  void RunEntry(const std::vector<std::vector<int>>& frames) {
    Script(frames);
    PilotNameEntry();
    tvtest::ResetInput();
  }
};

}  // namespace

TEST_F(NameEntryTest, TypedKeysMakeTheNameAndEnterCreatesThePilotInTheFirstFreeSlot) {
  StartToMainMenu();
  // Slots 1, 2 and 4 in use; slot 3 held a pilot with money and upgrades before.
  for (int p : {1, 2, 4}) PilotProfiles.Used(p) = 1;
  PilotProfiles.Money(3) = 500;
  PilotProfiles.Upgrades(3, 4) = 1;
  PilotProfiles.Ship(3) = 4;
  MissionIndex = 6;
  StopAllSounds();
  // Enter with an empty name does nothing; then "AB1 C", Enter.
  RunEntry(Then(Then(Then(Then(Then(Then(Tap(kEnter), Tap(kA)), Tap(kB)), Tap(kOne)), Tap(kSpace)), Tap(kC)),
                {{kEnter}}));
  EXPECT_EQ(PilotSlot, 3);
  EXPECT_EQ(PilotProfiles.Used(3), 1);
  EXPECT_EQ(PilotProfiles.Name(3).Str(), "AB1 C");
  EXPECT_EQ(PilotProfiles.Money(3), 0);
  EXPECT_EQ(PilotProfiles.Upgrades(3, 4), 0);
  EXPECT_EQ(PilotProfiles.Ship(3), 1);
  EXPECT_EQ(PilotProfiles.Skin(3), 0);
  EXPECT_EQ(MissionIndex, 0);
  const std::set<int> sounds = PlayingSounds();
  EXPECT_TRUE(sounds.count(SoundItem::Click)) << "key click";
  EXPECT_TRUE(sounds.count(SoundItem::Confirm)) << "confirm";
  // Saved.
  std::ifstream f(Folder() + "graphics/i_spec7.dds", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 716u);
  EXPECT_EQ(bytes[2], 1) << "slot 3 in use on disk";
  // The light stays where the entry put it; the cursor is back.
  const tvcore::Light* light = tvcore::Current().lights.Get(mf->LightEngine->GetLight("menulight"));
  ASSERT_NE(light, nullptr);
  EXPECT_FLOAT_EQ(light->position.y, -600);
  EXPECT_EQ(tvcore::Current().cursor.texture, mf->Globals->GetTexture("kursor"));
  EXPECT_EQ(tvcore::Current().cursor.width, 32);
}

TEST_F(NameEntryTest, AHeldKeyRepeatsEveryFewFramesAndTwoKeysHeldTogetherAddBoth) {
  StartToMainMenu();
  // 30 ms frames: the repeat timer of 1.0 falls by 0.24 a frame, so a held key is taken
  // again every fifth frame: 11 frames held give three letters.
  std::vector<std::vector<int>> frames = {{kA}};
  for (int i = 0; i < 10; ++i) frames.push_back({});
  frames.push_back({-kA});
  frames.push_back({});
  RunEntry(Then(frames, {{kEnter}}));
  EXPECT_EQ(PilotProfiles.Name(1).Str(), "AAA");

  PilotProfiles.Used(1) = 1;
  RunEntry({{kB, kA}, {-kA, -kB}, {}, {}, {}, {}, {kEnter}});
  EXPECT_EQ(PilotProfiles.Name(2).Str(), "AB") << "tested in the table's order";
}

TEST_F(NameEntryTest, SixteenTypedCharactersBlockMoreButBackspaceClearsAll) {
  StartToMainMenu();
  std::vector<std::vector<int>> frames;
  for (int i = 0; i < 17; ++i) frames = Then(frames, Tap(kA));
  frames = Then(frames, Tap(kB));  // blocked
  RunEntry(Then(frames, {{kEnter}}));
  EXPECT_EQ(PilotProfiles.Name(1).Str(), std::string(16, 'A'));

  PilotProfiles.Used(1) = 1;
  frames.clear();
  for (int i = 0; i < 16; ++i) frames = Then(frames, Tap(kA));
  frames = Then(Then(Then(frames, Tap(kBackspace)), Tap(kB)), Tap(kC));
  RunEntry(Then(frames, {{kEnter}}));
  EXPECT_EQ(PilotProfiles.Name(2).Str(), "BC") << "Backspace clears the whole name and the count";
}

TEST_F(NameEntryTest, TheEntryDrawsItsPanelsAndTheNameOverTheScene) {
  StartToMainMenu();
  Script(Then(Tap(kA, 1), {{kEnter}}));
  tvtest::ClearFrames();
  PilotNameEntry();
  tvtest::ResetInput();
  bool found = false;
  for (const tvcore::Frame& frame : tvtest::Frames()) {
    const auto texts = TextBatch(frame);
    if (texts.size() != 6 || Text(texts[2]) != "A") continue;
    found = true;
    EXPECT_EQ(Text(texts[0]), "Text 9 :");
    EXPECT_EQ(texts[0].x, 330);
    EXPECT_EQ(texts[2].fontKey, "Font42");
    EXPECT_EQ(texts[2].x, 341);
    EXPECT_EQ(texts[3].colour, Colour(0, 0, 0, 1));
    EXPECT_EQ(Text(texts[4]), "Text 10");
    EXPECT_EQ(Text(texts[5]), "Text 11");
    const auto quads = Batch2D(frame);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[1].textureKey, "p512x128");
    EXPECT_EQ(quads[1].x1, 300);
    const auto calls = frame.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "RenderScene"), calls.end());
  }
  EXPECT_TRUE(found);
}

TEST_F(MenuTest, AHelpPageReadsItsFieldsCutToTheirLengthsAndItsPicture) {
  StartToMainMenu();
  struct Case {
    std::string file;
    std::string title, subtitle, line1, line7;
  };
  const std::string longTitle(25, 'T');
  const Case cases[] = {
      {"x\n" + longTitle + "\nx\nSub\nx\n1\n2\n3\n4\n5\n6\n7\nextra\n", std::string(20, 'T'), "Sub", "1", "7"},
      {"x\r\nTitle\r\nx\r\nSub\r\nx\r\n", "Title", "Sub", "", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    std::ofstream(Folder() + "lang/english_h9.dat", std::ios::binary | std::ios::trunc) << c.file;
    std::filesystem::copy_file(Folder() + "graphics/help/1.bmp", Folder() + "graphics/help/9.bmp",
                               std::filesystem::copy_options::overwrite_existing);
    HelpPageLoaded = false;
    LoadHelpPage(9);
    EXPECT_TRUE(HelpPageLoaded);
    EXPECT_EQ(HelpPage.Title.Str(), c.title);
    EXPECT_EQ(HelpPage.Subtitle.Str(), c.subtitle);
    EXPECT_EQ(HelpPage.Lines[0].Str(), c.line1);
    EXPECT_EQ(HelpPage.Lines[6].Str(), c.line7);
    EXPECT_NE(mf->Globals->GetTexture("help_tex"), 0);
  }
  EXPECT_THROW(LoadHelpPage(23), rt::EInOutError);
}
