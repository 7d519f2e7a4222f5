// The help book: 22 pages a language, Lang\<language>_h<n>.dat (label, title (20), label,
// subtitle (40), label, seven lines (55)), and one picture a page, Graphics\Help\<n>.bmp.
// The help screen draws the picture five times over itself into the strip x 214..698, each
// copy narrower and starting further right; the last, narrowest copy (x 250..506) shows the
// whole picture, and to its right only the right-hand parts of the wider copies show, side by
// side at different widths. So the picture keeps its symbols in its left third (left of the
// title and subtitle, which the screen writes from x 350) and everything right of that is
// background that looks the same at any width: a vertical gradient and stars.
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "Campaign.h"
#include "Output.h"
#include "Registry.h"
#include "Text.h"
#include "Text8.h"
#include "pictures/Art.h"

using namespace datagen;
using namespace datagen::art;

namespace {

// The text of one help page. WriteHelpTexts limits the title to 20, the subtitle to 40 and each
// line to 55 characters.
struct HelpPage {
  const char* Title;
  const char* Subtitle;
  // Exactly seven lines a page, fixed by the array type and matching the "Text (7 lines)" label
  // written before them.
  std::array<const char*, 7> Lines;
};

// The picture of one page. HelpPictures draws a list of one symbol large; for any other list it
// draws only the first two, smaller, and ignores the rest. Every entry in kArt has one or two.
struct HelpArt {
  std::vector<Symbol> Symbols;
  // Top colour of the page's background gradient; mixed 30% toward white, it is also the colour of
  // the glow behind the symbols.
  Argb Tint;
};

// Sizes all three page tables. Both generators run n from 1 to kPages and read index n − 1, so
// file numbers start at 1.
constexpr int kPages = 22;

// Page n of the book is index n − 1. It must stay in the same order as kPolish and kArt, because
// all three are read with the same index.
const std::array<HelpPage, kPages> kEnglish{{
    {"Welcome", "SKARVELIN in brief",
     {"Fly eight missions against", "the alien swarm.", "Shoot down every wave,", "then destroy the boss.", "Earn points and credits", "and spend them in the shop.", "Turn pages with the arrows."}},
    {"Main menu", "Where it all starts",
     {"Pilots: choose a pilot.", "Version: about the game.", "High scores: the best.", "Settings: options.", "Credits: who made it.", "Help: this book.", "Exit: leave the game."}},
    {"Pilots", "Five pilot slots",
     {"New: type a name, Enter.", "Backspace clears the name.", "Click a row to select.", "Delete removes the pilot.", "OK goes to the briefing.", "Every pilot keeps points,", "credits, ship and missions."}},
    {"Briefing", "Before each mission",
     {"Read your orders first.", "Left: the time of the waves", "and the kills you need.", "Right: your ship and gear.", "Shop and ship selection", "prepare you for the fight.", "Launch starts the mission."}},
    {"Shop", "Spend your credits",
     {"Point at an item to read", "what it does.", "Click it to buy it.", "Row 1: the four main guns,", "a change costs 1 credit.", "Lower rows: upgrades.", "What you buy stays yours."}},
    {"Ships", "Five fighters",
     {"Hold an arrow to turn", "the hangar.", "Click the panel to choose.", "Four ships are ready", "from the start. TRINITY", "waits for veterans.", "Each has its own special."}},
    {"Flying", "Mouse or keys",
     {"Move the mouse to steer.", "W A S D and the arrow", "keys steer too.", "The wheel zooms the camera.", "A joystick can be switched", "on in the settings.", "Escape pauses the mission."}},
    {"Shooting", "Fire at will",
     {"Left button or Space:", "the main gun.", "Right button or Enter:", "the extra weapon.", "Keys 1 to 8 choose the", "extra weapon, key 0 the", "ship's special."}},
    {"Main guns", "Four guns",
     {"Laser: fast, all-round.", "Plasma: heavy, runs hot.", "Gauss: pierces armour.", "Machine gun: many bullets.", "Weapon capsules raise", "the gun's level up to 10.", "Choose the gun in the shop."}},
    {"Heat", "Keep it cool",
     {"Every shot heats the gun.", "The heat bar is at the", "bottom left of the screen.", "Over 75 you get a warning.", "A hot gun stops firing", "until it cools down.", "Fire in short bursts."}},
    {"Extra weapons", "Bought in the shop",
     {"Shield: shots pass you by.", "Shock wave: hits near foes.", "Beam: burns foes ahead.", "Blast: hits every enemy.", "Each weapon must reload;", "its icon counts it down.", "You use only what you own."}},
    {"Rockets", "Four kinds",
     {"Rocket: flies straight.", "Homing rocket: finds", "the nearest enemy.", "Heavy rockets hit harder.", "Keys 1 to 4 choose them,", "the right button fires.", "Keep them for big targets."}},
    {"Specials", "One for each ship",
     {"DELTA: invulnerable.", "SPECTRE: stops time.", "BLADE: foes cease fire.", "THOR: destroys all foes.", "TRINITY: armour to life.", "Key 0 chooses the special.", "It recharges slowly."}},
    {"Life and armour", "Two bars",
     {"Red bar: life.", "Blue bar: armour.", "Hits take armour first.", "No life left: mission over.", "Both stop at 90 unless", "you buy the upgrades.", "Regeneration refills them."}},
    {"Powerups", "Catch the capsules",
     {"Wrecks may leave a", "glowing capsule.", "Fly through it to take it.", "Armour: armour is full.", "Weapon: a stronger gun.", "Recharge: every extra", "weapon is ready again."}},
    {"The screen", "What the HUD shows",
     {"Top right: radar and time.", "A full time bar brings", "the boss.", "Bottom right: weapons.", "Bottom left: life, armour,", "heat, points and kills.", "Top left: messages."}},
    {"Radar", "See them first",
     {"Yellow dot: your ship.", "Red dots: the enemies.", "They come from the top", "of the radar.", "Trust it when smoke,", "clouds or rocks hide", "the sky."}},
    {"Enemies", "Know the swarm",
     {"They come in waves.", "Some spin, some turn", "towards you.", "Most of them shoot back,", "and so do ground turrets.", "Ramming costs you armour.", "Every kill gives points."}},
    {"Bosses", "The last fight",
     {"When the time bar is full", "and the last wave is gone,", "the boss arrives.", "Its health is shown on top.", "Keep moving, keep firing.", "Destroy it to win.", "Every mission has its own."}},
    {"After a mission", "Rating and reward",
     {"The summary shows kills,", "points and capsules.", "You win when the boss is", "dead and enough enemies", "were destroyed.", "A win opens the next one.", "Every mission pays credits."}},
    {"Settings", "Make it yours",
     {"Graphics: window, edges,", "filters, shadows, light,", "detail.", "Sound: effects, music,", "joystick.", "Language: Polish, English.", "Leave with the lower button."}},
    {"Hall of fame", "The best fifteen",
     {"After the last mission your", "score may join the best.", "Your first campaign also", "unlocks the TRINITY.", "Submit score sends your", "result to the web page.", "Good luck, pilot!"}},
}};

// Same pages in the same order as kEnglish; the same length limits apply, counted in decoded
// characters, so "Życie i pancerz" is 15 characters although Ż takes two bytes.
const std::array<HelpPage, kPages> kPolish{{
    {"Witaj", "SKARVELIN w skrócie",
     {"Leć na osiem misji", "przeciw obcemu rojowi.", "Zestrzel każdą falę,", "a potem zniszcz bossa.", "Zdobywaj punkty i kredyty", "i wydawaj je w sklepie.", "Strony zmieniają strzałki."}},
    {"Menu główne", "Tu się zaczyna",
     {"Piloci: wybór pilota.", "Wersja: o grze.", "Najlepsze wyniki: najlepsi.", "Ustawienia: opcje gry.", "Autorzy: twórcy gry.", "Pomoc: ta książka.", "Wyjście: koniec gry."}},
    {"Piloci", "Pięć miejsc",
     {"Nowy: wpisz imię, Enter.", "Backspace czyści imię.", "Kliknij wiersz, by wybrać.", "Usuń kasuje pilota.", "OK prowadzi na odprawę.", "Każdy pilot ma punkty,", "kredyty, statek i misje."}},
    {"Odprawa", "Przed każdą misją",
     {"Najpierw przeczytaj rozkazy.", "Lewo: czas fal i wymagane", "zestrzelenia.", "Prawo: statek i sprzęt.", "Sklep i wybór statku", "przygotują cię do walki.", "Start rozpoczyna misję."}},
    {"Sklep", "Wydawaj kredyty",
     {"Wskaż przedmiot, by", "przeczytać, co robi.", "Kliknij, by go kupić.", "Rząd 1: cztery działa,", "zmiana kosztuje 1 kredyt.", "Niżej: ulepszenia.", "Zakupy zostają twoje."}},
    {"Statki", "Pięć myśliwców",
     {"Przytrzymaj strzałkę,", "by obrócić hangar.", "Kliknij panel, by wybrać.", "Cztery statki są gotowe", "od początku. TRINITY", "czeka na weteranów.", "Każdy ma swoją specjalność."}},
    {"Latanie", "Mysz lub klawisze",
     {"Steruj ruchem myszy.", "W A S D i strzałki", "też sterują statkiem.", "Kółko przybliża kamerę.", "Joystick włączysz", "w ustawieniach.", "Escape wstrzymuje misję."}},
    {"Strzelanie", "Ognia!",
     {"Lewy przycisk lub Spacja:", "główne działo.", "Prawy przycisk lub Enter:", "broń dodatkowa.", "Klawisze 1 do 8 wybierają", "broń dodatkową, klawisz 0", "specjalność statku."}},
    {"Działa", "Cztery działa",
     {"Laser: szybki, uniwersalny.", "Plazma: mocna, grzeje się.", "Gauss: przebija pancerz.", "Karabin: grad pocisków.", "Kapsuły broni podnoszą", "poziom działa do 10.", "Działo wybierzesz w sklepie."}},
    {"Temperatura", "Chłodź działo",
     {"Każdy strzał grzeje działo.", "Pasek temperatury jest", "w lewym dolnym rogu.", "Powyżej 75: ostrzeżenie.", "Gorące działo milknie,", "dopóki nie ostygnie.", "Strzelaj krótkimi seriami."}},
    {"Broń dodatkowa", "Ze sklepu",
     {"Tarcza: pociski omijają.", "Fala: rani bliskich wrogów.", "Promień: pali wrogów.", "Wybuch: rani wszystkich.", "Każda broń się ładuje;", "ikona odlicza czas.", "Działa tylko kupiona broń."}},
    {"Rakiety", "Cztery rodzaje",
     {"Rakieta: leci prosto.", "Samonaprowadzana: sama", "szuka wroga.", "Ciężkie trafiają mocniej.", "Klawisze 1 do 4 wybierają,", "prawy przycisk strzela.", "Zachowaj je na duże cele."}},
    {"Specjalności", "Jedna na statek",
     {"DELTA: nietykalność.", "SPECTRE: stop czasu.", "BLADE: wróg nie strzela.", "THOR: niszczy wszystkich.", "TRINITY: pancerz w życie.", "Klawisz 0 ją wybiera.", "Ładuje się powoli."}},
    {"Życie i pancerz", "Dwa paski",
     {"Czerwony pasek: życie.", "Niebieski pasek: pancerz.", "Trafienia biorą pancerz.", "Bez życia misja przepada.", "Oba kończą się na 90,", "chyba że kupisz ulepszenia.", "Regeneracja je uzupełnia."}},
    {"Bonusy", "Łap kapsuły",
     {"Wraki zostawiają czasem", "świecącą kapsułę.", "Przeleć przez nią.", "Pancerz: pełny pancerz.", "Broń: mocniejsze działo.", "Ładowanie: cała broń", "dodatkowa jest gotowa."}},
    {"Ekran", "Co widać na ekranie",
     {"Prawa góra: radar i czas.", "Pełny pasek czasu", "sprowadza bossa.", "Prawy dół: broń.", "Lewy dół: życie, pancerz,", "temperatura i punkty.", "Lewa góra: wiadomości."}},
    {"Radar", "Zobacz ich pierwszy",
     {"Żółta kropka: twój statek.", "Czerwone kropki: wrogowie.", "Nadlatują z góry radaru.", "Ufaj mu, gdy dym,", "chmury lub skały", "zasłaniają niebo.", "Radar nie kłamie."}},
    {"Wrogowie", "Poznaj rój",
     {"Nadlatują falami.", "Jedni wirują, inni", "skręcają ku tobie.", "Większość strzela,", "wieżyczki na ziemi też.", "Taranowanie kosztuje.", "Zestrzelenie to punkty."}},
    {"Bossowie", "Ostatnia walka",
     {"Gdy pasek czasu się", "zapełni i zniknie fala,", "nadlatuje boss.", "Jego życie widać u góry.", "Ruszaj się i strzelaj.", "Zniszcz go, by wygrać.", "Każda misja ma swojego."}},
    {"Po misji", "Ocena i nagroda",
     {"Podsumowanie pokazuje", "zestrzelenia i punkty.", "Wygrywasz, gdy boss ginie", "i zniszczysz dość wrogów.", "Wygrana otwiera kolejną.", "Każda misja daje kredyty,", "dobra daje więcej."}},
    {"Ustawienia", "Dopasuj grę",
     {"Grafika: okno, krawędzie,", "filtry, cienie, światło,", "szczegóły.", "Dźwięk: efekty, muzyka,", "joystick.", "Język: polski, angielski.", "Wyjdź dolnym przyciskiem."}},
    {"Najlepsi", "Najlepsza piętnastka",
     {"Po ostatniej misji wynik", "może trafić na listę.", "Pierwsza kampania daje", "też statek TRINITY.", "Wyślij wynik przesyła go", "na stronę z wynikami.", "Powodzenia, pilocie!"}},
}};

// Entry n − 1 becomes Graphics\Help\<n>.bmp and goes with the text files _h<n>.dat, so a page
// moved in the text tables has to move here too.
const std::array<HelpArt, kPages> kArt{{
    {{Symbol::Book}, Rgb(40, 60, 110)},
    {{Symbol::Monitor}, Rgb(50, 50, 90)},
    {{Symbol::Flag}, Rgb(60, 40, 90)},
    {{Symbol::Globe}, Rgb(30, 60, 90)},
    {{Symbol::Coin}, Rgb(90, 70, 20)},
    {{Symbol::Rocket}, Rgb(30, 70, 80)},
    {{Symbol::Mouse, Symbol::Keyboard}, Rgb(40, 50, 70)},
    {{Symbol::Laser}, Rgb(90, 30, 30)},
    {{Symbol::Plasma, Symbol::Gauss}, Rgb(60, 40, 80)},
    {{Symbol::DamageBoost}, Rgb(110, 50, 20)},
    {{Symbol::Shield, Symbol::ShockWave}, Rgb(90, 60, 20)},
    {{Symbol::HomingRocket}, Rgb(90, 50, 20)},
    {{Symbol::Invulnerability, Symbol::TimeStop}, Rgb(70, 30, 100)},
    {{Symbol::Heart, Symbol::ArmourCap}, Rgb(90, 30, 40)},
    {{Symbol::Powerup}, Rgb(90, 80, 20)},
    {{Symbol::Clock}, Rgb(30, 60, 70)},
    {{Symbol::Radar}, Rgb(20, 70, 40)},
    {{Symbol::Alien, Symbol::Turret}, Rgb(70, 30, 80)},
    {{Symbol::Boss}, Rgb(100, 20, 30)},
    {{Symbol::Trophy}, Rgb(80, 70, 20)},
    {{Symbol::Speaker, Symbol::Globe}, Rgb(40, 60, 80)},
    {{Symbol::Trophy, Symbol::Insignia}, Rgb(90, 70, 30)},
}};

// Writes the 22 page files of one language. Each page file holds 12 lines: three label lines, each
// followed by its text, the last label by all seven lines. The first text over its limit throws,
// which ends the whole generator; pages before it have already been passed to out.Write.
void WriteHelpTexts(Output& out, bool polish) {
  const auto& pages = polish ? kPolish : kEnglish;
  for (int n = 1; n <= kPages; ++n) {
    const HelpPage& p = pages[static_cast<std::size_t>(n - 1)];
    // Compares the size of DecodeUtf8's result, not the byte length of s, with the limit. n is
    // captured so the message names the failing page.
    auto check = [&](const char* s, std::size_t max) {
      if (DecodeUtf8(s).size() > max) throw std::logic_error("help page " + std::to_string(n) + " text too long: " + s);
    };
    // Title and subtitle are checked before any line is built; each of the seven lines is checked
    // just before it is added.
    check(p.Title, 20);
    check(p.Subtitle, 40);
    TextFileBuilder f;
    // The label lines are in the file's own language, so the Polish files carry Polish labels.
    f.Line(polish ? "Tytuł" : "Title");
    f.Line(p.Title);
    f.Line(polish ? "Podtytuł" : "Subtitle");
    f.Line(p.Subtitle);
    f.Line(polish ? "Tekst (7 linii)" : "Text (7 lines)");
    for (const char* line : p.Lines) {
      check(line, 55);
      f.Line(line);
    }
    // For example, page 3 in Polish becomes Lang\polish_h3.dat; the doubled backslash in the
    // literal is one backslash in the path.
    out.Write(std::string("Lang\\") + (polish ? "polish" : "english") + "_h" + std::to_string(n) + ".dat", f.Bytes());
  }
}

}  // namespace

