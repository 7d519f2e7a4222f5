// The help book: 22 pages a language, Lang\<language>_h<n>.dat (label, title (20), label,
// subtitle (40), label, seven lines (55)), and one picture a page, Graphics\Help\<n>.bmp
// (24-bit, drawn stretched into a strip 484 x 130 with the page's title and subtitle written
// over its right part, so the symbols stand on the left and the right is kept dark).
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

struct HelpPage {
  const char* Title;
  const char* Subtitle;
  std::array<const char*, 7> Lines;
};

struct HelpArt {
  std::vector<Symbol> Symbols;
  Argb Tint;
};

constexpr int kPages = 22;

const std::array<HelpPage, kPages> kEnglish{{
    {"Welcome", "SKARVELIN in brief",
     {"Fly your fighter through eight missions.", "Shoot down the waves of the swarm,", "then destroy the boss of each mission.",
      "Earn points and credits on the way", "and spend them in the shop.", "Use the arrows below to turn pages.",
      "Have fun, pilot!"}},
    {"Main menu", "Where everything starts",
     {"Pilots: choose or create your pilot.", "Version: what you are playing.", "High scores: the hall of fame.",
      "Settings: graphics, sound, language.", "Credits: who made the game.", "Help: this book.", "Exit: leave the game."}},
    {"Pilots", "Five pilot slots",
     {"New: type a name and press Enter.", "Backspace clears the whole name.", "Click a row to select a pilot.",
      "Delete removes the selected pilot.", "OK continues with the selected pilot.", "Each pilot keeps score, credits,",
      "ship, weapons and campaign progress."}},
    {"Briefing", "Before every mission",
     {"Read the orders line by line.", "Left: how long the waves last", "and how many enemies you must destroy.",
      "Right: your ship, weapon and gear.", "Shop and Choose ship prepare you.", "Launch starts the mission.",
      "Back returns to the pilots."}},
    {"Shop", "Spend your credits",
     {"Point at an item to read about it.", "Click it to buy it, if you can pay.", "First row: the four main guns;",
      "switching costs 1 credit.", "Second row: ship systems.", "Lower rows: shield, rockets and more.",
      "Everything you buy stays yours."}},
    {"Ships", "Five fighters",
     {"Hold an arrow to turn the hangar.", "Click the panel to take the ship.", "DELTA, SPECTRE, BLADE and THOR", "are ready from the start.",
      "TRINITY waits for pilots who have", "finished the whole campaign.", "Each ship has its own special."}},
    {"Flying", "Mouse, keys or joystick",
     {"Move the mouse to steer the ship.", "W A S D or the arrow keys work too.", "The mouse wheel zooms the camera.",
      "With the joystick switched on", "in the settings, it steers instead.", "The ship stays inside the battle area.",
      "Escape pauses the mission."}},
    {"Shooting", "Fire at will",
     {"Left mouse button or Space:", "fire the main gun.", "Right mouse button or Enter:", "fire the selected extra weapon.",
      "Keys 1 to 8 select extra weapons,", "key 0 selects the ship's special.", "Joystick buttons 1 and 2 fire too."}},
    {"Main guns", "Laser, plasma, gauss, gun",
     {"Laser: fast beams, all-round gun.", "Plasma: heavy bolts, heats fast.", "Gauss: fast slugs through armour.",
      "Machine gun: a stream of bullets.", "Weapon powerups raise the level", "of your gun up to ten.",
      "Choose your gun in the shop."}},
    {"Heat", "Do not melt your gun",
     {"Every shot heats the main gun.", "The heat bar is at the bottom left.", "Over 75 a warning appears.",
      "Too hot, and the gun stops firing", "until it has cooled down.", "Short bursts keep it cool.",
      "A weapon powerup cools it at once."}},
    {"Extra weapons", "Bought in the shop",
     {"Shield: shots pass, rammers die.", "Shock wave: hurts enemies nearby.", "Beam: burns enemies ahead of you.",
      "Blast: hurts every enemy at once.", "Each weapon needs time to reload:", "the number on its icon counts down.",
      "Only weapons you own can be used."}},
    {"Rockets", "Four kinds",
     {"Rocket: flies straight ahead.", "Homing rocket: finds the nearest foe.", "Heavy rockets hit much harder.",
      "Select them with keys 1 to 4,", "fire with the right mouse button.", "They reload between 17 and 33 s.",
      "Save them for big targets."}},
    {"Specials", "Every ship has one",
     {"DELTA: a few seconds invulnerable.", "SPECTRE: stops time for enemies.", "BLADE: enemies cease fire.",
      "THOR: destroys every enemy.", "TRINITY: moves armour into life.", "Select it with key 0.",
      "It takes long to recharge."}},
    {"Life and armour", "Two bars on the left",
     {"Red bar: life. Blue bar: armour.", "Hits take armour first, then life.", "When life runs out, the mission ends.",
      "Both stop at 90 unless you buy", "the upgrades that raise them to 100.", "Regeneration upgrades refill them",
      "slowly during the mission."}},
    {"Powerups", "Catch the capsules",
     {"Destroyed enemies sometimes leave", "a glowing capsule. Fly through it.", "Armour: your armour is full again.",
      "Weapon: your gun gets stronger", "and cools down at once.", "Recharge: all extra weapons", "and specials are ready again."}},
    {"The screen", "What the HUD shows",
     {"Top right: the radar and the time bar.", "When the bar is full, the boss comes.", "Bottom right: your weapons.",
      "Bottom left: life, armour, heat.", "Your points and the share of", "destroyed enemies are shown there.",
      "Top left: messages of the battle."}},
    {"Radar", "See them first",
     {"The yellow dot is your ship.", "Red dots are enemies.", "Enemies come from the top of", "the radar towards you.",
      "Watch the radar when clouds,", "smoke or rocks hide the sky.", "It never lies."}},
    {"Enemies", "Know the swarm",
     {"Enemies come in waves and shapes.", "Some spin, some turn towards you,", "most of them shoot back.",
      "Turrets on the ground fire too.", "Do not ram them without a shield:", "a crash costs armour and life.",
      "Every kill gives you points."}},
    {"Bosses", "The end of every mission",
     {"When the wave time is over and", "the last wave is gone, the boss comes.", "Its health bar is shown on top.",
      "Bosses fire many shots at once:", "keep moving and keep firing.", "Destroy the boss to end the mission.",
      "Each mission has its own boss."}},
    {"After a mission", "Rating and reward",
     {"The summary shows your kills,", "points and collected powerups.", "You succeed when the boss is dead",
      "and you destroyed enough enemies.", "Success moves you to the next mission.", "Every mission pays credits,",
      "a good one pays more."}},
    {"Settings", "Make it yours",
     {"Graphics: window, antialiasing,", "filtering, shadows, light, detail.", "Sound: effects, music, joystick.",
      "Language: Polish or English.", "Click a value to change it.", "Leave with the button at the bottom",
      "to apply the changes."}},
    {"Hall of fame", "The best fifteen",
     {"After the last mission your total", "score may enter the hall of fame.", "The first campaign also unlocks",
      "the TRINITY prototype.", "Submit score sends the best result", "to the high-score web page.",
      "Good luck, pilot!"}},
}};

