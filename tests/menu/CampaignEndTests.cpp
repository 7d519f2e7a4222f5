// The campaign-end screen run headless through the real game: its frame, the two notes that
// depend on the pilot, and the button's sequence. The test program wraps SaveProfiles and
// FadeTransition (see CMakeLists.txt) to see what had happened when the button called them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "MenuHarness.h"
#include "Paths.h"
#include "TestFiles.h"
#include "core/EngineCore.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMenuFrame.h"
#include "uProfiles.h"
#include "uScores.h"

namespace {

constexpr int kPilot = 2;
constexpr int kButtonX = 780, kButtonY = 680;
constexpr int kAway = 950;

// What the game had done when the screen's button called SaveProfiles and FadeTransition.
struct TSaveCall {
  testfiles::Bytes storedTable;
  bool clickSounding = false;
};
struct TFadeCall {
  float ms = 0;
  std::uint8_t state = 0;
  testfiles::Bytes storedProfiles;
};
std::vector<TSaveCall> gSaves;
std::vector<TFadeCall> gFades;
bool gRecording = false;

testfiles::Bytes StoredTable() { return testfiles::ReadBytes(TopScoresPath()); }
testfiles::Bytes StoredProfileFile() { return testfiles::ReadBytes(rt::ProgramPath("Graphics\\i_spec7.dds")); }

// A table whose entry i holds 1000 - 50 i points (950 down to 250).
void FillTable() {
  for (int i = 1; i <= TTopScoreTable::Entries; ++i) {
    TopScoreTable.SetName(i, "RIVAL " + std::to_string(i));
    TopScoreTable.Points(i) = 1000 - 50 * i;
  }
}

class CampaignEndTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    gSaves.clear();
    gFades.clear();
    gRecording = false;
  }
  void TearDown() override {
    gRecording = false;
    MenuTest::TearDown();
  }

  // Pilot 2 ("ACE") with `score` at the end of a campaign, over the table of FillTable (also
  // stored), with the pointer away from the button.
  void Enter(std::int32_t score, std::uint8_t campaignDone = 0, std::uint8_t completions = 0) {
    GivePilot(kPilot, "ACE");
    PilotProfiles.Score(kPilot) = score;
    PilotProfiles.CampaignDone(kPilot) = campaignDone;
    PilotProfiles.Completions(kPilot) = completions;
    StoreProfiles();
    StartToMainMenu();
    PilotSlot = kPilot;
    FillTable();
    SaveTopScores();
    ScreenState = Screen::CampaignEnd;
    MenuFrame(kAway, 100);
    ASSERT_EQ(ScreenState, Screen::CampaignEnd);
    ASSERT_TRUE(boxes.empty());
    gRecording = true;
  }

  static std::vector<std::string> TextsOf(const tvcore::Frame& frame) {
    std::vector<std::string> out;
    for (const auto& t : TextBatch(frame)) out.push_back(Text(t));
    return out;
  }
};

}  // namespace

// The screen's button calls these; in this program they come here first.
extern "C" void __real__Z12SaveProfilesv();
extern "C" void __wrap__Z12SaveProfilesv() {
  if (gRecording) gSaves.push_back({StoredTable(), mf->Sound.Items(18).Playing()});
  __real__Z12SaveProfilesv();
}
extern "C" void __real__Z14FadeTransitionf(float ms);
extern "C" void __wrap__Z14FadeTransitionf(float ms) {
  if (gRecording) gFades.push_back({ms, ScreenState, StoredProfileFile()});
  __real__Z14FadeTransitionf(ms);
}

