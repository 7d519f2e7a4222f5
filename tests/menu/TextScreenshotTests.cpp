// The screens' texts on the generated data set, drawn by the OpenGL renderer and read from
// real pixels (screentext::ScreenTexts): no two lines' ink overlaps, every text stays inside
// its panel, and the resting labels, headings and page titles stand out from their panels.
// SKV_SCREENSHOT_DIR keeps the screenshots for a person to look at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MenuHarness.h"
#include "Paths.h"
#include "ScreenText.h"
#include "ShortString.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMenuBriefing.h"
#include "uMenuShop.h"
#include "uProfiles.h"

namespace fs = std::filesystem;
using screentext::Line;
using screentext::Rect;
using screentext::ScreenTexts;

namespace {

constexpr int kAway = 1000;  // the pointer's place when it must point at nothing

// The generated data set: a folder of links to the program folder's files, with the files the
// game writes (configuration, profiles, high scores) copied, so that the run changes nothing
// in the program folder.
std::string DataSetFolder() {
  const fs::path data = SKV_GAME_DIR;
  const fs::path folder = fs::temp_directory_path() / ("skv_text_shots_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    if (name == "debugfile.txt") continue;
    if (name == "graphics") {
      fs::create_directories(folder / name);
      for (const auto& file : fs::directory_iterator(entry.path())) {
        const std::string f = file.path().filename().string();
        if (f == "i_spec6.dds" || f == "i_spec7.dds")
          fs::copy_file(file.path(), folder / name / f);
        else
          fs::create_symlink(file.path(), folder / name / f);
      }
    } else if (name == "config.dat") {
      fs::copy_file(entry.path(), folder / name);
    } else {
      fs::create_symlink(entry.path(), folder / name);
    }
  }
  return folder.string() + "/";
}

class TextScreenshotTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    tvtest::UseRenderer(tvcore::RendererKind::GL);
    UseFolder(DataSetFolder());
  }

  // The game on the generated data set up to its main menu, in `language`.
  void StartIn(const std::string& language) {
    language_ = language;
    StartToMainMenu();
    GameConfig.SetLanguage(language);
    LoadLanguage(language);
  }

  void HelpPages();
  void SettingsPages();
  void MainMenuLabels();
  void BriefingLines();
  void ShopTooltips();

  // Opens the screen of a main-menu item and lets its fade-in end.
  void Open(int itemY, std::uint8_t state) {
    OpenFromMainMenu(itemY);
    ASSERT_EQ(ScreenState, state);
    Rest(kAway, 100, 25);
  }

  // One frame with the pointer at (x, y), its texts read.
  void Shoot(int x, int y, const std::string& name) {
    MenuFrame(x, y);
    const char* keep = std::getenv("SKV_SCREENSHOT_DIR");
    shot_.Read(keep ? std::string(keep) + "/" + name + "-" + language_ + ".png" : "");
  }

  // The lines of the frame whose text is one of `texts` (8-bit), each found once.
  std::vector<const Line*> Lines(const std::vector<std::string>& texts) {
    std::vector<const Line*> out;
    for (const std::string& t : texts)
      if (const Line* l = shot_.Find(rt::Cp1250ToUtf8(t))) out.push_back(l);
    return out;
  }

  void ExpectInside(const Line* line, Rect r, const std::string& what) {
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(ScreenTexts::Inside(*line, r))
        << what << " \"" << line->Text << "\" inks " << line->Box.x1 << ".." << line->Box.x2 << " x " << line->Box.y1
        << ".." << line->Box.y2 << ", outside " << r.x1 << ".." << r.x2 << " x " << r.y1 << ".." << r.y2;
  }

  void ExpectContrast(const Line* line, double least, const std::string& what) {
    ASSERT_NE(line, nullptr);
    EXPECT_GE(shot_.Contrast(*line), least) << what << " \"" << line->Text << "\"";
  }

  ScreenTexts shot_;
  std::string language_;
};

