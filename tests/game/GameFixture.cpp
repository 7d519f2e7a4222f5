/*
 * Writes a small generated data set into a folder: a configuration record, zero-filled records at
 * the two `i_spec` picture paths, an English language file, an MPEG-1 video, DDS and BMP pictures,
 * WAV sounds and WMA music, then calls WriteMenuSceneFiles. BuildDataSet drives all of it,
 * building pictures with WriteDds and WriteBmp, media with the MediaFixtures writers and the
 * configuration bytes with DefaultConfig. A static set of folder names makes a repeat call for the
 * same folder do nothing. LogLines reads `debugfile.txt` back from a folder.
 */
#include "GameFixture.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "MediaFixtures.h"

namespace gamefixture {

namespace fs = std::filesystem;

namespace {

// Stores `v` little-endian, low byte first: 0x100F becomes 0x0F, 0x10, 0x00, 0x00. Nothing checks
// bounds, so `at + 3` must lie inside `b`.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Parent folders are created first, so a path into a new subfolder still opens.
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream state after the write covers both a failed open and a short write.
  if (!f) throw std::runtime_error("cannot write fixture " + path);
}

void WriteText(const std::string& path, const std::string& text) {
  WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Menu and HUD pictures (all but the logo and title pictures), in lower case.
const char* const kDdsPictures[] = {
    "arrow_right", "arrow_left", "credits", "const", "s1", "s3", "s4", "s5", "loa1", "loa2", "loa3", "exit",
    "set_tlo", "set_1", "set_2", "set_3", "puchar", "panel_512x512", "panel_512x256", "panel_512x128",
    "panel_512x64", "panel_128x128", "panel_128x256", "panel_128x64", "panel_256x128", "panel_256x512",
    "panel_256x64", "time_bkg", "time_button", "time_border", "time_fill", "radar_tlo", "s_gun_gauss",
    "s_gun_laser", "s_gun_plasma", "s_gun_machinegun", "skar", "i_pusty", "i_tlo10", "i_spec1", "i_spec2",
    "i_spec3", "i_spec4", "i_spec5", "velmuksmall", "panel1", "tentacles", "loading", "skarvlogo", "ship0",
    "ship1", "ship2", "ship3", "ship4", "ship5"};
const char* const kBmpPictures[] = {"help_keyb", "help_mouse", "end", "trans", "i_tlo", "i_tlo1", "i_tlo2",
                                    "i_tlo20"};
const char* const kWavSounds[] = {"laser", "velmuk", "powerup", "exp0", "exp1", "exp2", "exp3", "exit",
                                  "endmis", "alarm", "exphit", "hit", "hit2", "hit3", "hit4", "click1",
                                  "flash", "click3", "click2", "rocket1", "rocket2", "inv_bgn", "inv_end",
                                  "enemyshoot", "playerhit", "cannon"};
const char* const kWmaMusic[] = {"menutheme", "creditstheme", "missionend", "battletheme"};

}  // namespace

// A 128-byte header (four magic bytes, then a 124-byte header) followed by uncompressed 32-bit
// pixels stored as B, G, R, A.
void WriteDds(const std::string& path, int w, int h, Rgba left, Rgba right) {
  std::vector<std::uint8_t> b(128 + static_cast<std::size_t>(w * h * 4), 0);
  b[0] = 'D', b[1] = 'D', b[2] = 'S', b[3] = ' ';
  Put32(b, 4, 124);
  Put32(b, 8, 0x100F);  // caps, height, width, pitch, pixel format
  Put32(b, 12, static_cast<std::uint32_t>(h));
  Put32(b, 16, static_cast<std::uint32_t>(w));
  Put32(b, 20, static_cast<std::uint32_t>(w * 4));
  Put32(b, 76, 32);
  Put32(b, 80, 0x41);  // RGB with alpha
  Put32(b, 88, 32);
  Put32(b, 92, 0x00FF0000);
  Put32(b, 96, 0x0000FF00);
  Put32(b, 100, 0x000000FF);
  Put32(b, 104, 0xFF000000);
  Put32(b, 108, 0x1000);
  std::size_t p = 128;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Columns below `w / 2` take `left`: with w=8, columns 0–3 are left and 4–7 right; with w=1
      // every column is right.
      const Rgba c = x < w / 2 ? left : right;
      b[p++] = c.b, b[p++] = c.g, b[p++] = c.r, b[p++] = c.a;
    }
  WriteFile(path, b);
}