TEST_F(CampaignEndTest, TheFrameDrawsThePanelThePictureTheLinesAndTheButton) {
  Enter(-1234);
  GameConfig.ShadowsOn() = 1;
  MenuFrame(kAway, 100);
  const tvcore::Frame& frame = tvtest::LastFrame();

  // The extra pass inside the glow pass, before its surface ends.
  std::vector<std::string> passes;
  for (const std::string& c : frame.Calls())
    if (c == "BeginSurface" || c == "EndSurface" || c == "RenderExtraPass" || c == "DrawGlow") passes.push_back(c);
  EXPECT_EQ(passes, (std::vector<std::string>{"BeginSurface", "RenderExtraPass", "EndSurface", "DrawGlow"}));

  const auto quads = Batch2D(frame);
  ASSERT_EQ(quads.size(), 3u) << "no backdrop picture on this screen";
  const struct {
    const char* key;
    float x1, y1, x2, y2;
  } wanted[] = {{"p512x256", 183, 83, 729, 373}, {"endtlo", 200, 100, 712, 356}, {"p128x64", 720, 646, 848, 710}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(wanted[i].key);
    EXPECT_EQ(quads[i].textureKey, wanted[i].key);
    EXPECT_EQ(quads[i].x1, wanted[i].x1);
    EXPECT_EQ(quads[i].y1, wanted[i].y1);
    EXPECT_EQ(quads[i].x2, wanted[i].x2);
    EXPECT_EQ(quads[i].y2, wanted[i].y2);
    for (TVColour c : quads[i].colours) EXPECT_EQ(c, Colour(1, 1, 1, 1));
  }

  // A negative score is written with its sign; the first campaign's note and the table note
  // (-1234 beats no entry) depend on the pilot.
  const auto texts = TextBatch(frame);
  ASSERT_EQ(texts.size(), 6u);
  const struct {
    std::string text;
    float x, y;
    TVColour colour;
    const char* font;
  } lines[] = {
      {"Text 105", static_cast<float>(Centred(456, 42, "Text 105")), 140, Colour(1, 1, 1, 0.8), "Font42"},
      {"Text 106", static_cast<float>(Centred(456, 22, "Text 106")), 180, Colour(1, 0.9, 0.8, 0.8), "Font22"},
      {"Text 107: -1234", static_cast<float>(Centred(456, 42, "Text 107: -1234")), 220, Colour(1, 0.9, 0.9, 0.9),
       "Font42"},
      {" - Text 108", 240, 270, Colour(1, 1, 1, 0.7), "Arial42"},
      {" - Text 111", 240, 302, Colour(1, 1, 1, 0.7), "Arial42"},
      {"Text 4", static_cast<float>(780 - MeasureText(22, "Text 4") / 3), 666, BackLabelColour(0), "Font22"},
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(lines[i].text);
    EXPECT_EQ(Text(texts[i]), lines[i].text);
    EXPECT_EQ(texts[i].x, lines[i].x);
    EXPECT_EQ(texts[i].y, lines[i].y);
    EXPECT_EQ(texts[i].colour, lines[i].colour);
    EXPECT_EQ(texts[i].fontKey, lines[i].font);
  }

  // The menu light stands at a dim red: no pulse here.
  const tvcore::Light* light = tvcore::Current().lights.Get(mf->LightEngine->GetLight("menulight"));
  ASSERT_NE(light, nullptr);
  EXPECT_FLOAT_EQ(light->r, 0.3f);
  EXPECT_FLOAT_EQ(light->g, 0);
  const double pulse = MenuLightPulse;
  Rest(kAway, 100, 5);
  EXPECT_EQ(MenuLightPulse, pulse);
  EXPECT_FLOAT_EQ(light->r, 0.3f);
}

TEST_F(CampaignEndTest, TheNotesFollowTheCampaignMarkAndWhetherTheScoreBeatsAnEntry) {
  // The table holds 950 down to 250 in steps of 50.
  const struct {
    std::int32_t score;
    std::uint8_t campaignDone;
    bool note108, note109;
  } cases[] = {
      {960, 0, true, true},    // beats the first entry, first campaign
      {960, 1, false, true},   // a second campaign: no note on the fifth ship
      {960, 2, true, true},    // only the mark 1 hides it
      {251, 1, false, true},   // beats the last entry alone
      {250, 0, true, false},   // a tie with the last entry beats nothing
      {0, 1, false, false},
  };
  Enter(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.score) + " / mark " + std::to_string(c.campaignDone));
    PilotProfiles.Score(kPilot) = c.score;
    PilotProfiles.CampaignDone(kPilot) = c.campaignDone;
    MenuFrame(kAway, 100);
    std::vector<std::string> expected = {"Text 105", "Text 106", "Text 107: " + std::to_string(c.score)};
    if (c.note108) expected.push_back(" - Text 108");
    if (c.note109) expected.push_back(" - Text 109");
    expected.insert(expected.end(), {" - Text 111", "Text 4"});
    EXPECT_EQ(TextsOf(tvtest::LastFrame()), expected);
  }
  // Looking never changes the table.
  EXPECT_EQ(TopScoreTable.Points(1), 950);
  EXPECT_EQ(TopScoreTable.Names(1).Str(), "RIVAL 1");
  EXPECT_TRUE(gSaves.empty());
}

