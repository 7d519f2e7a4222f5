// The settings screen (SettingsScreen, screen 104): three pages behind three tabs (the six
// graphics options of GameConfig, the sound, music and joystick switches, the language) and
// the OK button, the screen's only way out, which saves the configuration and sets the engine
// and the menu scene up anew.
#include <array>
#include <string>

#include "ITVMesh.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uLogo.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMenuFrame.h"
#include "uSoundItems.h"

std::uint8_t SettingsPage = 0;
std::array<double, 7> SettingsRowHighlight{};
double SettingsClickDelay = 0;

namespace {

constexpr double kBackdropSpin = 0.002;
// Rows and the switch delay fall four times as fast as other highlights: a delay of 1 runs
// out after 250 ms.
constexpr double kRowDecay = 0.004;
constexpr double kTabHover = 0.5;
constexpr double kRowHover = 0.4;
constexpr int kOkItem = 7;  // the OK button lights main-menu highlight 7; tab k lights k

constexpr std::uint8_t kGraphicsPage = 0;
constexpr std::uint8_t kSoundPage = 1;
constexpr std::uint8_t kLanguagePage = 2;

constexpr int kOkText = 20;

constexpr std::array<THitBox, 3> kTabBoxes{{{207, 307, 134, 239}, {207, 307, 327, 432}, {207, 307, 516, 617}}};
constexpr THitBox kOkBox{458, 562, 662, 698};

// The graphics page's rows k = 1..6: the option, its highest value, its box and what it shows.
enum class TValueNames { OnOff, Samples, Detail };
struct TGraphicsRow {
  std::uint8_t& (TGameConfig::*option)();
  std::uint8_t top;
  THitBox box;
  int labelText;
  TValueNames names;
};
const std::array<TGraphicsRow, 6> kGraphicsRows{{
    {&TGameConfig::DisplayFlag, 1, {372, 850, 269, 315}, 31, TValueNames::OnOff},
    {&TGameConfig::AntialiasLevel, 4, {372, 850, 327, 369}, 32, TValueNames::Samples},
    {&TGameConfig::FilterLevel, 4, {372, 850, 387, 431}, 33, TValueNames::Samples},
    {&TGameConfig::ShadowsOn, 1, {372, 850, 447, 489}, 34, TValueNames::OnOff},
    {&TGameConfig::LightingOption, 1, {372, 850, 509, 552}, 35, TValueNames::OnOff},
    {&TGameConfig::DetailLevel, 2, {372, 850, 569, 611}, 36, TValueNames::Detail},
}};

// The sound page's switches: its value, the row highlight it uses, its box, label and value
// places, and the texts for on and off.
struct TSwitchRow {
  std::uint8_t* value;
  int highlight;
  THitBox box;
  double labelY, valueY;
  int labelText, onText, offText;
};
// In the order of their hit tests.
const std::array<TSwitchRow, 3> kSwitchRows{{
    {&JoystickOn, 1, {381, 539, 531, 589}, 510, 540, 112, 113, 114},
    {&SoundOn, 2, {381, 539, 271, 379}, 270, 300, 38, 40, 41},
    {&MusicOn, 3, {381, 539, 391, 489}, 390, 420, 37, 40, 41},
}};
// Drawn in this order: sound effects, music, joystick.
constexpr std::array<int, 3> kSwitchDrawOrder{1, 2, 0};

struct TLanguageRow {
  const char* name;
  const char* caption;
  THitBox box;
  double y;
};
const std::array<TLanguageRow, 2> kLanguageRows{{
    {"polish", "[ POLISH ]", {372, 850, 267, 310}, 280},
    {"english", "[ ENGLISH ]", {372, 850, 327, 367}, 340},
}};

std::string Text(int k) { return LanguageTexts[static_cast<std::size_t>(k)].Str(); }
std::string Marked(const std::string& text) { return "> " + text + " <"; }

// The value text of a graphics option; empty for a value outside the row's range.
std::string GraphicsValue(TValueNames names, std::uint8_t value) {
  switch (names) {
    case TValueNames::OnOff:
      if (value == 0) return Marked(Text(41));
      if (value == 1) return Marked(Text(40));
      return "";
    case TValueNames::Samples: {
      static const std::array<const char*, 4> kSamples{"> 2x <", "> 4x <", "> 8x <", "> 16x <"};
      if (value == 0) return Marked(Text(41));
      if (value <= kSamples.size()) return kSamples[value - 1u];
      return "";
    }
    case TValueNames::Detail:
      if (value <= 2) return Marked(Text(45 + value));
      return "";
  }
  return "";
}

void DrawPanels() {
  const TVColour white = MenuColour(1, 1, 1, 1);
  auto tabColour = [](int k) {
    const double h = MenuItemHighlight[static_cast<std::size_t>(k)];
    const double c = 1.2 * h + 0.2;
    return MenuColour(c, c, c, 0.5 + h);
  };
  DrawScreenBackdrop();
  DrawMenuQuad("p128x128", 198, 126, 326, 254, white);
  DrawMenuQuad("set_3", 198, 126, 326, 254, tabColour(1));
  DrawMenuQuad("p128x128", 198, 316, 326, 444, white);
  DrawMenuQuad("set_2", 198, 316, 326, 444, tabColour(2));
  DrawMenuQuad("p128x128", 198, 506, 326, 634, MenuColour(1, 1, 1, 0.9), white, white, white);
  DrawMenuQuad("set_1", 198, 506, 326, 634, tabColour(3));
  DrawMenuQuad("p512x512", 356, 124, 868, 636, white);
  const TVColour headerRest = MenuColour(1, 1, 1, 0.3);
  DrawMenuQuad("set_tlo", 356, 136, 868, 264, MenuColour(1, 1, 1, 0.2), headerRest, headerRest, headerRest);
  DrawMenuQuad("p128x64", 448, 648, 576, 712, white);
}

void DrawPageTitle(int text) { DrawMenuText(Text(text), 375, 200, MenuColour(0.2, 0, 0, 0.5), "Font42"); }

void DrawGraphicsPage() {
  const TVColour note = MenuColour(0.9, 0.8, 0.8, 0.7);
  const TVColour noteShadow = MenuColour(0, 0, 0, 1);
  DrawMenuText(Text(48), 375, 160, note, "Font22");
  DrawMenuText(Text(49), 375, 175, note, "Font22");
  DrawMenuText(Text(48), 377, 162, noteShadow, "Font22");
  DrawMenuText(Text(49), 377, 177, noteShadow, "Font22");
  DrawPageTitle(42);
  const TVColour label = MenuColour(1, 0.7, 0.7, 0.6);
  for (std::size_t k = 0; k < kGraphicsRows.size(); ++k)
    DrawMenuText(Text(kGraphicsRows[k].labelText), 380, 270 + 60.0 * static_cast<double>(k), label, "Font16");
  for (std::size_t k = 0; k < kGraphicsRows.size(); ++k) {
    const TGraphicsRow& row = kGraphicsRows[k];
    const std::string value = GraphicsValue(row.names, (GameConfig.*row.option)());
    if (value.empty()) continue;
    DrawMenuText(value, 380, 290 + 60.0 * static_cast<double>(k), MenuColour(1, 1, 1, 0.6 + SettingsRowHighlight[k + 1]),
                 "Font22");
  }
}

void DrawSoundPage() {
  DrawPageTitle(43);
  for (int i : kSwitchDrawOrder) {
    const TSwitchRow& row = kSwitchRows[static_cast<std::size_t>(i)];
    const double h = SettingsRowHighlight[static_cast<std::size_t>(row.highlight)];
    DrawMenuText(Text(row.labelText), 380, row.labelY, MenuColour(1, 0.7, 0.7, 0.6), "Font16");
    const double c = 0.7 + 0.6 * h;
    DrawMenuText(Marked(Text(*row.value != 0 ? row.onText : row.offText)), 385, row.valueY, MenuColour(c, c, c, 1),
                 "Font22");
  }
}

void DrawLanguagePage() {
  DrawPageTitle(44);
  const double polish = SettingsRowHighlight[1];
  DrawMenuText(kLanguageRows[0].caption, 390, kLanguageRows[0].y,
               MenuColour(1, 0.7, 0.7 + 0.6 * polish, 0.6 + polish), "Font22");
  const double english = SettingsRowHighlight[2];
  DrawMenuText(kLanguageRows[1].caption, 390, kLanguageRows[1].y,
               MenuColour(1, 0.7 + 0.6 * english, 0.7 + 0.6 * english, 0.6 + english), "Font22");
}

void DrawTexts() {
  const std::string ok = Text(kOkText);
  const double h = MenuItemHighlight[kOkItem];
  DrawMenuText(ok, CentredX(509, 22, ok), 670, MenuColour(0.7, 0.3 + h, 0.3 + h, 0.8), "Font22");
  switch (SettingsPage) {
    case kGraphicsPage: DrawGraphicsPage(); break;
    case kSoundPage: DrawSoundPage(); break;
    case kLanguagePage: DrawLanguagePage(); break;
    default: break;
  }
}

// The engine goes down to nothing and comes up again from GameConfig, with the menu scene.
void OkSequence() {
  PlaySoundEffect(SoundItem::Back);
  SaveConfig();
  SettingsPage = kGraphicsPage;
  mf->Scene->ClearSceneA();
  mf->Scene->ClearSceneB();
  mf->LightEngine->DeleteAllLights();
  mf->Scene->ClearSceneC();
  mf->Scene->ClearSceneD();
  mf->TextureFactory->DeleteAllTextures();
  mf->Engine.reset();
  InitEngine();
  BuildMenuScene();
  ScreenState = Screen::MainMenu;
  FadeTransition(500);
}

// A click steps the option (255 wraps to 0) once per delay; resting on the row brings a value
// above the top back to 0.
void GraphicsRowHitTest(std::size_t k) {
  const TGraphicsRow& row = kGraphicsRows[k];
  if (!IsHovered(row.box)) return;
  SettingsRowHighlight[k + 1] = kRowHover;
  std::uint8_t& value = (GameConfig.*row.option)();
  if (MouseBtn1 != 0 && SettingsClickDelay == 0) {
    PlaySoundEffect(SoundItem::OptionClick);
    SettingsClickDelay = 1;
    ++value;
  }
  if (value > row.top) value = 0;
}

void SwitchHitTest(const TSwitchRow& row) {
  if (!IsHovered(row.box)) return;
  SettingsRowHighlight[static_cast<std::size_t>(row.highlight)] = kRowHover;
  if (MouseBtn1 == 0 || SettingsClickDelay != 0) return;
  // The click sounds before the switch changes: switching the effects off still clicks.
  PlaySoundEffect(SoundItem::OptionClick);
  SettingsClickDelay = 1;
  const bool wasOn = *row.value != 0;
  *row.value = wasOn ? 0 : 1;
  if (row.value == &MusicOn) {
    if (wasOn)
      mf->Music.Items(MusicItem::MenuTheme).Stop();
    else
      mf->Music.Items(MusicItem::MenuTheme).Play();
  }
}

// No delay: while the button is held on a language, it is chosen again in every frame.
void LanguageHitTest(std::size_t k) {
  const TLanguageRow& row = kLanguageRows[k];
  if (!IsHovered(row.box)) return;
  SettingsRowHighlight[k + 1] = kRowHover;
  if (MouseBtn1 == 0) return;
  PlaySoundEffect(SoundItem::OptionClick);
  GameConfig.SetLanguage(row.name);
  LoadLanguage(row.name);
}

void HitTests() {
  for (std::size_t k = 0; k < kTabBoxes.size(); ++k) {
    if (!IsHovered(kTabBoxes[k])) continue;
    MenuItemHighlight[k + 1] = kTabHover;
    if (MouseBtn1 != 0) {
      SettingsPage = static_cast<std::uint8_t>(k);
      PlaySoundEffect(SoundItem::Confirm);
    }
  }
  if (IsHovered(kOkBox)) {
    MenuItemHighlight[kOkItem] = kTabHover;
    if (MouseBtn1 != 0) OkSequence();
  }
  switch (SettingsPage) {
    case kGraphicsPage:
      for (std::size_t k = 0; k < kGraphicsRows.size(); ++k) GraphicsRowHitTest(k);
      break;
    case kSoundPage:
      for (const TSwitchRow& row : kSwitchRows) SwitchHitTest(row);
      break;
    case kLanguagePage:
      for (std::size_t k = 0; k < kLanguageRows.size(); ++k) LanguageHitTest(k);
      break;
    default:
      break;
  }
}

}  // namespace

void SettingsScreen() {
  SpinMenuBackdrop(kBackdropSpin, false);
  ReadMouseState();
  RenderMenuScene(TExtraPass::AfterGlow);

  mf->Screen2D->Begin2D();
  DrawPanels();
  mf->Screen2D->End2D();

  mf->Text2D->BeginText(-1);
  DrawTexts();
  mf->Text2D->EndText();

  mf->Engine->PresentFrame();

  UpdateMenuLightPulse();
  for (int k : {1, 2, 3, kOkItem}) DecayHighlight(MenuItemHighlight[static_cast<std::size_t>(k)]);
  for (std::size_t k = 1; k < SettingsRowHighlight.size(); ++k) DecayHighlight(SettingsRowHighlight[k], kRowDecay);
  DecayHighlight(SettingsClickDelay, kRowDecay);
  if (SettingsPage <= kLanguagePage) MenuItemHighlight[SettingsPage + 1u] = kTabHover;

  HitTests();
}