std::string T(int k) { return LanguageTexts[k].Str(); }

}  // namespace

void TextScreenshotTest::HelpPages() {
  Open(590, Screen::Help);
  for (int page = 1; page <= 22; ++page) {
    SCOPED_TRACE("help page " + std::to_string(page));
    HelpPageNo = static_cast<std::uint8_t>(page);
    HelpPageLoaded = false;
    Shoot(kAway, 100, "help" + std::to_string(page));
    std::vector<std::string> texts = {HelpPage.Title.Str(), HelpPage.Subtitle.Str()};
    for (const auto& l : HelpPage.Lines) texts.push_back(l.Str());
    const auto lines = Lines(texts);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(shot_.Overlaps(), "");
    // The page panel (200, 100)-(712, 456) inside its border.
    for (const Line* l : lines) ExpectInside(l, {208, 106, 704, 449}, "page text");
    ExpectInside(shot_.Find("<<<"), {194, 429, 314, 485}, "previous-page label");
    ExpectInside(shot_.Find(">>>"), {598, 429, 718, 485}, "next-page label");
  }
}

void TextScreenshotTest::SettingsPages() {
  Open(450, Screen::Settings);
  const Rect panel{362, 130, 862, 630};
  for (int page = 0; page <= 2; ++page) {
    SCOPED_TRACE("settings page " + std::to_string(page));
    SettingsPage = static_cast<std::uint8_t>(page);
    Shoot(kAway, 100, "settings" + std::to_string(page));
    EXPECT_EQ(shot_.Overlaps(), "");
    const Line* title = shot_.Find(rt::Cp1250ToUtf8(T(42 + page)));
    ExpectInside(title, panel, "page title");
    ExpectContrast(title, 3.0, "page title");
    ExpectContrast(shot_.Find(rt::Cp1250ToUtf8(T(20))), 3.0, "OK label");
    for (const Line& l : shot_.Lines()) {
      if (l.Text == rt::Cp1250ToUtf8(T(20))) continue;
      ExpectInside(&l, panel, "page text");
      ExpectContrast(&l, 3.0, "page text");
    }
  }
  SettingsPage = 0;
  Shoot(kAway, 100, "settings0");
  for (const Line* l : Lines({T(48), T(49)})) EXPECT_EQ(l->Copies, 1) << "the notice's lines have their dark copies";
}

void TextScreenshotTest::MainMenuLabels() {
  Rest(kAway, 100, 3);
  Shoot(kAway, 100, "mainmenu");
  for (int k = 12; k <= 18; ++k) {
    const Line* label = shot_.Find(rt::Cp1250ToUtf8(T(k)));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Copies, 1) << label->Text;
    ExpectContrast(label, 3.0, "menu label");
    const int y = k == 18 ? 645 : 210 + 70 * (k - 12);
    ExpectInside(label, {54, y + 4, 302, y + 60}, "menu label");
  }
}

void TextScreenshotTest::BriefingLines() {
  GivePilot(1, "ACE");
  PilotProfiles.Ship(1) = 3;
  PilotSlot = 1;
  Open(240, Screen::PilotSelect);
  MenuFrame(780, 670, true);  // continue: the mission record, the ship picture, the briefing
  ASSERT_EQ(ScreenState, Screen::Briefing);
  Rest(kAway, 100, 25);
  BriefRevealLine = 9;  // every line shown
  Shoot(kAway, 100, "briefing");
  std::vector<std::string> texts;
  for (int k = 1; k <= 8; ++k) texts.push_back(MissionRecord.Lines[static_cast<std::size_t>(k)].Str());
  const auto lines = Lines(texts);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(shot_.Overlaps(), "");
  for (const Line* l : lines) ExpectInside(l, {225, 413, 951, 572}, "briefing line");
  // The heading over the mission picture, the side panel's captions beside the ship.
  ExpectInside(shot_.Find(rt::Cp1250ToUtf8(T(53) + " 1 : " + MissionRecord.Title.Str())), {206, 106, 706, 150},
               "mission heading");
  for (const Line* l : Lines({T(72) + " :", T(75) + " :", T(77) + " :"})) ExpectInside(l, {726, 106, 970, 606}, "caption");
}

