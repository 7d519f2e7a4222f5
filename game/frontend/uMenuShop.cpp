// The upgrade shop (ShopScreen, screen 140) with its tooltip (DrawShopTooltip) and the reader
// of the shop text file (LoadShopEntry).
#include "uMenuShop.h"

#include <string>

#include "ITVMesh.h"
#include "Paths.h"
#include "TextFile.h"
#include "uColourKeys.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uLogo.h"
#include "uMain.h"
#include "uScreens.h"
#include "uSoundItems.h"
#include "uMeasureText.h"
#include "uMenu.h"
#include "uMenuFrame.h"
#include "uProfiles.h"

// Each frame ShopScreen steps the logo animation, spins the backdrop, renders the scene and draws
// the panels and icons, then hit-tests the goods inside the text pass so a tooltip lands over the
// icons. ShopGoods holds four weapons and fifteen upgrade items. CanBuyShopGood and Buy read and
// change the pilot profile's weapon, upgrades and money in memory, and SaveProfiles writes them
// only when the back button leaves for the briefing. ShopEntryNumber records which entry
// ShopEntryText holds, so the shop file is read again only when the pointer reaches another good.
TShopEntryText ShopEntryText;
std::uint8_t ShopEntryNumber = 0;
std::uint8_t ShopLogoFrame = 0;
double ShopLogoTimer = 0;

void ResetShopState() {
  ShopEntryText = TShopEntryText{};
  ShopEntryNumber = 0;
  ShopLogoFrame = 0;
  ShopLogoTimer = 0;
}

