// Lang\<language>.dat: the 120 numbered screen texts of each language. Line 1 is a header, then
// for each text k a label line (what the text is for) and the text line (at most 60 characters).
// Some numbers serve two places; their wording fits both (noted in the labels).
#include <array>
#include <stdexcept>
#include <string>

#include "Output.h"
#include "Registry.h"
#include "Text.h"
#include "Text8.h"

namespace {

// One numbered screen text: its label and its wording in each language. Its number is its position
// in kTexts plus one.
struct LanguageText {
  const char* Label;  // what the number is used for (the label line, English for both files)
  // Written to english.dat; WriteLanguage rejects it if its DecodeUtf8 result has more than 60
  // entries.
  const char* En;
  // Written to polish.dat under the same number and limit as En, so both files have the same line
  // for each number.
  const char* Pl;
};

// Text k is at index k − 1, as the numbers in the comments show. The array type fixes the count at
// 120, so a 121st entry does not compile, and inserting an entry in the middle renumbers every
// later text. The "reserved" entries hold their numbers so the numbers after them stay put.
constexpr std::array<LanguageText, 120> kTexts{{
    /*   1 */ {"pilot screen title", "PILOTS", "PILOCI"},
    /*   2 */ {"pilot screen: new pilot button", "New", "Nowy"},
    /*   3 */ {"pilot screen: delete pilot button", "Delete", "Usuń"},
    /*   4 */ {"pilot screen: continue button; back button of shop, scores, help, version, credits, campaign end",
               "OK", "OK"},
    /*   5 */ {"pilot screen: free slot", "- free slot -", "- wolne miejsce -"},
    /*   6 */ {"pilot screen: flight time prefix", "Flight time:", "Czas lotu:"},
    /*   7 */ {"unit after the flight time and after the wave time (the pilot screen adds a full stop)", "min", "min"},
    /*   8 */ {"pilot screen: after the score", "points", "punktów"},
    /*   9 */ {"name entry prompt", "Pilot's name", "Imię pilota"},
    /*  10 */ {"name entry hint (upper left)", "Backspace - clear", "Backspace - wyczyść"},
    /*  11 */ {"name entry hint (lower right)", "Enter - confirm", "Enter - zatwierdź"},
    /*  12 */ {"main menu: pilots", "Pilots", "Piloci"},
    /*  13 */ {"main menu: version", "Version", "Wersja"},
    /*  14 */ {"main menu: high scores", "High scores", "Najlepsze wyniki"},
    /*  15 */ {"main menu: settings", "Settings", "Ustawienia"},
    /*  16 */ {"main menu: credits", "Credits", "Autorzy"},
    /*  17 */ {"main menu: help", "Help", "Pomoc"},
    /*  18 */ {"main menu: exit", "Exit", "Wyjście"},
    /*  19 */ {"briefing: start the mission", "Launch", "Start"},
    /*  20 */ {"back to the previous screen: pilot screen back, briefing to pilots, settings OK", "Back",
               "Powrót"},
    /*  21 */ {"briefing: ship selection", "Choose ship", "Wybór statku"},
    /*  22 */ {"briefing: shop", "Shop", "Sklep"},
    /*  23 */ {"ship selection: hint, second line", "Click the panel to take this ship.",
               "Kliknij panel, aby wybrać ten statek."},
    /*  24 */ {"ship selection: hint, first line", "Hold an arrow to turn the hangar.",
               "Przytrzymaj strzałkę, aby obrócić hangar."},
    /*  25 */ {"reserved", "Mission", "Misja"},
    /*  26 */ {"reserved", "Pilot", "Pilot"},
    /*  27 */ {"reserved", "Ship", "Statek"},
    /*  28 */ {"reserved", "Campaign", "Kampania"},
    /*  29 */ {"exit screen: question", "Do you really want to quit?", "Czy na pewno chcesz wyjść?"},
    /*  30 */ {"exit screen: how to answer", "Escape - quit, click - back to the menu",
               "Escape - wyjście, kliknięcie - powrót do menu"},
    /*  31 */ {"settings: display flag (on = window)", "Window mode", "Tryb okienkowy"},
    /*  32 */ {"settings: antialiasing", "Antialiasing", "Wygładzanie krawędzi"},
    /*  33 */ {"settings: texture filter", "Texture filtering", "Filtrowanie tekstur"},
    /*  34 */ {"settings: shadows", "Shadows", "Cienie"},
    /*  35 */ {"settings: lighting option", "Advanced lighting", "Zaawansowane oświetlenie"},
    /*  36 */ {"settings: detail level", "Detail level", "Poziom szczegółów"},
    /*  37 */ {"settings: music", "Music", "Muzyka"},
    /*  38 */ {"settings: sound effects", "Sound effects", "Efekty dźwiękowe"},
    /*  39 */ {"reserved", "Controls", "Sterowanie"},
    /*  40 */ {"value: on", "on", "tak"},
    /*  41 */ {"value: off", "off", "nie"},
    /*  42 */ {"settings: graphics page title", "Graphics", "Grafika"},
    /*  43 */ {"settings: sound page title", "Sound", "Dźwięk"},
    /*  44 */ {"settings: language page title", "Language", "Język"},
    /*  45 */ {"detail level 0", "high", "wysoki"},
    /*  46 */ {"detail level 1", "medium", "średni"},
    /*  47 */ {"detail level 2", "low", "niski"},
    /*  48 */ {"settings: graphics page header, line 1", "Changes take effect when you leave",
               "Zmiany zaczną działać po wyjściu"},
    /*  49 */ {"settings: graphics page header, line 2", "the settings with the button below.",
               "z ustawień przyciskiem poniżej."},
    /*  50 */ {"high scores: title", "HALL OF FAME", "NAJLEPSI PILOCI"},
    /*  51 */ {"high scores: name column", "Pilot", "Pilot"},
    /*  52 */ {"points: high-score column, mission score label, kill message", "Points", "Punkty"},
    /*  53 */ {"briefing: mission number prefix", "Mission", "Misja"},
    /*  54 */ {"briefing: wave time heading", "Wave time", "Czas fal"},
    /*  55 */ {"briefing: required kills heading", "Required kills", "Do zestrzelenia"},
    /*  56 */ {"loading screen", "Loading...", "Wczytywanie..."},
    /*  57 */ {"pause: title", "PAUSE", "PAUZA"},
    /*  58 */ {"pause: continue the mission", "Continue the mission", "Kontynuuj misję"},
    /*  59 */ {"message: armour powerup", "Armour restored!", "Pancerz odnowiony!"},
    /*  60 */ {"message: weapon powerup", "Weapon upgraded!", "Broń ulepszona!"},
    /*  61 */ {"message: recharge powerup", "All weapons ready!", "Cała broń gotowa!"},
    /*  62 */ {"pause: leave the mission", "Leave the mission", "Opuść misję"},
    /*  63 */ {"summary: success", "MISSION ACCOMPLISHED", "MISJA WYKONANA"},
    /*  64 */ {"summary: failure", "MISSION FAILED", "MISJA NIEUDANA"},
    /*  65 */ {"summary: before the kill percentage", "Destroyed:", "Wynik:"},
    /*  66 */ {"summary: before the required percentage", "required:", "wymagane:"},
    /*  67 */ {"summary: after the mission score", "points", "punktów"},
    /*  68 */ {"summary: after the kills", "enemies destroyed", "zniszczonych wrogów"},
    /*  69 */ {"summary: after the powerups", "powerups collected", "zebranych bonusów"},
    /*  70 */ {"summary: reward prefix", "Reward:", "Nagroda:"},
    /*  71 */ {"money unit: after the reward and after the pilot's money", "credits", "kredytów"},
    /*  72 */ {"briefing: side panel heading", "Your ship", "Twój statek"},
    /*  73 */ {"HUD: heat gauge", "Heat", "Temperatura"},
    /*  74 */ {"reserved", "Armour", "Pancerz"},
    /*  75 */ {"weapon heading (briefing, shop)", "Weapon", "Broń"},
    /*  76 */ {"shop: ship systems row", "Ship systems", "Systemy statku"},
    /*  77 */ {"equipment heading (briefing; shop rows 3 and 4)", "Equipment", "Wyposażenie"},
    /*  78 */ {"main menu caption 1", "The Skarvelin swarm is here.",
               "Nadciąga rój Skarvelin."},
    /*  79 */ {"main menu caption 2", "Colony after colony falls silent.", "Kolonia za kolonią milknie."},
    /*  80 */ {"main menu caption 3", "Only the Velmuk wing still flies.",
               "Lata już tylko skrzydło Velmuk."},
    /*  81 */ {"main menu caption 4", "Your fighter is small and fast.",
               "Twój myśliwiec jest mały i szybki."},
    /*  82 */ {"main menu caption 5", "Earn credits, upgrade, fly on.",
               "Zdobywaj kredyty i ulepszenia."},
    /*  83 */ {"main menu caption 6", "Eight battles stand before us.",
               "Przed nami osiem bitew."},
    /*  84 */ {"main menu caption 7", "Good luck, pilot.", "Powodzenia, pilocie."},
    /*  85 */ {"shop: money", "Credits", "Kredyty"},
    /*  86 */ {"ship type 1 (DELTA)", "balanced fighter, special: invulnerability",
               "wszechstronny, specjalność: nietykalność"},
    /*  87 */ {"ship type 2 (SPECTRE)", "stealth hunter, special: time stop",
               "łowca, specjalność: zatrzymanie czasu"},
    /*  88 */ {"ship type 3 (BLADE)", "fast interceptor, special: cease-fire",
               "szybki przechwytywacz, specjalność: rozejm"},
    /*  89 */ {"ship type 4 (THOR)", "heavy gunship, special: annihilation",
               "ciężki szturmowiec, specjalność: anihilacja"},
    /*  90 */ {"ship type 5 (TRINITY)", "prototype, special: field repair",
               "prototyp, specjalność: naprawa w locie"},
    /*  91 */ {"ship selection: description prefix", "Ship", "Statek"},
    /*  92 */ {"reserved", "Special", "Specjalność"},
    /*  93 */ {"primary weapon 0", "Laser", "Laser"},
    /*  94 */ {"primary weapon 1", "Plasma", "Plazma"},
    /*  95 */ {"primary weapon 2", "Gauss gun", "Działo Gaussa"},
    /*  96 */ {"primary weapon 3", "Machine gun", "Karabin"},
    /*  97 */ {"reserved", "Rockets", "Rakiety"},
    /*  98 */ {"reserved", "Shield", "Tarcza"},
    /*  99 */ {"reserved", "Boss", "Boss"},
    /* 100 */ {"reserved", "Bonus", "Bonus"},
    /* 101 */ {"version: heading", "Version", "Wersja"},
    /* 102 */ {"version: line 1", "SKARVELIN - a 3D shoot'em-up", "SKARVELIN - strzelanka 3D"},
    /* 103 */ {"version: line 2", "Edition for Linux", "Wydanie dla systemu Linux"},
    /* 104 */ {"version: line 3", "Thank you for playing", "Dziękujemy za grę"},
    /* 105 */ {"campaign end: title", "CAMPAIGN COMPLETE", "KAMPANIA UKOŃCZONA"},
    /* 106 */ {"campaign end: subtitle", "The swarm has been driven back.", "Rój został odparty."},
    /* 107 */ {"campaign end: total score", "Total score", "Wynik końcowy"},
    /* 108 */ {"campaign end: first campaign (ship 5 unlocked)", "The TRINITY prototype is now yours",
               "Prototyp TRINITY jest teraz twój"},
    /* 109 */ {"campaign end: the score enters the table", "Your score enters the hall of fame",
               "Twój wynik trafia na listę najlepszych"},
    /* 110 */ {"high scores: submit button", "Submit score", "Wyślij wynik"},
    /* 111 */ {"campaign end: how to go on", "Press OK to see the best pilots",
               "Naciśnij OK, aby zobaczyć najlepszych"},
    /* 112 */ {"settings: joystick", "Joystick", "Joystick"},
    /* 113 */ {"settings: joystick on", "enabled", "włączony"},
    /* 114 */ {"settings: joystick off", "disabled", "wyłączony"},
    /* 115 */ {"HUD: heat warning", "WEAPON OVERHEATING!", "BROŃ SIĘ PRZEGRZEWA!"},
    /* 116 */ {"summary: the boss survived", "The boss escaped.", "Boss uciekł."},
    /* 117 */ {"reserved", "Time", "Czas"},
    /* 118 */ {"reserved", "Life", "Życie"},
    /* 119 */ {"reserved", "Enemies", "Wrogowie"},
    /* 120 */ {"reserved", "Ready", "Gotowe"},
}};

void WriteLanguage(datagen::Output& out, bool polish) {
  datagen::TextFileBuilder f;
  // The header is the only line that differs in wording beyond the texts; the label lines stay
  // English in both files.
  f.Line(polish ? "SKARVELIN - teksty: polish" : "SKARVELIN - texts: english");
  for (std::size_t k = 0; k < kTexts.size(); ++k) {
    const char* text = polish ? kTexts[k].Pl : kTexts[k].En;
    // Only the text is limited to 60; label lines are not checked, and some are longer, such as
    // the label of text 4. The limit counts DecodeUtf8's entries rather than bytes, so Polish
    // letters that take two bytes don't push a text over it.
    if (datagen::DecodeUtf8(text).size() > 60)
      throw std::logic_error("language text " + std::to_string(k + 1) + " is longer than 60 characters");
    // The label line carries the 1-based number in brackets, so text 1 is preceded by "[1] pilot
    // screen title".
    f.Line("[" + std::to_string(k + 1) + "] " + kTexts[k].Label);
    f.Line(text);
  }
  // The file is written only after every text has passed the check, so a text over the limit
  // leaves this language's file unwritten.
  out.Write(polish ? "Lang\\polish.dat" : "Lang\\english.dat", f.Bytes());
}

}  // namespace

// English comes first; a Polish text over the limit throws after english.dat has already been
// passed to out.Write, while an English one stops the Polish file from being built at all.
DATAGEN_GENERATOR(LanguageTexts) {
  WriteLanguage(out, false);
  WriteLanguage(out, true);
}