const std::array<HelpPage, kPages> kPolish{{
    {"Witaj", "SKARVELIN w skrócie",
     {"Prowadź myśliwiec przez osiem misji.", "Zestrzeliwuj fale roju,", "a potem zniszcz bossa każdej misji.",
      "Po drodze zdobywaj punkty i kredyty", "i wydawaj je w sklepie.", "Strzałkami poniżej zmieniasz strony.",
      "Miłej zabawy, pilocie!"}},
    {"Menu główne", "Tu wszystko się zaczyna",
     {"Piloci: wybierz lub utwórz pilota.", "Wersja: w co grasz.", "Najlepsze wyniki: lista najlepszych.",
      "Ustawienia: grafika, dźwięk, język.", "Autorzy: kto zrobił grę.", "Pomoc: ta książka.", "Wyjście: koniec gry."}},
    {"Piloci", "Pięć miejsc na pilotów",
     {"Nowy: wpisz imię i naciśnij Enter.", "Backspace czyści całe imię.", "Kliknij wiersz, by wybrać pilota.",
      "Usuń kasuje wybranego pilota.", "OK przechodzi dalej z pilotem.", "Każdy pilot ma swój wynik, kredyty,",
      "statek, broń i postęp kampanii."}},
    {"Odprawa", "Przed każdą misją",
     {"Czytaj rozkazy linia po linii.", "Po lewej: jak długo trwają fale", "i ilu wrogów musisz zniszczyć.",
      "Po prawej: statek, broń i wyposażenie.", "Sklep i Wybór statku cię przygotują.", "Start rozpoczyna misję.",
      "Powrót wraca do pilotów."}},
    {"Sklep", "Wydawaj kredyty",
     {"Wskaż przedmiot, by o nim przeczytać.", "Kliknij, by kupić, jeśli cię stać.", "Pierwszy rząd: cztery działa;",
      "zmiana kosztuje 1 kredyt.", "Drugi rząd: systemy statku.", "Niżej: tarcza, rakiety i więcej.",
      "Wszystko, co kupisz, zostaje twoje."}},
    {"Statki", "Pięć myśliwców",
     {"Przytrzymaj strzałkę, by obrócić hangar.", "Kliknij panel, by wybrać statek.", "DELTA, SPECTRE, BLADE i THOR",
      "są gotowe od początku.", "TRINITY czeka na pilotów, którzy", "ukończyli całą kampanię.",
      "Każdy statek ma swoją specjalność."}},
    {"Latanie", "Mysz, klawisze lub joystick",
     {"Ruszaj myszą, by sterować statkiem.", "Działają też W A S D i strzałki.", "Kółko myszy przybliża kamerę.",
      "Gdy joystick jest włączony", "w ustawieniach, to on steruje.", "Statek nie opuści pola bitwy.",
      "Escape wstrzymuje misję."}},
    {"Strzelanie", "Ognia!",
     {"Lewy przycisk myszy lub Spacja:", "strzał z głównego działa.", "Prawy przycisk myszy lub Enter:",
      "strzał z broni dodatkowej.", "Klawisze 1 do 8 wybierają broń,", "klawisz 0 wybiera specjalność statku.",
      "Przyciski joysticka 1 i 2 też strzelają."}},
    {"Działa", "Laser, plazma, gauss, karabin",
     {"Laser: szybkie wiązki na wszystko.", "Plazma: ciężkie pociski, szybko grzeje.", "Gauss: pociski przebijają pancerz.",
      "Karabin: strumień pocisków.", "Bonusy broni podnoszą poziom", "działa aż do dziesięciu.", "Działo wybierasz w sklepie."}},
    {"Temperatura", "Nie stop działa",
     {"Każdy strzał rozgrzewa działo.", "Pasek temperatury jest na dole.", "Powyżej 75 pojawia się ostrzeżenie.",
      "Zbyt gorące działo przestaje strzelać,", "dopóki nie ostygnie.", "Krótkie serie je chłodzą.",
      "Bonus broni chłodzi je od razu."}},
    {"Broń dodatkowa", "Kupowana w sklepie",
     {"Tarcza: pociski przelatują, taranujący giną.", "Fala: rani wrogów w pobliżu.", "Promień: pali wrogów przed tobą.",
      "Wybuch: rani naraz wszystkich wrogów.", "Każda broń musi się przeładować:", "liczba na ikonie odlicza czas.",
      "Używasz tylko broni, którą masz."}},
    {"Rakiety", "Cztery rodzaje",
     {"Rakieta: leci prosto przed siebie.", "Samonaprowadzana: sama szuka wroga.", "Ciężkie rakiety trafiają mocniej.",
      "Wybierasz je klawiszami 1 do 4,", "strzelasz prawym przyciskiem myszy.", "Przeładowanie trwa od 17 do 33 s.",
      "Zachowaj je na duże cele."}},
    {"Specjalności", "Każdy statek ma jedną",
     {"DELTA: kilka sekund nietykalności.", "SPECTRE: zatrzymuje czas wrogom.", "BLADE: wrogowie przestają strzelać.",
      "THOR: niszczy wszystkich wrogów.", "TRINITY: zamienia pancerz w życie.", "Wybierasz ją klawiszem 0.",
      "Długo się ładuje."}},
    {"Życie i pancerz", "Dwa paski po lewej",
     {"Czerwony pasek: życie. Niebieski: pancerz.", "Trafienia zabierają najpierw pancerz.", "Gdy skończy się życie, misja się kończy.",
      "Oba kończą się na 90, chyba że kupisz", "ulepszenia, które podnoszą je do 100.", "Regeneracja powoli je uzupełnia",
      "w czasie misji."}},
    {"Bonusy", "Łap kapsuły",
     {"Zniszczeni wrogowie czasem zostawiają", "świecącą kapsułę. Przeleć przez nią.", "Pancerz: pancerz znów jest pełny.",
      "Broń: działo staje się silniejsze", "i od razu stygnie.", "Ładowanie: cała broń dodatkowa",
      "i specjalność są znów gotowe."}},
    {"Ekran", "Co pokazuje ekran",
     {"W prawym górnym rogu: radar i czas.", "Gdy pasek czasu się zapełni, przyjdzie boss.", "W prawym dolnym rogu: twoja broń.",
      "W lewym dolnym: życie, pancerz, temperatura.", "Tam są też punkty i odsetek", "zniszczonych wrogów.",
      "W lewym górnym: wiadomości z bitwy."}},
    {"Radar", "Zobacz ich pierwszy",
     {"Żółta kropka to twój statek.", "Czerwone kropki to wrogowie.", "Wrogowie nadlatują z góry radaru",
      "w twoją stronę.", "Patrz na radar, gdy chmury,", "dym lub skały zasłaniają niebo.", "Radar nie kłamie."}},
    {"Wrogowie", "Poznaj rój",
     {"Wrogowie lecą falami i w szykach.", "Jedni wirują, inni skręcają do ciebie,", "większość strzela.",
      "Wieżyczki na ziemi też strzelają.", "Nie taranuj ich bez tarczy:", "zderzenie kosztuje pancerz i życie.",
      "Każde zestrzelenie daje punkty."}},
    {"Bossowie", "Koniec każdej misji",
     {"Gdy minie czas fal i zniknie", "ostatnia fala, nadlatuje boss.", "Jego pasek życia widać u góry.",
      "Bossowie strzelają wieloma pociskami:", "nie stój w miejscu i strzelaj.", "Zniszcz bossa, by zakończyć misję.",
      "Każda misja ma własnego bossa."}},
    {"Po misji", "Ocena i nagroda",
     {"Podsumowanie pokazuje zestrzelenia,", "punkty i zebrane bonusy.", "Misja się udaje, gdy boss zginie",
      "i zniszczysz dość wrogów.", "Sukces prowadzi do następnej misji.", "Każda misja daje kredyty,",
      "dobra misja daje więcej."}},
    {"Ustawienia", "Dopasuj grę",
     {"Grafika: okno, wygładzanie, filtry,", "cienie, światło, szczegóły.", "Dźwięk: efekty, muzyka, joystick.",
      "Język: polski lub angielski.", "Kliknij wartość, by ją zmienić.", "Wyjdź przyciskiem na dole,",
      "by zastosować zmiany."}},
    {"Najlepsi", "Piętnastu najlepszych",
     {"Po ostatniej misji twój wynik", "może trafić na listę najlepszych.", "Pierwsza kampania odblokowuje też",
      "prototyp TRINITY.", "Wyślij wynik przesyła najlepszy wynik", "na stronę z wynikami.", "Powodzenia, pilocie!"}},
}};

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

