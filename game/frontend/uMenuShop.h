#pragma once
// The upgrade shop (screen 140): the current pilot switches the primary weapon (each switch
// costs 1) and buys upgrades, each once, with PilotProfiles.Money. A good under the pointer
// shows a tooltip from the language's shop text file; an animated logo plays beside the goods.
#include <array>
#include <cstdint>

#include "ShortString.h"

// The shop text file's entry last loaded: its name and three description lines.
struct TShopEntryText {
  rt::ShortString<20> Name{};
  std::array<rt::ShortString<40>, 4> Lines{};  // lines 1..3 (index 0 unused)
};
extern TShopEntryText ShopEntryText;
// The number of the entry in ShopEntryText; 0 = none loaded yet. Kept across visits and
// language changes: the file is read again only when the pointer moves to another good.
extern std::uint8_t ShopEntryNumber;
// The logo animation frame under the texture key "skar" (1..4; 0 before the first shop
// frame) and the time towards the next one (a frame lasts 500 ms).
extern std::uint8_t ShopLogoFrame;
extern double ShopLogoTimer;

// The entry, the logo frame and its timer as at program start.
void ResetShopState();

// Reads entry n of "lang\<language>_shop.dat" into ShopEntryText and sets ShopEntryNumber to
// n; entry e stands on file lines 5e - 3 .. 5e + 1 (label, name, three lines) after a header
// line. A file with fewer entries leaves empty texts; a missing file raises rt::EInOutError.
void LoadShopEntry(std::uint8_t n);
// Draws the tooltip of ShopEntryText beside the pointer at (x, y): a box fading from black
// in its own 2D batch, then the texts. Call it inside an open text batch.
void DrawShopTooltip(std::int32_t x, std::int32_t y);
// One frame of the shop. A purchase changes the profile in memory; leaving the shop with the
// back button saves the profiles once.
void ShopScreen();

// The goods of the shop, by the shop file's entry number 1..19: entries 1..4 are the primary
// weapons 0..3, entries 5..19 the upgrade items 0..14.
struct TShopGood {
  int entry;
  int weapon;       // 0..3 for a weapon, -1 for an upgrade
  int item;         // upgrade item 0..14, -1 for a weapon
  std::int32_t price;
  // Hit box: the inside of the drawn icon (inclusive).
  std::int32_t x1, x2, y1, y2;
};
constexpr int ShopGoodCount = 19;
extern const std::array<TShopGood, ShopGoodCount> ShopGoods;
// Whether the current pilot can buy the good now: a weapon other than the current one with
// money above 1; upgrade item 14 with money above 40; any other item not owned (its flag is
// not 1) with money at least its price.
bool CanBuyShopGood(const TShopGood& good);