namespace {

// Icons are 62 wide on a 70 step, leaving an 8 unit gap: weapon 1 starts at 165 and weapon 4 at
// 375; item column 1 starts at 101 and column 6 at 451.
constexpr std::int32_t WeaponX(int k) { return 70 * k + 95; }
constexpr std::int32_t ItemX(int k) { return 70 * k + 31; }
// A weapon good has entry k, weapon index k - 1, no item (-1) and price 1. An item good has no
// weapon and item entry - 5, so entry 5 is item 0 and entry 19 is item 14.
constexpr TShopGood Weapon(int k) { return {k, k - 1, -1, 1, WeaponX(k), WeaponX(k) + 62, 181, 243}; }
constexpr TShopGood Item(int entry, int k, std::int32_t y1, std::int32_t price) {
  return {entry, -1, entry - 5, price, ItemX(k), ItemX(k) + 62, y1, y1 + 62};
}
// Row tops for the items; with 62 high icons, row C ends at 473 and row D starts at 481, so no two
// boxes overlap.
constexpr std::int32_t kRowB = 301, kRowC = 411, kRowD = 481;

// Upgrade item 14 needs more than its price, not just its price.
constexpr int kItemAboveItsPrice = 14;

constexpr double kLogoRate = 0.002;  // a logo frame lasts 500 ms
constexpr std::uint8_t kLogoFrames = 4;
constexpr double kBackdropSpin = -0.005;


// The logo's next frame every 500 ms, loaded from disk in place of the one before.
void AnimateLogo() {
  ShopLogoTimer += kLogoRate * MenuFrameTime();
  // A reset frame of 0 counts as frame 1, so the first file loaded is 2.dds, then 3, 4 and 1 in
  // turn; the timer must pass 1, not just reach it.
  if (ShopLogoFrame < 1) ShopLogoFrame = 1;
  if (ShopLogoTimer <= 1) return;
  ShopLogoTimer = 0;
  ShopLogoFrame = static_cast<std::uint8_t>(ShopLogoFrame + 1);
  if (ShopLogoFrame > kLogoFrames) ShopLogoFrame = 1;
  // The old picture is deleted first because the next frame is loaded under the same key "skar".
  mf->TextureFactory->DeleteTexture(mf->Globals->GetTexture("skar"));
  mf->TextureFactory->LoadTexture(rt::ProgramPath("graphics\\Anim01\\" + std::to_string(ShopLogoFrame) + ".dds"),
                                  "skar", -1, -1, ColourKeyDefault, -1);
}

std::string IconKey(const TShopGood& g) { return "i" + std::to_string(g.entry); }

bool IsWeapon(const TShopGood& g) { return g.weapon >= 0; }

bool Owns(const TShopGood& g) { return PilotProfiles.Upgrades(PilotSlot, g.item) > 0; }

void DrawQuads() {
  const TVColour white = MenuColour(1, 1, 1, 1);
  const double p = MenuLightPulse;
  DrawMenuQuad("p512x512", 60, 100, 572, 612, white);
  DrawMenuQuad("p512x512", 582, 100, 982, 612, white);
  DrawBackButtonQuad();
  // The corner shades follow MenuLightPulse p: one corner has alpha (1 - p) / 2 and the other
  // three p / 2, and the inner box swaps the two.
  const TVColour low = MenuColour(0, 0, 0, (1 - p) / 2);
  const TVColour high = MenuColour(0, 0, 0, p / 2);
  mf->Screen2D->DrawShadedBox(597, 120, 962, 592, low, high, high, high);
  mf->Screen2D->DrawShadedBox(602, 125, 957, 587, high, low, low, low);
  DrawMenuQuad("skar", 607, 130, 954, 358, white);
  const TVColour black = MenuColour(0, 0, 0, 1);
  mf->Screen2D->DrawShadedBox(607, 358, 954, 582, black, black, black, black);

  // Icon frames: each lies three units around its icon.
  const TVColour frame = MenuColour(1, 1, 1, 0.8);
  // Drawn in layers: frames, then every icon dimmed, then the owned upgrades and the pilot's
  // current weapon drawn again in white over their dim copies.
  for (const TShopGood& g : ShopGoods)
    if (IsWeapon(g)) DrawMenuQuad("i_tlo", g.x1 - 4, g.y1 - 4, g.x1 + 66, g.y1 + 66, frame);
  for (const TShopGood& g : ShopGoods)
    if (!IsWeapon(g)) DrawMenuQuad("i_tlo", g.x1 - 4, g.y1 - 4, g.x1 + 66, g.y1 + 66, frame);
  const TVColour dark = MenuColour(0, 0, 0, 0.2);
  for (const TShopGood& g : ShopGoods)
    if (!IsWeapon(g)) DrawMenuQuad(IconKey(g), g.x1 - 1, g.y1 - 1, g.x2 + 1, g.y2 + 1, dark);
  for (const TShopGood& g : ShopGoods)
    if (!IsWeapon(g) && Owns(g)) DrawMenuQuad(IconKey(g), g.x1 - 1, g.y1 - 1, g.x2 + 1, g.y2 + 1, white);
  for (const TShopGood& g : ShopGoods)
    if (IsWeapon(g)) DrawMenuQuad(IconKey(g), g.x1 - 1, g.y1 - 1, g.x2 + 1, g.y2 + 1, dark);
  for (const TShopGood& g : ShopGoods)
    if (IsWeapon(g) && g.weapon == PilotProfiles.Weapon(PilotSlot))
      DrawMenuQuad(IconKey(g), g.x1 - 1, g.y1 - 1, g.x2 + 1, g.y2 + 1, white);
}

// Buy makes no checks of its own; its only caller tests CanBuyShopGood first.
void Buy(const TShopGood& g) {
  if (IsWeapon(g))
    PilotProfiles.Weapon(PilotSlot) = static_cast<std::uint8_t>(g.weapon);
  else
    PilotProfiles.Upgrades(PilotSlot, g.item) = 1;
  PilotProfiles.Money(PilotSlot) -= g.price;
}

// Every good under the pointer shows its tooltip (the file is read only when the pointer has
// moved to another good) and, with the button held, is bought when it can be.
void GoodsHitTests() {
  // Because the boxes do not overlap, at most one good matches per frame. Holding the button over
  // a good does not buy it twice: after the first purchase it is owned or is the current weapon,
  // and CanBuyShopGood refuses it.
  for (const TShopGood& g : ShopGoods) {
    if (!THitBox{g.x1, g.x2, g.y1, g.y2}.Contains(MouseX, MouseY)) continue;
    if (ShopEntryNumber != g.entry) LoadShopEntry(static_cast<std::uint8_t>(g.entry));
    DrawShopTooltip(MouseX, MouseY);
    if (MouseBtn1 != 0 && CanBuyShopGood(g)) Buy(g);
  }
}

// A heading and its dark copy at the given x minus a third of its width.
void DrawHeading(int text, double y) {
  const std::string s = LanguageText(text);
  // The heading is placed at 260 minus a third of its Font42 width; the dark copy sits two units
  // right and two down.
  const std::int32_t third = MeasureText(42, s) / 3;
  DrawMenuText(s, 260 - third, y, MenuColour(1, 1, 1, 0.5), "Font42");
  DrawMenuText(s, 262 - third, y + 2, MenuColour(0, 0, 0, 0.4), "Font42");
}

}  // namespace

const std::array<TShopGood, ShopGoodCount> ShopGoods{{
    Weapon(1),
    Weapon(2),
    Weapon(3),
    Weapon(4),
    Item(5, 1, kRowB, 15),
    Item(6, 2, kRowB, 30),
    Item(7, 3, kRowB, 40),
    Item(8, 4, kRowB, 40),
    Item(9, 5, kRowB, 150),
    Item(10, 6, kRowB, 50),
    Item(11, 1, kRowC, 500),
    Item(12, 2, kRowC, 200),
    Item(13, 3, kRowC, 150),
    Item(14, 4, kRowC, 1000),
    Item(15, 5, kRowC, 100),
    Item(16, 6, kRowC, 250),
    Item(17, 1, kRowD, 200),
    Item(18, 2, kRowD, 350),
    Item(19, 3, kRowD, 40),
}};