void WriteBmp(const std::string& path, int w, int h, Rgba colour) {
  // Rounds each row up to a multiple of four bytes: w=4 gives 12, w=5 gives 15, rounded to 16.
  const int row = (w * 3 + 3) & ~3;
  // 54 bytes are the 14-byte file header plus the 40-byte info header; pad bytes at row ends stay
  // zero.
  std::vector<std::uint8_t> b(54 + static_cast<std::size_t>(row * h), 0);
  b[0] = 'B', b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(w));
  // A positive height means rows run bottom-up, which does not matter here because every pixel has
  // the same colour.
  Put32(b, 22, static_cast<std::uint32_t>(h));
  b[26] = 1;
  b[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::size_t p = 54 + static_cast<std::size_t>(y * row + x * 3);
      b[p] = colour.b, b[p + 1] = colour.g, b[p + 2] = colour.r;
    }
  WriteFile(path, b);
}

TGameConfig DefaultConfig() {
  TGameConfig c;
  c.SetLanguage("english");
  c.DisplayFlag() = 1;
  c.AntialiasLevel() = 0;
  c.FilterLevel() = 1;
  c.ShadowsOn() = 0;
  c.LightingOption() = 1;
  c.DetailLevel() = 0;
  c.SetWidth(1024);
  c.SetHeight(768);
  c.SetColourDepth(32);
  c.SetDisplayValue(0);
  return c;
}

void BuildDataSet(const std::string& folder) {
  // Lasts for the whole process, so a folder whose files are later deleted is not rebuilt by a
  // second call.
  static std::set<std::string> built;
  if (built.count(folder)) return;

  const TGameConfig config = DefaultConfig();
  WriteFile(folder + "config.dat", std::vector<std::uint8_t>(config.Bytes.begin(), config.Bytes.end()));
  // The two records are all zero bytes: 528 for `i_spec6` and 716 for `i_spec7`.
  WriteFile(folder + "graphics/i_spec6.dds", std::vector<std::uint8_t>(528, 0));
  WriteFile(folder + "graphics/i_spec7.dds", std::vector<std::uint8_t>(716, 0));

  std::ostringstream lang;
  lang << "SKARVELIN english texts\r\n";
  // Writes 120 entries as a bracketed number line and a text line, ending lines with CR LF; entry
  // 56 is "Loading" and entry k otherwise reads "Text k".
  for (int k = 1; k <= 120; ++k) lang << "[" << k << "]\r\n" << (k == 56 ? std::string("Loading") : "Text " + std::to_string(k)) << "\r\n";
  WriteText(folder + "lang/english.dat", lang.str());

  fs::create_directories(folder + "video");
  fixtures::WriteMpeg1(folder + "video/intro.mpg", 6, 64, 48, 25);

  WriteDds(folder + "graphics/velmuk.dds", 8, 8, kLogoLeft, kLogoRight);
  WriteDds(folder + "graphics/play.dds", 8, 8, kTitle, kTitle);
  for (const char* name : kDdsPictures)
    WriteDds(folder + "graphics/" + name + ".dds", 4, 4, {200, 200, 200, 255}, {100, 100, 100, 255});
  for (int k = 1; k <= 19; ++k)
    WriteDds(folder + "graphics/i" + std::to_string(k) + ".dds", 4, 4, {90, 90, 200, 255}, {90, 90, 200, 255});
  for (const char* name : kBmpPictures) WriteBmp(folder + "graphics/" + name + ".bmp", 4, 4, {120, 60, 30, 255});

  fs::create_directories(folder + "sound");
  fs::create_directories(folder + "music");
  for (const char* name : kWavSounds) fixtures::WriteWav(folder + "sound/" + name + ".wav", 1.5);
  fixtures::WriteWma(folder + "sound/load.wma", 0.5);
  for (const char* name : kWmaMusic) fixtures::WriteWma(folder + "music/" + name + ".wma", 0.5);

  WriteMenuSceneFiles(folder);
  // The folder is marked only after every write succeeds, so a throw partway leaves it unmarked
  // and the next call rebuilds it.
  built.insert(folder);
}

std::vector<std::string> LogLines(const std::string& folder) {
  std::vector<std::string> lines;
  // If the log file is missing, the stream fails at once and an empty list is returned.
  std::ifstream f(folder + "debugfile.txt");
  std::string line;
  while (std::getline(f, line)) {
    // Drops a trailing carriage return, since getline splits only on line feeds.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace gamefixture
