// Lang\<language>_m<n>.dat: the mission texts of the campaign, one file per mission and
// language, 24 lines: a label line before each value; title (40), eight briefing lines (150),
// wave minutes, required kill percentage and the map folder (from the campaign table).
#include <array>
#include <stdexcept>
#include <string>

#include "Campaign.h"
#include "Output.h"
#include "Registry.h"
#include "Text.h"
#include "Text8.h"

namespace {

// One mission's translatable text: a title and exactly eight briefing lines. The briefing count is
// fixed by the array type, so WriteMissions always emits eight label and value pairs per mission.
struct MissionText {
  const char* Title;
  std::array<const char*, 8> Lines;
};

// English texts indexed by mission number minus one, so entry 0 is mission 1. The same index picks
// the campaign table entry in WriteMissions, so this order must match
// datagen::campaign::kMissions.
constexpr std::array<MissionText, datagen::campaign::kMissionCount> kEnglish{{
    {"First Contact",
     {"Pilot, the swarm has landed on the Ash Desert.", "Their scouts are burning our outposts along the dunes.",
      "Fly low over the sand and shoot down everything that moves.", "Watch for gun turrets hidden between the rocks.",
      "Collect the glowing capsules that wrecks leave behind.", "When the waves thin out, the Sand Crawler will surface.",
      "Destroy it before it digs back under the sand.", "This is your first flight. Make it count."}},
    {"Canyon Run",
     {"The survivors of the desert attack fled into the Red Canyon.", "The swarm follows them between the cliff walls.",
      "Keep the canyon clear until the convoy is through.", "Enemy fighters come in tight formations here.",
      "Use your secondary weapons when they bunch up.", "At the end of the canyon waits the Canyon Warden,",
      "a living fortress that guards the pass.", "Break through, pilot. The convoy depends on you."}},
    {"Frozen Front",
     {"Far in the north the swarm attacks our ice stations.", "Blizzards hide their ships until the last moment.",
      "Trust your radar in the upper right corner.", "The heat of your gun rises faster in long bursts:",
      "fire in short bursts and let it cool.", "Beneath the glacier the Frost Maw is waking up.",
      "It spits ice shards in wide fans. Keep moving.", "Hold the front and bring the stations back online."}},
    {"Siege in Orbit",
     {"The swarm has built a fortress above our planet.", "From there it sends new waves to the surface.",
      "We take the fight into space. No ground, no cover.", "Wrecked satellites drift across the battlefield.",
      "Alien gunships shoot back harder than before.", "The Orbital Fortress itself opens fire at the end.",
      "Aim at its core when the shield plates move apart.", "Clear the orbit and the planet can breathe again."}},
    {"Green Hell",
     {"The swarm has found a breeding ground in the jungle.", "The swamps are full of larvae and young fighters.",
      "If they hatch, no fleet in the world will stop them.", "Burn the nests, shoot everything that takes off.",
      "Turrets on the old bunkers still fire at intruders.", "The Hive Mother protects her brood fiercely.",
      "She calls more fighters the longer she lives.", "End this quickly, pilot."}},
    {"Magma Fields",
     {"The swarm is mining the volcano fields for energy.", "Their refineries glow in the lava rivers.",
      "Each destroyed refinery slows their fleet down.", "Ash clouds hide the heavy fighters from your eyes.",
      "Stay out of the smoke columns when you can.", "The Magma Titan guards the largest crater.",
      "Its armour melts only under constant fire.", "Strike hard. We will not get another chance."}},
    {"Rock Storm",
     {"The remains of the swarm retreat into the asteroid belt.", "They hide their ships between the tumbling rocks.",
      "The rocks will not hurt you, but they block your view.", "Alien fighters attack from every side here.",
      "Keep your shield ready for the large waves.", "The Rock Eater devours asteroids to grow its armour.",
      "Stop it before it becomes too big to destroy.", "After this only their home is left."}},
    {"Heart of the Swarm",
     {"We have found it: the home world of the swarm.", "All their remaining ships defend the Alien Hive.",
      "This is the hardest fight of the campaign.", "Use everything you have bought and earned.",
      "At the centre of the hive lives the Skarvelin Overmind.", "It commands every single ship of the swarm.",
      "Destroy it, and the swarm will fall apart.", "The whole world is watching you, pilot. Good luck."}},
}};

// Polish counterparts of kEnglish in the same order. Each entry is paired by index with the
// English entry and the campaign entry for the same mission, so reordering one array without the
// others would mix texts and numbers of different missions.
constexpr std::array<MissionText, datagen::campaign::kMissionCount> kPolish{{
    {"Pierwszy kontakt",
     {"Pilocie, rój wylądował na Popielnej Pustyni.", "Jego zwiadowcy palą nasze posterunki wśród wydm.",
      "Leć nisko nad piaskiem i zestrzel wszystko, co się rusza.", "Uważaj na wieżyczki ukryte między skałami.",
      "Zbieraj świecące kapsuły, które zostawiają wraki.", "Gdy fale się przerzedzą, wynurzy się Piaskowy Pełzacz.",
      "Zniszcz go, zanim znów zakopie się w piasku.", "To twój pierwszy lot. Niech się liczy."}},
    {"Przelot przez kanion",
     {"Ocaleni z pustyni uciekli do Czerwonego Kanionu.", "Rój ściga ich między ścianami skał.",
      "Utrzymaj kanion czysty, aż przejdzie konwój.", "Wrogie myśliwce latają tu w ciasnych szykach.",
      "Użyj broni dodatkowej, gdy się zbiją w grupę.", "Na końcu kanionu czeka Strażnik Kanionu,",
      "żywa twierdza strzegąca przełęczy.", "Przebij się, pilocie. Konwój liczy na ciebie."}},
    {"Lodowy front",
     {"Daleko na północy rój atakuje nasze stacje lodowe.", "Zamiecie ukrywają jego statki do ostatniej chwili.",
      "Ufaj radarowi w prawym górnym rogu.", "Przy długich seriach działo grzeje się szybciej:",
      "strzelaj krótko i pozwól mu ostygnąć.", "Pod lodowcem budzi się Mroźna Paszcza.",
      "Pluje odłamkami lodu szerokim wachlarzem. Nie stój w miejscu.",
      "Utrzymaj front i przywróć stacje do działania."}},
    {"Oblężenie orbity",
     {"Rój zbudował fortecę nad naszą planetą.", "Stamtąd wysyła nowe fale na powierzchnię.",
      "Przenosimy walkę w kosmos. Bez ziemi, bez osłony.", "Przez pole bitwy dryfują wraki satelitów.",
      "Obce kanonierki strzelają celniej niż wcześniej.", "Na końcu ogień otworzy sama Orbitalna Forteca.",
      "Celuj w rdzeń, gdy płyty osłony się rozsuną.", "Oczyść orbitę, a planeta znów odetchnie."}},
    {"Zielone piekło",
     {"Rój znalazł w dżungli miejsce do rozmnażania.", "Bagna są pełne larw i młodych myśliwców.",
      "Jeśli się wyklują, żadna flota ich nie powstrzyma.", "Spal gniazda, zestrzel wszystko, co startuje.",
      "Wieżyczki na starych bunkrach wciąż strzelają do intruzów.", "Matka Roju zaciekle broni swojego potomstwa.",
      "Im dłużej żyje, tym więcej myśliwców wzywa.", "Skończ to szybko, pilocie."}},
    {"Pola magmy",
     {"Rój wydobywa energię z pól wulkanicznych.", "Jego rafinerie żarzą się w rzekach lawy.",
      "Każda zniszczona rafineria spowalnia jego flotę.", "Chmury popiołu ukrywają ciężkie myśliwce.",
      "Omijaj słupy dymu, jeśli tylko możesz.", "Tytan Magmy strzeże największego krateru.",
      "Jego pancerz topi się tylko pod ciągłym ogniem.", "Uderz mocno. Drugiej szansy nie będzie."}},
    {"Burza skał",
     {"Resztki roju wycofują się w pas asteroid.", "Ukrywają statki między koziołkującymi skałami.",
      "Skały cię nie zranią, ale zasłaniają widok.", "Obce myśliwce atakują tu ze wszystkich stron.",
      "Trzymaj tarczę w gotowości na duże fale.", "Pożeracz Skał pożera asteroidy, by wzmocnić pancerz.",
      "Zatrzymaj go, zanim urośnie zbyt wielki.", "Potem zostanie już tylko ich dom."}},
    {"Serce roju",
     {"Znaleźliśmy go: rodzinny świat roju.", "Wszystkie ich statki bronią Gniazda Obcych.",
      "To najtrudniejsza walka całej kampanii.", "Użyj wszystkiego, co kupiłeś i zdobyłeś.",
      "W sercu gniazda żyje Nadumysł Skarvelinu.", "Dowodzi każdym statkiem roju.",
      "Zniszcz go, a rój się rozpadnie.", "Cały świat na ciebie patrzy, pilocie. Powodzenia."}},
}};

// Writes one file per mission for the chosen language, built as alternating label and value lines.
// The count is 2 for the title, 16 for the briefing and 6 for the campaign values, so 24 lines in
// all. A length check that fails throws before that mission's file is written, but files for
// earlier missions have already been passed to out.
void WriteMissions(datagen::Output& out, bool polish) {
  // Selects the text table and the label language together from the same flag, so a Polish file
  // never carries English labels.
  const auto& texts = polish ? kPolish : kEnglish;
  // Becomes part of the output name, for example "polish" with n = 3 gives Lang\polish_m3.dat.
  const char* lang = polish ? "polish" : "english";
  // Mission numbers run from 1 to kMissionCount inclusive because n appears in the file name.
  // Array access below subtracts one.
  for (int n = 1; n <= datagen::campaign::kMissionCount; ++n) {
    const MissionText& m = texts[static_cast<std::size_t>(n - 1)];
    // Campaign values come from the shared table, not from the language tables, so both languages
    // of a mission carry identical minutes, percentage and map folder.
    const datagen::campaign::Mission& c = datagen::campaign::kMissions[static_cast<std::size_t>(n - 1)];
    // The limit is applied to the decoded sequence rather than to UTF-8 bytes. "Oblężenie orbity"
    // has 16 characters but 17 bytes, and counting bytes would reject Polish titles near the limit
    // too early.
    if (datagen::DecodeUtf8(m.Title).size() > 40) throw std::logic_error(std::string("mission title too long: ") + m.Title);
    // A fresh builder per mission, so each file holds only its own 24 lines.
    datagen::TextFileBuilder f;
    f.Line(polish ? "Tytuł misji" : "Mission title");
    f.Line(m.Title);
    for (int k = 0; k < 8; ++k) {
      const char* line = m.Lines[static_cast<std::size_t>(k)];
      // Same decoded-length rule as the title, with a limit of 150. Checking inside the loop means
      // a long line in the middle aborts this mission after its earlier lines were added to the
      // builder, but nothing for this mission is written.
      if (datagen::DecodeUtf8(line).size() > 150) throw std::logic_error(std::string("briefing line too long: ") + line);
      f.Line((polish ? "Odprawa, linia " : "Briefing line ") + std::to_string(k + 1));
      f.Line(line);
    }
    // The three campaign values follow the briefing in a fixed order: wave minutes, required
    // percentage, map folder. Each still has its own label line before it, keeping the alternating
    // label and value pattern.
    f.Line(polish ? "Czas fal (minuty)" : "Wave time (minutes)");
    f.Line(c.WaveMinutes);
    f.Line(polish ? "Wymagane zestrzelenia (procent)" : "Required kills (percent)");
    f.Line(c.RequiredPercent);
    f.Line(polish ? "Folder mapy" : "Map folder");
    f.Line(c.MapFolder);
    // The path uses a backslash separator and a capital L. With n = 1 and English this gives
    // Lang\english_m1.dat.
    out.Write(std::string("Lang\\") + lang + "_m" + std::to_string(n) + ".dat", f.Bytes());
  }
}

}  // namespace

// Runs English first, then Polish. A length error in the Polish pass leaves the English mission
// files already written.
DATAGEN_GENERATOR(MissionTexts) {
  WriteMissions(out, false);
  WriteMissions(out, true);
}