void TextScreenshotTest::ShopTooltips() {
  GivePilot(1, "ACE");
  PilotSlot = 1;
  ScreenState = Screen::Shop;
  Rest(kAway, 100, 3);
  Shoot(kAway, 100, "shop");
  // The goods the pilot does not own are black shadows of their icons at alpha 0.2: each must
  // show as a shape on its slot, its darkest pixels well below the slot's lightest.
  for (int row = 0; row < 3; ++row)
    for (int k = 1; k <= (row == 2 ? 3 : 6); ++k) {
      const int top = row == 0 ? 300 : row == 1 ? 410 : 480;
      std::vector<double> l;
      for (int y = top; y < top + 64; ++y)
        for (int x = 70 * k + 30; x < 70 * k + 94; ++x) l.push_back(shot_.LuminanceAt(x, y));
      std::sort(l.begin(), l.end());
      const double dark = l[l.size() / 10], light = l[l.size() * 9 / 10];
      EXPECT_GE((light + 0.05) / (dark + 0.05), 1.5) << "the shadow of the icon in row " << row + 2 << ", slot " << k;
    }
  for (int k = 75; k <= 77; ++k) {
    const Line* heading = shot_.Find(rt::Cp1250ToUtf8(T(k)));
    ExpectContrast(heading, 3.0, "heading");
    ExpectInside(heading, {68, 106, 564, 604}, "heading");
  }
  // Every good, pointed at near the right edge of its icon: the tooltip reaches furthest right.
  struct Good {
    int x, y;
  };
  std::vector<Good> goods;
  for (int k = 1; k <= 4; ++k) goods.push_back({70 * k + 157, 212});
  for (int k = 1; k <= 6; ++k) goods.push_back({70 * k + 93, 332});
  for (int k = 1; k <= 6; ++k) goods.push_back({70 * k + 93, 442});
  for (int k = 1; k <= 3; ++k) goods.push_back({70 * k + 93, 512});
  for (std::size_t g = 0; g < goods.size(); ++g) {
    SCOPED_TRACE("good " + std::to_string(g + 1));
    const auto [x, y] = goods[g];
    Shoot(x, y, "shop-tooltip" + std::to_string(g + 1));
    std::vector<std::string> texts = {ShopEntryText.Name.Str()};
    for (int k = 1; k <= 3; ++k)
      if (!ShopEntryText.Lines[static_cast<std::size_t>(k)].Str().empty())
        texts.push_back(ShopEntryText.Lines[static_cast<std::size_t>(k)].Str());
    const auto lines = Lines(texts);
    EXPECT_EQ(shot_.Overlaps(lines), "");
    for (const Line* l : lines) ExpectInside(l, {x + 15, y + 25, x + 400, y + 120}, "tooltip text");
  }
}

// Each check in both languages.
#define SKV_BOTH_LANGUAGES(Name, Check)                                      \
  TEST_F(TextScreenshotTest, Name##InEnglish) { StartIn("english"), Check(); } \
  TEST_F(TextScreenshotTest, Name##InPolish) { StartIn("polish"), Check(); }

SKV_BOTH_LANGUAGES(HelpPagesKeepTheirLinesApartInsideThePagePanel, HelpPages)
SKV_BOTH_LANGUAGES(SettingsPagesKeepTheNoticeApartAndEveryTextReadable, SettingsPages)
SKV_BOTH_LANGUAGES(MainMenuLabelsReadOnTheirButtons, MainMenuLabels)
SKV_BOTH_LANGUAGES(BriefingLinesStayApartInTheirBox, BriefingLines)
SKV_BOTH_LANGUAGES(ShopTooltipsStayApartInTheirBoxAndTheHeadingsRead, ShopTooltips)
