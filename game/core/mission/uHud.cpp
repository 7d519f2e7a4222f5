// The mission HUD, phases 4 and 5 of the mission frame: the pictures and boxes in the 2D batch
// that the main pass opened (time bar, radar, message window, weapon row, heat gauge, life and
// armour bars, boss bar), then the texts in one text batch (heat warning, score, cooldowns,
// message log, mission banner, kill percentage); and the message log with AddHudMessage.
//
// The HUD reads the mission state and changes nothing of it but the fading banner
// (LevelTitleAlpha). Elements hang on the display's edges by GameConfig.Width and Height.
#include "uHud.h"

#include <algorithm>
#include <string>

#include "ITVMesh.h"
#include "Random.h"
#include "ShortString.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMissionPhases.h"
#include "uMissionState.h"
#include "uProfiles.h"

namespace {

// ---- The message log ----
constexpr int kLogLines = 10;

// ---- Time bar: 5 pixels per percent of the wave time, from y 15 ----
constexpr double kPixelsPerPercent = 5;
constexpr double kFillTop = 15;
constexpr double kFullFillBottom = 520;
constexpr double kBarTop = 10;
constexpr double kBarBottom = 522;
constexpr double kMarkerHeight = 32;

// ---- Radar: world units per radar pixel, centre offsets ----
constexpr double kRadarScale = 15;
constexpr double kRadarCentreFromRight = 125;
constexpr double kRadarCentreY = 120;

// ---- Weapon row: box k (1..11) lies 45 pixels left of box k - 1 ----
constexpr double kBoxPitch = 45;
constexpr double kBackTopFromBottom = 60;   // box backgrounds and marks
constexpr double kFrameTopFromBottom = 50;  // frames and icons
constexpr int kPrimaryBox = 1;
constexpr int kSpecialBox = 2;
constexpr int kFirstSecondary = 2;
constexpr int kLastSecondary = 9;
// Secondary weapon w is owned through upgrade item w + 4, cools in entry w - 1, has its icon
// "i" + (w + 9) and its box w + 2.
constexpr int kSecondaryItemOffset = 4;
constexpr int kSecondaryIconOffset = 9;
constexpr int kSecondaryBoxOffset = 2;
constexpr double kHotBoxHeat = 79;
// The cooldown at which a secondary weapon counts as unavailable (no number shown).
constexpr double kSecondaryShown = 100;
// The special's number is shown below this cooldown.
constexpr double kSpecialShown = 145;

// ---- Heat ----
constexpr double kHeatWarning = 75;
constexpr double kHeatLabelHot = 95;
constexpr double kHeatTintScale = 110;
constexpr int kPrimaryWeapons = 4;

// ---- Boss bar ----
constexpr double kBossBarLength = 100;

// ---- Banner: fades by this much per ms (about 16.7 s from 1) ----
constexpr double kTitleFadeRate = 0.00006;

// ---- Language texts ----
constexpr int kScoreLabelText = 52;
constexpr int kHeatLabelText = 73;
constexpr int kHeatWarningText = 115;

// ---- Kill percentage, right-aligned at this x by the width of the number ----
constexpr double kPercentRight = 150;

double Width() { return GameConfig.Width(); }
double Height() { return GameConfig.Height(); }
double FrameTime() { return mf->Engine->GetFrameTime(); }

TVColour Colour(double r, double g, double b, double a) {
  return mf->Globals->MakeColour(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                                 static_cast<float>(a));
}

// The whole texture under `key` over (x1, y1)-(x2, y2) with the corner colours c1..c4.
void Picture(const std::string& key, double x1, double y1, double x2, double y2, TVColour c1, TVColour c2,
             TVColour c3, TVColour c4) {
  mf->Screen2D->DrawTexture(mf->Globals->GetTexture(key), static_cast<float>(x1), static_cast<float>(y1),
                            static_cast<float>(x2), static_cast<float>(y2), c1, c2, c3, c4, 0, 0, 1, 1);
}
void Picture(const std::string& key, double x1, double y1, double x2, double y2, TVColour c) {
  Picture(key, x1, y1, x2, y2, c, c, c, c);
}

void Box(double x1, double y1, double x2, double y2, TVColour c1, TVColour c2, TVColour c3, TVColour c4) {
  mf->Screen2D->DrawShadedBox(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                              static_cast<float>(y2), c1, c2, c3, c4);
}
void Box(double x1, double y1, double x2, double y2, TVColour c) { Box(x1, y1, x2, y2, c, c, c, c); }

// Box k of the weapon row with its top `topFromBottom` pixels above the display's bottom.
void WeaponBox(const std::string& key, int k, double topFromBottom, TVColour c1, TVColour c2, TVColour c3,
               TVColour c4) {
  const double right = Width() - 10 - kBoxPitch * (k - 1);
  Picture(key, right - 40, Height() - topFromBottom, right, Height() - 10, c1, c2, c3, c4);
}
void WeaponBox(const std::string& key, int k, double topFromBottom, TVColour c) {
  WeaponBox(key, k, topFromBottom, c, c, c, c);
}

bool Owns(int item) { return PilotProfiles.Upgrades(PilotSlot, item) != 0; }
bool OwnsSecondary(int w) { return Owns(w + kSecondaryItemOffset); }
double SecondaryCooldown(int w) { return WeaponCooldowns[w - 1]; }

std::int32_t ShipType() { return PilotProfiles.Ship(PilotSlot); }

// The cooldown of the pilot's ship special: entries 9..12 for ship types 1..4, 14 for type 5.
// A ship type outside 1..5 has no special and reads as ready.
double SpecialCooldown() {
  const std::int32_t type = ShipType();
  if (type >= 1 && type <= 4) return WeaponCooldowns[type + 8];
  if (type == 5) return WeaponCooldowns[14];
  return 0;
}

// The wave time elapsed, in percent: 100 * MissionSeconds / (60 * wave minutes). A mission
// record without a positive wave time has no waves to measure: its bar reads full.
double WavePercent() {
  const double waveSeconds = 60.0 * MissionRecord.WaveMinutes;
  if (waveSeconds <= 0) return 100;
  return 100.0 * MissionSeconds / waveSeconds;
}
bool WaveTimeRunning() {
  const double waveSeconds = 60.0 * MissionRecord.WaveMinutes;
  return waveSeconds > 0 && MissionSeconds <= waveSeconds;
}

void DrawTimeBar() {
  const double w = Width();
  const TVColour white = Colour(1, 1, 1, 1);
  const double p = WavePercent();
  Picture("time_bkg", w - 50, kBarTop, w + 14, kBarBottom, white);
  if (WaveTimeRunning())
    Picture("time_fill", w - 50, kFillTop, w + 14, kFillTop + kPixelsPerPercent * p, white);
  else
    Picture("time_fill", w - 50, kFillTop, w + 14, kFullFillBottom, white);
  Picture("time_border", w - 50, kBarTop, w + 14, kBarBottom, white);
  // Past the wave time the marker moves on below the bar's end.
  Picture("time_button", w - 50, kBarTop + kPixelsPerPercent * p, w + 14,
          kBarTop + kMarkerHeight + kPixelsPerPercent * p, white);
}

void RadarDot(const TVVector& at, TVColour c) {
  const double cx = Width() - kRadarCentreFromRight - at.z / kRadarScale;
  const double cy = kRadarCentreY - at.x / kRadarScale;
  Box(cx - 1, cy - 1, cx + 1, cy + 1, c);
}

void DrawRadar() {
  const double w = Width();
  Picture("radar_tlo", w - 256, -25, w, 231, Colour(1, 1, 1, 1));
  RadarDot(PlayerState.ShipMesh->GetPosition(), Colour(1, 1, 0, 0.8));
  const TVColour enemy = Colour(1, 0, 0, 0.8);
  for (const TEnemyRecord& e : Enemies)
    if (e.Active != 0 && e.HP > 0) RadarDot(e.Body->GetPosition(), enemy);
}

void DrawWeaponRow() {
  const double w = Width();
  const double h = Height();
  const TVColour white = Colour(1, 1, 1, 1);
  const double heat = PlayerState.Heat;
  const double special = SpecialCooldown();

  // Backgrounds and selection marks.
  WeaponBox(heat >= kHotBoxHeat ? "i_tlo10" : "i_tlo1", kPrimaryBox, kBackTopFromBottom, white);
  if (SelectedSecondary >= kFirstSecondary && SelectedSecondary <= kLastSecondary) {
    const bool cooling = SecondaryCooldown(SelectedSecondary) > 0;
    WeaponBox(cooling ? "i_tlo20" : "i_tlo2", SelectedSecondary + kSecondaryBoxOffset, kBackTopFromBottom, white);
  } else if (SelectedSecondary == 0) {
    WeaponBox("i_tlo2", kSpecialBox, kBackTopFromBottom, white);
    WeaponBox(special > 0 ? "i_tlo20" : "i_tlo2", kSpecialBox, kBackTopFromBottom, white);
  }

  // Frames of the primary, the special and every owned secondary.
  const TVColour frameTop = Colour(1, 1, 1, 0.2);
  const TVColour frameBottom = Colour(1, 1, 1, 0.1);
  WeaponBox("i_tlo", kPrimaryBox, kFrameTopFromBottom, frameTop, frameTop, frameBottom, frameBottom);
  WeaponBox("i_tlo", kSpecialBox, kFrameTopFromBottom, frameTop, frameTop, frameBottom, frameBottom);
  for (int s = kFirstSecondary; s <= kLastSecondary; ++s)
    if (OwnsSecondary(s))
      WeaponBox("i_tlo", s + kSecondaryBoxOffset, kFrameTopFromBottom, frameTop, frameTop, frameBottom, frameBottom);

  // Icons: the special faint, the owned secondaries reddened while they cool, the special
  // fading while it cools.
  const std::string specialIcon = "i_spec" + std::to_string(ShipType());
  WeaponBox(specialIcon, kSpecialBox, kFrameTopFromBottom, frameTop, frameTop, frameBottom, frameBottom);
  for (int s = kFirstSecondary; s <= kLastSecondary; ++s) {
    if (!OwnsSecondary(s)) continue;
    const double g = 0.9 - SecondaryCooldown(s) / 50;
    WeaponBox("i" + std::to_string(s + kSecondaryIconOffset), s + kSecondaryBoxOffset, kFrameTopFromBottom,
              Colour(1, g, g, g));
  }
  WeaponBox(specialIcon, kSpecialBox, kFrameTopFromBottom, Colour(1, 1, 1, 0.9 - special / 50));

  // The primary weapon's icon, reddened by heat, then over it untinted and fading by heat.
  const std::uint8_t weapon = PilotProfiles.Weapon(PilotSlot);
  if (weapon < kPrimaryWeapons) {
    const std::string icon = "i" + std::to_string(weapon + 1);
    const double f = 1 - heat / kHeatTintScale;
    const double t = heat / kHeatTintScale;
    const TVColour faded = Colour(f, f, f, f);
    const TVColour red = Colour(t, 0, 0, t);
    Picture(icon, w - 48, h - 48, w - 12, h - 12, faded, red, red, red);
    Picture(icon, w - 48, h - 48, w - 12, h - 12, faded);
  }
}

void DrawGauges() {
  const double h = Height();
  const TVColour white = Colour(1, 1, 1, 1);
  const TVColour black = Colour(0, 0, 0, 1);
  Picture("lasertlo", 165, h - 55, 265, h - 61, white, black, black, black);
  Picture("laser", 165, h - 55, 164 + PlayerState.Heat, h - 61, white);
  Picture("lasertlo", 165, h - 35, 265, h - 41, white, black, black, black);

  Picture("pas_tlo", 32, h - 218, 64, h - 110, white);
  Picture("pas_tlo", 68, h - 218, 100, h - 110, white);
  Picture("pas_life", 32, h - 133, 64, h - 133 - PlayerState.Life, white);
  Picture("pas_armo", 68, h - 133, 100, h - 133 - PlayerState.Armour, white);
  Picture("ico_life", 32, h - 132, 64, h - 100, white);
  Picture("ico_shield", 68, h - 132, 100, h - 100, white);
}

void DrawBossBar() {
  if (!BossMode || BossHP <= 0) return;
  const double centre = Width() / 2;
  Box(centre - 55, 45, centre + 55, 65, Colour(0, 0, 0, 0.5));
  const double length = kBossBarLength * BossHP / BossMaxHP;
  const TVColour rest = Colour(1, 0.4, 0.4, 0.7);
  Box(centre - 50, 50, centre - 50 + length, 60, Colour(1, 0.4, 0.4, 0.65), rest, rest, rest);
}

// ---- Texts ----

void Text(const std::string& text, double x, double y, TVColour c, int font) {
  mf->Text2D->DrawText(text, static_cast<float>(x), static_cast<float>(y), c, font);
}

// A text, then its dark twin `d` pixels further right and down (negative: left and up).
void TextWithTwin(const std::string& text, double x, double y, TVColour c, double d, TVColour dark, int font) {
  Text(text, x, y, c, font);
  Text(text, x + d, y + d, dark, font);
}

std::string Rounded(double v) { return std::to_string(rt::RoundHalfEven(v)); }

void DrawLog(int font) {
  for (int i = 1; i <= kLogLines; ++i) {
    const THudMessage& m = HudMessages[i];
    const bool newest = i == kLogLines;
    const double alpha = newest ? 0.99 : i / 11.0 + 0.1;
    TextWithTwin(m.Text.Str(), 10, 160 - 15 * i, Colour(m.R, m.G, m.B, alpha), 2,
                 Colour(0, 0, 0, newest ? 1 : alpha), font);
  }
}

void DrawBanner(int font22, int font42) {
  const double a = LevelTitleAlpha;
  if (a > 0) {
    const double w = Width();
    const std::string title = rt::Cp1250UpperCase(MissionRecord.Title.Str());
    const TVColour c = Colour(a, a, a, a);
    Text("--[ " + std::to_string(MissionIndex + 1) + " ]--", w / 2 - MeasureText(62, title) / 2.5, 225, c, font22);
    Text(title, w / 2 - 50 - MeasureText(42, title) / 3, 240, c, font42);
    LevelTitleAlpha -= FrameTime() * kTitleFadeRate;
  }
  if (LevelTitleAlpha < 0) LevelTitleAlpha = 0;
}

}  // namespace

