// Every text of the data set that a screen writes into a box fits that box, in both
// languages: measured with the engine's own fonts, as the engine draws them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Campaign.h"
#include "Generation.h"
#include "ShortString.h"
#include "TextFile.h"
#include "core/Fonts.h"

namespace {

const char* const kLanguages[] = {"english", "polish"};

// The fonts of the engine set-up that draw the data set's texts.
struct FontSpec {
  const char* Face;
  int Size;
  bool Bold;
};
const std::map<std::string, FontSpec> kFonts = {
    {"Font14", {"Astron Boy", 14, true}}, {"Font16", {"Astron Boy", 16, true}}, {"Font22", {"Astron Boy", 22, true}},
    {"Font32", {"Astron Boy", 32, true}}, {"Font42", {"Astron Boy", 42, true}}, {"Arial42", {"Arial", 14, true}},
};

// Width of an 8-bit text drawn in the engine font `key`.
int DrawnWidth(const std::string& key, const std::string& text) {
  static std::map<std::string, std::unique_ptr<tvcore::Font>> fonts;
  auto& font = fonts[key];
  if (!font) {
    const FontSpec& f = kFonts.at(key);
    font = std::make_unique<tvcore::Font>(f.Face, f.Size, f.Bold);
  }
  return static_cast<int>(std::ceil(font->Measure(rt::Cp1250ToUtf32(text))));
}

// The texts that do not fit, one line each: where, the text, its width and the room.
class Misfits {
public:
  void Check(const std::string& where, const std::string& font, const std::string& text, int room) {
    const int w = DrawnWidth(font, text);
    if (w > room)
      list_ += where + ": \"" + rt::Cp1250ToUtf8(text) + "\" is " + std::to_string(w) + " px wide in " + font +
               ", room " + std::to_string(room) + "\n";
    ++checked_;
  }
  const std::string& List() const { return list_; }
  int Checked() const { return checked_; }

private:
  std::string list_;
  int checked_ = 0;
};

std::string Path(const std::string& gamePath) {
  auto p = datagen_test::Resolve(datagen_test::SharedSet(), gamePath);
  EXPECT_FALSE(p.empty()) << gamePath << " is missing";
  return p.string();
}

// The room that a screen gives a language text: the font it draws the text in, what it
// writes before and after it, and the pixels from the text's left edge to the edge of its
// panel (the inside of the panel's border) or to the next thing drawn beside it.
struct Room {
  int Text;
  const char* Before;
  const char* After;
  const char* Font;
  int Pixels;
};

constexpr Room kRooms[] = {
    // Pilot screen: title, buttons (p128x64, label centred), rows of the slot panel.
    {1, "", "", "Font42", 480}, {2, "", "", "Font22", 100}, {3, "", "", "Font22", 100}, {4, "", "", "Font22", 97},
    {5, "", "", "Font22", 470}, {6, "", " 99999 min.", "Font22", 470}, {8, "999999 ", ", 99999", "Font22", 300},
    {20, "", "", "Font22", 100},
    // Name entry.
    {9, "", " :", "Font22", 480}, {10, "", "", "Font22", 215}, {11, "", "", "Font22", 215},
    // Main menu items: the label starts 30 px into its 256 px button.
    {12, "", "", "Font22", 210}, {13, "", "", "Font22", 210}, {14, "", "", "Font22", 210}, {15, "", "", "Font22", 210},
    {16, "", "", "Font22", 210}, {17, "", "", "Font22", 210}, {18, "", "", "Font22", 210},
    // Briefing: buttons, headings of the small panel (128 px) and of the side panel.
    {19, "", "", "Font22", 100}, {21, "", "", "Font22", 230}, {22, "", "", "Font22", 100},
    {53, "", " 8 : ", "Font22", 250}, {54, "", "", "Font14", 110}, {55, "", "", "Font14", 110},
    {72, "", " :", "Font22", 225}, {75, "", " :", "Font22", 225}, {77, "", " :", "Font22", 225},
    {93, "", " :", "Font22", 190}, {94, "", " :", "Font22", 190}, {95, "", " :", "Font22", 190}, {96, "", " :", "Font22", 190},
    // Ship selection: the two hints, from x 81 to the left arrow at x 350.
    {23, "", "", "Font14", 265}, {24, "", "", "Font14", 265},
    // Exit screen: the question and its answer in the 512 px panel.
    {29, "", "", "Font22", 480}, {30, "", "", "Font16", 480},
    // Settings: labels, values and the notice in the page panel from x 375 to 858.
    {31, "", "", "Font16", 470}, {32, "", "", "Font16", 470}, {33, "", "", "Font16", 470}, {34, "", "", "Font16", 470},
    {35, "", "", "Font16", 470}, {36, "", "", "Font16", 470}, {37, "", "", "Font16", 470}, {38, "", "", "Font16", 470},
    {112, "", "", "Font16", 470}, {40, "> ", " <", "Font22", 470}, {41, "> ", " <", "Font22", 470},
    {45, "> ", " <", "Font22", 470}, {46, "> ", " <", "Font22", 470}, {47, "> ", " <", "Font22", 470},
    {113, "> ", " <", "Font22", 470}, {114, "> ", " <", "Font22", 470},
    {42, "", "", "Font42", 480}, {43, "", "", "Font42", 480}, {44, "", "", "Font42", 480},
    {48, "", "", "Font22", 480}, {49, "", "", "Font22", 480},
    // High scores: the title, a third of its width left of x 450, right of the cup picture
    // (x 328) and inside the 512 px panel.
    {50, "", "", "Font42", 360}, {110, "", "", "Font22", 210},
    // Loading screen, pause menu, mission summary (712 px panel from x W/2 - 300).
    {56, "", "", "Font22", 400}, {57, "", "", "Font42", 250}, {58, "", "", "Font22", 250}, {62, "", "", "Font22", 250},
    {63, "", "", "Font42", 690}, {64, "", "", "Font42", 690}, {116, "", "", "Font42", 640},
    {67, "99999 ", ".", "Font42", 640}, {68, "999 ", ".", "Font42", 640}, {69, "99 ", ".", "Font42", 640},
    // Main menu captions, from x 580 to the right edge of the screen.
    {78, "", "", "Font22", 440}, {79, "", "", "Font22", 440}, {80, "", "", "Font22", 440}, {81, "", "", "Font22", 440},
    {82, "", "", "Font22", 440}, {83, "", "", "Font22", 440}, {84, "", "", "Font22", 440},
    // Shop headings (a third of the width left of x 260 in the 512 px goods panel), money line.
    {75, "", "", "Font42", 460}, {76, "", "", "Font42", 460}, {77, "", "", "Font42", 460},
    {71, "99 999 points, 99999 ", ".", "Font22", 470}, {85, "", " : 99999", "Font22", 320},
    // Version screen, campaign end (546 px panel; its notes in Arial from x 240).
    {102, "", "", "Font22", 430}, {103, "", "", "Font22", 430}, {104, "", ".", "Font22", 430},
    {105, "", "", "Font42", 530}, {106, "", "", "Font22", 530}, {107, "", ": 999999", "Font42", 530},
    {108, " - ", "", "Arial42", 475}, {109, " - ", "", "Arial42", 475}, {111, " - ", "", "Arial42", 475},
    // HUD: heat warning centred on the screen.
    {115, "", "", "Font22", 600},
};

std::vector<std::string> LanguageTexts(const std::string& lang) {
  rt::TextReader r(Path("Lang\\" + lang + ".dat"));
  r.SkipLine();
  std::vector<std::string> texts(1);  // texts[k] is language text k
  for (int k = 1; k <= 120; ++k) {
    r.SkipLine();
    texts.push_back(r.ReadLine());
  }
  return texts;
}

}  // namespace

