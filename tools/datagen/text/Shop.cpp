// lang\<language>_shop.dat: the shop's 19 entries (four primary weapons, fifteen upgrade items),
// 96 lines: a header, then per entry a label, the name (20) and three description lines (40).
#include <array>
#include <stdexcept>
#include <string>

#include "Output.h"
#include "Registry.h"
#include "Text.h"
#include "Text8.h"

namespace {

// One shop entry: a name limited to 20 decoded characters and exactly three description lines
// limited to 40 each, checked in WriteShop.
struct ShopEntry {
  const char* Name;
  std::array<const char*, 3> Lines;
};

// English entries in file order. The position in this array becomes the entry number in the file,
// so moving an item here moves it to another slot: the first four are primary weapons, the rest
// upgrade items.
constexpr std::array<ShopEntry, 19> kEnglish{{
    {"Laser", {"Fast red beams, medium heat.", "A reliable all-round gun.", "Switching costs 1 credit."}},
    {"Plasma", {"Hot plasma bolts, heavy damage.", "Heats up quickly in long bursts.", "Switching costs 1 credit."}},
    {"Gauss gun", {"Magnetic slugs at high speed.", "Pierces through armoured targets.", "Switching costs 1 credit."}},
    {"Machine gun", {"A stream of small bullets.", "Low damage, very high rate of fire.", "Switching costs 1 credit."}},
    {"Life regeneration", {"Nano-medics repair the pilot:", "+1 life every second.", "Price: 15 credits."}},
    {"Armour regeneration", {"Self-healing hull plates:", "+1 armour every second.", "Price: 30 credits."}},
    {"Life support 100", {"Better life support raises", "the life limit from 90 to 100.", "Price: 40 credits."}},
    {"Armour plating 100", {"Extra hull plates raise", "the armour limit from 90 to 100.", "Price: 40 credits."}},
    {"Damage booster", {"Overcharged gun capacitors:", "every bullet hits harder.", "Price: 150 credits."}},
    {"Reactive armour", {"Absorbs part of every hit", "and every collision.", "Price: 50 credits."}},
    {"Energy shield", {"Key 8. Enemy shots pass through", "the ship; rammers are destroyed.", "Price: 500 credits."}},
    {"Shock wave", {"Key 7. Hits every enemy", "close to your ship.", "Price: 200 credits."}},
    {"Plasma beam", {"Key 6. A beam that burns", "enemies in front of the ship.", "Price: 150 credits."}},
    {"Blast", {"Key 5. Damages every enemy", "on the screen at once.", "Price: 1000 credits."}},
    {"Rocket", {"Key 4. A rocket that flies", "straight ahead.", "Price: 100 credits."}},
    {"Homing rocket", {"Key 3. A rocket that finds", "the nearest enemy by itself.", "Price: 250 credits."}},
    {"Heavy rocket", {"Key 2. A big straight rocket", "with a heavy warhead.", "Price: 200 credits."}},
    {"Heavy homing rocket", {"Key 1. A big homing rocket", "with a heavy warhead.", "Price: 350 credits."}},
    {"Victory insignia", {"A golden badge for your cockpit.", "It does nothing - but it shines.", "Price: 40 credits."}},
}};

// Polish entries, matched to kEnglish by index. Names are shortened to stay within 20 characters.
// "Regeneracja pancerza" is exactly 20 and still passes, because only lengths above 20 throw.
constexpr std::array<ShopEntry, 19> kPolish{{
    {"Laser", {"Szybkie czerwone wiązki.", "Niezawodna broń na każdą okazję.", "Zmiana kosztuje 1 kredyt."}},
    {"Plazma", {"Gorące pociski, duże obrażenia.", "Grzeje się w długich seriach.",
                "Zmiana kosztuje 1 kredyt."}},
    {"Działo Gaussa", {"Szybkie pociski magnetyczne.", "Przebija opancerzone cele.", "Zmiana kosztuje 1 kredyt."}},
    {"Karabin maszynowy", {"Strumień małych pocisków.", "Słabe, ale bardzo szybkie strzały.",
                           "Zmiana kosztuje 1 kredyt."}},
    {"Regeneracja życia", {"Nanomedycy leczą pilota:", "+1 punkt życia co sekundę.", "Cena: 15 kredytów."}},
    {"Regeneracja pancerza", {"Samonaprawiające się płyty:", "+1 punkt pancerza co sekundę.", "Cena: 30 kredytów."}},
    {"Podtrzymanie życia", {"Lepsze systemy podnoszą", "limit życia z 90 do 100.", "Cena: 40 kredytów."}},
    {"Płyty pancerza", {"Dodatkowe płyty podnoszą", "limit pancerza z 90 do 100.", "Cena: 40 kredytów."}},
    {"Wzmacniacz obrażeń", {"Przeładowane kondensatory działa:", "każdy pocisk trafia mocniej.", "Cena: 150 kredytów."}},
    {"Pancerz reaktywny", {"Pochłania część każdego trafienia", "i każdego zderzenia.", "Cena: 50 kredytów."}},
    {"Tarcza energetyczna", {"Klawisz 8. Pociski wroga przelatują", "przez statek, taranujący giną.",
                             "Cena: 500 kredytów."}},
    {"Fala uderzeniowa", {"Klawisz 7. Rani wszystkich wrogów", "w pobliżu twojego statku.", "Cena: 200 kredytów."}},
    {"Promień plazmy", {"Klawisz 6. Promień, który pali", "wrogów przed statkiem.", "Cena: 150 kredytów."}},
    {"Wybuch", {"Klawisz 5. Rani naraz wszystkich", "wrogów na ekranie.", "Cena: 1000 kredytów."}},
    {"Rakieta", {"Klawisz 4. Rakieta lecąca", "prosto przed siebie.", "Cena: 100 kredytów."}},
    {"Rakieta samonaprow.", {"Klawisz 3. Rakieta, która sama", "znajduje najbliższego wroga.", "Cena: 250 kredytów."}},
    {"Ciężka rakieta", {"Klawisz 2. Duża rakieta", "z ciężką głowicą.", "Cena: 200 kredytów."}},
    {"Ciężka samonaprow.", {"Klawisz 1. Duża rakieta", "samonaprowadzana.",
                            "Cena: 350 kredytów."}},
    {"Odznaka zwycięstwa", {"Złota odznaka do kokpitu.", "Nic nie robi - ale błyszczy.", "Cena: 40 kredytów."}},
}};

// Builds the whole language file in memory and writes it once at the end. A too-long name or line
// therefore throws before anything is written for that language. The result is 1 header line plus
// 5 lines per entry, 1 + 19 * 5 = 96.
void WriteShop(datagen::Output& out, bool polish) {
  const auto& entries = polish ? kPolish : kEnglish;
  datagen::TextFileBuilder f;
  // The header is the only line not tied to an entry, so entry blocks start on the second line.
  f.Line(polish ? "SKARVELIN - sklep" : "SKARVELIN - shop");
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const ShopEntry& s = entries[e];
    // The name limit counts decoded characters, not bytes. "Działo Gaussa" is 13 characters even
    // though "ł" takes two bytes in UTF-8.
    if (datagen::DecodeUtf8(s.Name).size() > 20) throw std::logic_error(std::string("shop name too long: ") + s.Name);
    // Entry labels number from 1, so the last entry is labelled "Entry 19" or "Pozycja 19".
    f.Line((polish ? "Pozycja " : "Entry ") + std::to_string(e + 1));
    f.Line(s.Name);
    for (const char* line : s.Lines) {
      // Each description line is checked against 40 decoded characters. "Klawisz 8. Pociski wroga
      // przelatują" has 35 characters and 36 bytes, so it fits either way. The check matters for
      // longer Polish lines.
      if (datagen::DecodeUtf8(line).size() > 40) throw std::logic_error(std::string("shop line too long: ") + line);
      f.Line(line);
    }
  }
  // The directory here is written as lowercase "lang\", unlike the mission files, and there is one
  // file per language rather than one per item.
  out.Write(polish ? "lang\\polish_shop.dat" : "lang\\english_shop.dat", f.Bytes());
}

}  // namespace

DATAGEN_GENERATOR(ShopTexts) {
  WriteShop(out, false);
  WriteShop(out, true);
}