TEST_F(CampaignEndTest, TheButtonClicksEntersTheScoreSavesTheCountedProfileThenFades) {
  Enter(870, 0, 4);
  SoundOn = 0;  // the click sounds all the same
  StopAllSounds();
  const TPilotProfiles before = PilotProfiles;

  MenuFrame(kButtonX, kButtonY, true);

  // 870 goes in at entry 3 under the pilot's name; the table is on disk before the profiles.
  ASSERT_EQ(gSaves.size(), 1u);
  EXPECT_TRUE(gSaves[0].clickSounding) << "sound 18 first";
  EXPECT_EQ(gSaves[0].storedTable, StoredTable());
  EXPECT_EQ(TopScoreTable.Names(3).Str(), "ACE");
  EXPECT_EQ(TopScoreTable.Points(3), 870);
  EXPECT_EQ(TopScoreTable.Names(4).Str(), "RIVAL 3");
  EXPECT_EQ(TopScoreTable.Points(15), 300);

  // The profiles on disk when the fade starts: counted, marked, score cleared; nothing else
  // of the record changed.
  ASSERT_EQ(gFades.size(), 1u);
  EXPECT_EQ(gFades[0].ms, 300);
  EXPECT_EQ(gFades[0].state, Screen::TopScore);
  const testfiles::Bytes& saved = gFades[0].storedProfiles;
  ASSERT_EQ(saved.size(), TPilotProfiles::Size);
  testfiles::Bytes expected(before.Bytes.begin(), before.Bytes.end());
  expected[710 + kPilot - 1] = 5;  // Completions
  expected[700 + kPilot - 1] = 1;  // CampaignDone
  for (int b = 0; b < 4; ++b) expected[212 + 4 * (kPilot - 1) + static_cast<std::size_t>(b)] = 0;  // Score
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(StoredProfileFile(), expected);

  EXPECT_EQ(ScreenState, Screen::TopScore);
  EXPECT_TRUE(PlayingSounds().count(18));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CampaignEndTest, AScoreThatBeatsNoEntryLeavesTheTableButStillCountsClearsAndSaves) {
  Enter(250, 1, 255);  // ties the last entry; the eighth-bit count wraps
  const testfiles::Bytes table = StoredTable();
  const TTopScoreTable inMemory = TopScoreTable;

  MenuFrame(kButtonX, kButtonY, true);

  EXPECT_EQ(StoredTable(), table);
  EXPECT_EQ(TopScoreTable.Bytes, inMemory.Bytes);
  ASSERT_EQ(gSaves.size(), 1u);
  EXPECT_EQ(PilotProfiles.Completions(kPilot), 0) << "255 + 1 wraps to 0";
  EXPECT_EQ(PilotProfiles.CampaignDone(kPilot), 1);
  EXPECT_EQ(PilotProfiles.Score(kPilot), 0);
  const testfiles::Bytes saved = StoredProfileFile();
  ASSERT_EQ(saved.size(), TPilotProfiles::Size);
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), PilotProfiles.Bytes.begin()));
  EXPECT_EQ(ScreenState, Screen::TopScore);
}

TEST_F(CampaignEndTest, TheButtonActsInTheFirstFrameItIsDownInsideItsBox) {
  Enter(500);
  // Resting on the button only lights it; leaving lets the light decay.
  Rest(kButtonX, kButtonY, 3);
  EXPECT_EQ(BackHighlight, 0.7);
  EXPECT_TRUE(gSaves.empty());
  MenuFrame(kAway, 100);
  EXPECT_DOUBLE_EQ(BackHighlight, 0.7 - 0.001 * kFrameMs);
  MenuFrame(kAway, 100);
  EXPECT_EQ(TextBatch(tvtest::LastFrame()).back().colour, BackLabelColour(0.7 - 0.001 * kFrameMs));

  // The box's edges, x 735..830 and y 658..694, with the button down from the first frame on
  // the screen: there is no wait time.
  const struct {
    int x, y;
    bool acts;
  } points[] = {{735, 658, true}, {830, 694, true}, {734, 680, false}, {831, 680, false},
                {780, 657, false}, {780, 695, false}};
  for (const auto& p : points) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    ScreenState = Screen::CampaignEnd;
    gSaves.clear();
    MenuFrame(p.x, p.y, true);
    EXPECT_EQ(ScreenState, p.acts ? Screen::TopScore : Screen::CampaignEnd);
    EXPECT_EQ(gSaves.size(), p.acts ? 1u : 0u);
  }

}