bool CanBuyShopGood(const TShopGood& g) {
  const std::int32_t money = PilotProfiles.Money(PilotSlot);
  // A weapon costs 1 but needs money above 1, so a pilot with exactly 1 cannot switch. It is
  // refused when it is already the current weapon.
  if (IsWeapon(g)) return PilotProfiles.Weapon(PilotSlot) != g.weapon && money > 1;
  if (PilotProfiles.Upgrades(PilotSlot, g.item) == 1) return false;
  // Item 14 is entry 19, priced 40, so it needs at least 41; every other item needs only its
  // price.
  return g.item == kItemAboveItsPrice ? money > g.price : money >= g.price;
}

// The file is read from its start each time. After the header line, each entry is a separator
// line, a name of up to 20 characters and three lines of up to 40. Entries 1 to n are read in turn
// and each overwrites the last, so entry n's text remains; n = 0 leaves the text unchanged.
void LoadShopEntry(std::uint8_t n) {
  const std::string language = GameConfig.Language().Str();
  rt::CheckPathComponent(language);
  rt::TextReader file(rt::ProgramPath("lang\\" + language + "_shop.dat"));
  file.SkipLine();
  ShopEntryNumber = n;
  for (int e = 1; e <= n; ++e) {
    file.SkipLine();
    ShopEntryText.Name.Assign(file.ReadLine(rt::ShortString<20>::Capacity));
    for (std::size_t k = 1; k <= 3; ++k) ShopEntryText.Lines[k].Assign(file.ReadLine(rt::ShortString<40>::Capacity));
  }
}

void DrawShopTooltip(std::int32_t x, std::int32_t y) {
  mf->Screen2D->Begin2D();
  const TVColour clear = MenuColour(0, 0, 0, 0);
  // Shaded box from 15 right and 25 below the pointer, with one corner opaque black fading to
  // clear at the other three.
  mf->Screen2D->DrawShadedBox(static_cast<float>(x + 15), static_cast<float>(y + 25), static_cast<float>(x + 400),
                              static_cast<float>(y + 120), MenuColour(0, 0, 0, 1), clear, clear, clear);
  mf->Screen2D->End2D();

  // Line heights for the name and the three description lines; each is drawn again one unit right
  // and down in dark.
  const double lineY[4] = {30, 44, 56, 69};
  const TVColour name = MenuColour(0.9, 0.9, 0.9, 1);
  const TVColour line = MenuColour(1, 0.4, 0.4, 1);
  DrawMenuText(ShopEntryText.Name.Str(), x + 20, y + lineY[0], name, "Font22");
  for (std::size_t k = 1; k <= 3; ++k) DrawMenuText(ShopEntryText.Lines[k].Str(), x + 20, y + lineY[k], line, "Font22");
  const TVColour shadow = MenuColour(0, 0, 0, 0.8);
  DrawMenuText(ShopEntryText.Name.Str(), x + 21, y + lineY[0] + 1, shadow, "Font22");
  for (std::size_t k = 1; k <= 3; ++k)
    DrawMenuText(ShopEntryText.Lines[k].Str(), x + 21, y + lineY[k] + 1, shadow, "Font22");
}

void ShopScreen() {
  AnimateLogo();
  SpinMenuBackdrop(kBackdropSpin);
  ReadMouseState();
  RenderMenuScene(TExtraPass::InsideGlow);

  mf->Screen2D->Begin2D();
  DrawQuads();
  mf->Screen2D->End2D();

  mf->Text2D->BeginText(-1);
  DrawBackButtonLabel(770);
  GoodsHitTests();
  DrawHeading(75, 120);
  DrawHeading(76, 245);
  DrawHeading(77, 365);
  DrawMenuText(LanguageText(85) + " : " + std::to_string(PilotProfiles.Money(PilotSlot)), 630, 440,
               MenuColour(1, 0.8, 0.8, 0.8), "Font22");
  mf->Text2D->EndText();

  mf->Engine->PresentFrame();

  UpdateMenuLightPulse();
  DecayHighlight(BackHighlight);
  // The back button is tested after the frame is presented; leaving saves the profiles, so
  // purchases persist only through this exit.
  if (BackButtonHitTest()) {
    PlaySoundEffect(SoundItem::Back);
    SaveProfiles();
    ScreenState = Screen::Briefing;
    FadeTransition(300);
  }
}