// English is written first; if one of its pages throws, no Polish page is written.
DATAGEN_GENERATOR(HelpTexts) {
  WriteHelpTexts(out, false);
  WriteHelpTexts(out, true);
}

DATAGEN_GENERATOR(HelpPictures) {
  for (int n = 1; n <= kPages; ++n) {
    const HelpArt& a = kArt[static_cast<std::size_t>(n - 1)];
    // A fixed seed for each page, so the stars come out the same every run.
    Rng rng(0x5EED0300 + static_cast<std::uint64_t>(n));
    Image img(256, 128, Rgb(0, 0, 0));
    img.GradientRect(0, 0, 256, 128, a.Tint, Rgb(6, 8, 16), true);
    Starfield(img, rng, 40, 0, 0, 256, 128);
    // The glow is centred on (50, 64), the same point as a single symbol, and lights the left part
    // of the picture behind the symbols.
    img.RadialGradient(0, 0, 120, 128, 50, 64, 70, Mix(a.Tint, kWhite, 0.3f), Rgb(0, 0, 0, 0));
    if (a.Symbols.size() == 1) {
      // A single symbol sits at (50, 64) with size 84, so it stays in the left third of the
      // 256-pixel width.
      DrawSymbol(img, a.Symbols[0], 50, 64, 84);
    } else {
      // Two symbols are drawn at size 58, the second 32 pixels right and 40 down from the first,
      // so they sit on a diagonal in the left third without covering each other's centres.
      DrawSymbol(img, a.Symbols[0], 34, 46, 58);
      DrawSymbol(img, a.Symbols[1], 66, 86, 58);
    }
    // Made opaque after all blending, just before it is saved as a BMP.
    MakeOpaque(img);
    out.WriteBmp("Graphics\\Help\\" + std::to_string(n) + ".bmp", img);
  }
}