// Counted in integers: the quotient in floating point would put 29 kills of 99 spawned at
// 28.999... and show 28.
std::int32_t KillPercentage() {
  const std::int64_t spawnedPlusOne = static_cast<std::int64_t>(EnemiesSpawned) + 1;
  if (spawnedPlusOne <= 0) return 0;
  const std::int64_t q = static_cast<std::int64_t>(EnemiesKilled) * 100 / spawnedPlusOne;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(q, 0, 100));
}

void AddHudMessage(const std::string& text, double r, double g, double b) {
  for (int i = 1; i < kLogLines; ++i) HudMessages[i] = HudMessages[i + 1];
  THudMessage& newest = HudMessages[kLogLines];
  newest = THudMessage{};
  newest.Text.Assign(text);
  newest.R = r;
  newest.G = g;
  newest.B = b;
}

void HudPictures() {
  DrawTimeBar();
  DrawRadar();
  Picture("okno1", 20, Height() - 276, 276, Height() - 20, Colour(1, 1, 1, 1));
  DrawWeaponRow();
  DrawGauges();
  DrawBossBar();
  mf->Screen2D->End2D();
}

void HudTexts() {
  ITVScreen2DText& t = *mf->Text2D;
  const double w = Width();
  const double h = Height();
  const int font22 = t.GetFont("Font22");
  const int font42 = t.GetFont("Font42");
  const int arial22 = t.GetFont("Arial22");
  const int arial42 = t.GetFont("Arial42");
  const double heat = PlayerState.Heat;
  t.BeginText(-1);

  if (heat > kHeatWarning) {
    const std::string warning = LanguageText(kHeatWarningText);
    TextWithTwin(warning, w / 2 - MeasureText(22, warning) / 2.0, h - 120, Colour(1, 0.3, 0.3, 0.9), 2,
                 Colour(0, 0, 0, 0.7), font22);
  }
  TextWithTwin(LanguageText(kScoreLabelText) + ":", 40, h - 70, Colour(1, 0.5, 0.4, 1), 1, Colour(0, 0, 0, 0.5),
               arial42);
  TextWithTwin(std::to_string(MissionScore), 50, h - 59, Colour(0.8, 0.8, 0.9, 1), 1, Colour(0, 0, 0, 0.5), font22);
  TextWithTwin(LanguageText(kHeatLabelText), 165, h - 73,
               heat > kHeatLabelHot ? Colour(1, 0.5, 0.5, 1) : Colour(1, 0.5, 0.4, 1), 1, Colour(0, 0, 0, 1),
               arial22);

  const TVColour number = Colour(1, 1, 1, 0.9);
  const TVColour numberTwin = Colour(0, 0, 0, 0.9);
  const double special = SpecialCooldown();
  if (special > 0 && special < kSpecialShown) TextWithTwin(Rounded(special), w - 80, h - 10, number, -1, numberTwin, arial22);
  for (int s = kFirstSecondary; s <= kLastSecondary; ++s) {
    const double c = SecondaryCooldown(s);
    if (c > 0 && c < kSecondaryShown)
      TextWithTwin(Rounded(c), w - 35 - kBoxPitch * (s + 1), h - 10, number, -1, numberTwin, arial22);
  }

  DrawLog(font22);
  DrawBanner(font22, font42);

  const std::string q = std::to_string(KillPercentage());
  Text(q + "%", kPercentRight - MeasureText(22, q), h - 115, Colour(1, 1, 1, 0.8), font22);

  t.EndText();
}