TEST(DataSetTextFit, EveryBoxedTextFitsItsBoxInTheEngineFonts) {
  Misfits misfits;
  for (const std::string lang : kLanguages) {
    const std::vector<std::string> t = LanguageTexts(lang);
    for (const Room& r : kRooms)
      misfits.Check(lang + " text " + std::to_string(r.Text), r.Font, r.Before + t[r.Text] + r.After, r.Pixels);
    // The summary's kill and reward lines join two texts each.
    misfits.Check(lang + " texts 65, 66", "Font42", t[65] + " 100% " + t[66] + " 100%.", 640);
    misfits.Check(lang + " texts 70, 71", "Font42", t[70] + " 999 " + t[71] + ".", 640);
    // Ship descriptions, after the prefix, from x 90 to the info panel at x 384.
    for (int k = 86; k <= 90; ++k)
      misfits.Check(lang + " text " + std::to_string(k), "Font22", t[91] + " :  " + t[k], 290);

    // Help pages: title and subtitle from x 350, the lines from x 220, in the page panel that
    // ends at x 702 inside its border.
    for (int n = 1; n <= 22; ++n) {
      const std::string where = lang + " help page " + std::to_string(n);
      rt::TextReader r(Path("Lang\\" + lang + "_h" + std::to_string(n) + ".dat"));
      r.SkipLine();
      misfits.Check(where + " title", "Font22", r.ReadLine(), 350);
      r.SkipLine();
      misfits.Check(where + " subtitle", "Font32", r.ReadLine(), 350);
      r.SkipLine();
      for (int k = 1; k <= 7; ++k) misfits.Check(where + " line " + std::to_string(k), "Font32", r.ReadLine(), 480);
    }

    // Shop tooltips: name and lines from 20 px into a box 385 px wide.
    rt::TextReader shop(Path("lang\\" + lang + "_shop.dat"));
    shop.SkipLine();
    for (int e = 1; e <= 19; ++e) {
      const std::string where = lang + " shop entry " + std::to_string(e);
      shop.SkipLine();
      misfits.Check(where + " name", "Font22", shop.ReadLine(), 375);
      for (int k = 1; k <= 3; ++k) misfits.Check(where + " line " + std::to_string(k), "Font22", shop.ReadLine(), 375);
    }

    // Briefings: the heading line from x 220 in the main panel, the lines from x 230 in the
    // text box that ends at x 951; the HUD's upper-case title drawn about the screen's middle.
    for (int n = 1; n <= datagen::campaign::kMissionCount; ++n) {
      const std::string where = lang + " mission " + std::to_string(n);
      rt::TextReader m(Path("Lang\\" + lang + "_m" + std::to_string(n) + ".dat"));
      m.SkipLine();
      const std::string title = m.ReadLine();
      misfits.Check(where + " title", "Font22", t[53] + " " + std::to_string(n) + " : " + title, 480);
      misfits.Check(where + " HUD title", "Font42", rt::Cp1250UpperCase(title), 800);
      for (int k = 1; k <= 8; ++k) {
        m.SkipLine();
        misfits.Check(where + " line " + std::to_string(k), "Font22", m.ReadLine(), 715);
      }
    }
  }
  EXPECT_GT(misfits.Checked(), 700);
  EXPECT_EQ(misfits.List(), "") << "texts wider than their boxes";
}
