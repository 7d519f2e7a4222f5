// graphics\cr_<language>.bmp: the credits strip, 512 x 4096, scrolled up the screen at its
// natural size. Black is transparent (the menu scene shows through); the texts stand in
// light colours with dark outlines that are never pure black.
#include <string>
#include <vector>

#include "Output.h"
#include "Registry.h"
#include "pictures/Art.h"

using namespace datagen;
using namespace datagen::art;

namespace {

struct Section {
  const char* HeadingEn;
  const char* HeadingPl;
  std::vector<const char*> Lines;  // the same in both languages (names)
  std::vector<const char*> LinesPl;  // when empty, Lines serve both
};

// Lays the strip out top to bottom with one running y: each heading, line and ship moves y down by
// its height plus a gap, so adding text pushes everything below it further down the strip.
void Strip(Output& out, bool polish) {
  const int w = 512, h = 4096;
  Image img(w, h, kTransparent);
  const Argb outline = Rgb(24, 8, 8);
  float y = 120;
  Emblem(img, 256, y + 130, 260, true);
  y += 300;
  DrawTextOutlined(img, BodyFont(26), polish ? "gra studia VELMUK" : "a VELMUK game", 256, y, Rgb(220, 220, 235), outline,
                   Align::Centre);
  y += 160;
  const std::vector<Section> sections = {
      {"GAME DESIGN AND CODE", "PROJEKT I PROGRAM", {"The SKARVELIN developers"}, {"Twórcy gry SKARVELIN"}},
      {"PICTURES, MODELS AND MAPS", "GRAFIKA, MODELE I MAPY", {"drawn by code: datagen"}, {"narysowane kodem: datagen"}},
      {"MUSIC AND SOUND", "MUZYKA I DŹWIĘK", {"synthesised by datagen"}, {"zsyntetyzowane przez datagen"}},
      {"BUILT WITH", "ZBUDOWANE Z UŻYCIEM", {"SDL2 and SDL2_mixer", "OpenGL through libepoxy", "FFmpeg", "FreeType and fontconfig",
                                             "tinygltf", "stb", "GLM", "GoogleTest"}, {}},
      {"FONTS", "CZCIONKI", {"Liberation", "DejaVu"}, {}},
      {"TESTING", "TESTY", {"every pilot of the Velmuk wing"}, {"wszyscy piloci skrzydła Velmuk"}},
      {"SPECIAL THANKS", "SPECJALNE PODZIĘKOWANIA", {"to you, for flying against the swarm"}, {"dla ciebie, za walkę z rojem"}},
  };
  int shipType = 1;
  for (const Section& s : sections) {
    // A width of 480 keeps each heading at least 16 pixels from both edges of the 512-pixel strip;
    // the fitted font also sets the step below, so y follows the size actually drawn.
    Font head = FitText(TitleFont(34), polish ? s.HeadingPl : s.HeadingEn, 480);
    DrawTextOutlined(img, head, polish ? s.HeadingPl : s.HeadingEn, 256, y, Rgb(255, 120, 90), outline, Align::Centre);
    y += static_cast<float>(LineHeight(head)) + 16;
    // A section with no Polish lines, such as the library list, shows Lines in both strips.
    const auto& lines = (polish && !s.LinesPl.empty()) ? s.LinesPl : s.Lines;
    for (const char* line : lines) {
      Font body = FitText(BodyFont(28), line, 480);
      DrawTextOutlined(img, body, line, 256, y, Rgb(235, 235, 245), outline, Align::Centre);
      y += static_cast<float>(LineHeight(body)) + 6;
    }
    // The ship's centre sits 90 pixels below the last line, and the next heading starts 160 below
    // that centre.
    y += 90;
    DrawShipTop(img, shipType, 256, y, 90, 0);
    // Cycles through types 1..5, since 5 % 5 + 1 gives 1; the seven sections show ships 1, 2, 3,
    // 4, 5, 1, 2.
    shipType = shipType % 5 + 1;
    y += 160;
  }
  Font end = TitleFont(40);
  DrawTextOutlined(img, end, polish ? "DZIĘKUJEMY ZA GRĘ!" : "THANK YOU FOR PLAYING!", 256, y + 40, Rgb(255, 230, 160), outline,
                   Align::Centre);
  // Checked after the closing line is drawn at y + 40 and before writing, so an overflowing layout
  // stops without producing a file.
  if (y + 200 > static_cast<float>(h)) throw std::logic_error("credits do not fit the strip");
  img.ApplyColourKey(kKeyBlack);
  out.WriteBmp(polish ? "graphics\\cr_polish.bmp" : "graphics\\cr_english.bmp", img);
}

}  // namespace

// Builds both language strips, English first, each written to its own file.
DATAGEN_GENERATOR(CreditsStrips) {
  Strip(out, false);
  Strip(out, true);
}