void WriteHelpTexts(Output& out, bool polish) {
  const auto& pages = polish ? kPolish : kEnglish;
  for (int n = 1; n <= kPages; ++n) {
    const HelpPage& p = pages[static_cast<std::size_t>(n - 1)];
    auto check = [&](const char* s, std::size_t max) {
      if (DecodeUtf8(s).size() > max) throw std::logic_error("help page " + std::to_string(n) + " text too long: " + s);
    };
    check(p.Title, 20);
    check(p.Subtitle, 40);
    TextFileBuilder f;
    f.Line(polish ? "Tytuł" : "Title");
    f.Line(p.Title);
    f.Line(polish ? "Podtytuł" : "Subtitle");
    f.Line(p.Subtitle);
    f.Line(polish ? "Tekst (7 linii)" : "Text (7 lines)");
    for (const char* line : p.Lines) {
      check(line, 55);
      f.Line(line);
    }
    out.Write(std::string("Lang\\") + (polish ? "polish" : "english") + "_h" + std::to_string(n) + ".dat", f.Bytes());
  }
}

}  // namespace

DATAGEN_GENERATOR(HelpTexts) {
  WriteHelpTexts(out, false);
  WriteHelpTexts(out, true);
}

DATAGEN_GENERATOR(HelpPictures) {
  for (int n = 1; n <= kPages; ++n) {
    const HelpArt& a = kArt[static_cast<std::size_t>(n - 1)];
    Rng rng(0x5EED0300 + static_cast<std::uint64_t>(n));
    Image img(256, 128, Rgb(0, 0, 0));
    img.GradientRect(0, 0, 256, 128, a.Tint, Rgb(6, 8, 16), false);
    Starfield(img, rng, 40, 0, 0, 256, 128);
    img.RadialGradient(0, 0, 120, 128, 50, 64, 70, Mix(a.Tint, kWhite, 0.3f), Rgb(0, 0, 0, 0));
    if (a.Symbols.size() == 1) {
      DrawSymbol(img, a.Symbols[0], 50, 64, 84);
    } else {
      DrawSymbol(img, a.Symbols[0], 34, 46, 58);
      DrawSymbol(img, a.Symbols[1], 66, 86, 58);
    }
    // The page number, small, in the bottom right corner.
    DrawText(img, BodyFont(12), std::to_string(n) + " / " + std::to_string(kPages), 250, 110, Rgb(150, 150, 170), Align::Right);
    MakeOpaque(img);
    out.WriteBmp("Graphics\\Help\\" + std::to_string(n) + ".bmp", img);
  }
}
