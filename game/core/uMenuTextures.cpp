/*
 * Loads the menu and HUD textures into the engine's texture factory under fixed keys, in one fixed
 * order. The order is the table kBeforeMission, the current mission's picture, kAfterMission, the
 * numbered icons and special icons, and kLast. Every entry goes through Load, which turns its file
 * into a path below the program folder or the current directory and passes its colour key. The
 * count is 11 + 1 + 36 + 19 + 5 + 4 = 76.
 */
#include "uMenuTextures.h"

#include <array>
#include <cstdint>
#include <string>

#include "Paths.h"
#include "uColourKeys.h"
#include "uMain.h"
#include "uProfiles.h"

namespace {

// Where a file is opened: the program folder + path, or the path alone (the current directory).
enum class TBase { Folder, Current };

// One table row: the texture's key, its file relative to the base, the colour key passed to the
// factory, and the base.
struct TMenuTexture {
  const char* key;
  const char* file;
  std::uint32_t colourKey;
  TBase base;
};

// The three -1 arguments are the same in every load. If LoadTexture throws, loading stops at that
// entry and the textures loaded before it keep their keys.
void Load(const std::string& key, const std::string& file, std::uint32_t colourKey, TBase base) {
  // With TBase::Current the file is found relative to the process's current directory at the time
  // of the call, not the program's folder.
  const std::string path = base == TBase::Folder ? rt::ProgramPath(file) : rt::CurrentPath(file);
  mf->TextureFactory->LoadTexture(path, key, -1, -1, colourKey, -1);
}

// Takes any range of TMenuTexture rows and loads them in the range's order.
void LoadAll(const auto& table) {
  for (const TMenuTexture& t : table) Load(t.key, t.file, t.colourKey, t.base);
}

// Up to the mission picture. "s2" is made from the same file as "s3".
constexpr std::array<TMenuTexture, 11> kBeforeMission{{
    {"ar_right", "graphics\\arrow_right.dds", ColourKeyDefault, TBase::Folder},
    {"ar_left", "graphics\\arrow_left.dds", ColourKeyDefault, TBase::Folder},
    {"credits", "graphics\\credits.dds", ColourKeyDefault, TBase::Folder},
    {"const", "graphics\\const.dds", ColourKeyDefault, TBase::Folder},
    {"velmuk", "graphics\\velmuk.dds", ColourKeyNone, TBase::Folder},
    {"play", "graphics\\play.dds", ColourKeyDefault, TBase::Folder},
    {"s1", "graphics\\s1.dds", ColourKeyDefault, TBase::Folder},
    {"s2", "graphics\\s3.dds", ColourKeyDefault, TBase::Folder},
    {"s3", "graphics\\s3.dds", ColourKeyDefault, TBase::Folder},
    {"s4", "graphics\\s4.dds", ColourKeyDefault, TBase::Folder},
    {"s5", "graphics\\s5.dds", ColourKeyDefault, TBase::Folder},
}};

// From the exit picture to the last picture before the icons.
constexpr std::array<TMenuTexture, 36> kAfterMission{{
    {"exit", "graphics\\exit.dds", ColourKeyDefault, TBase::Folder},
    {"set_tlo", "graphics\\set_tlo.dds", ColourKeyDefault, TBase::Folder},
    {"set_1", "graphics\\set_1.dds", ColourKeyDefault, TBase::Folder},
    {"set_2", "graphics\\set_2.dds", ColourKeyDefault, TBase::Folder},
    {"set_3", "graphics\\set_3.dds", ColourKeyDefault, TBase::Folder},
    {"puchar", "graphics\\puchar.dds", ColourKeyDefault, TBase::Folder},
    {"h_keyb", "graphics\\help_keyb.bmp", ColourKeyRed, TBase::Folder},
    {"h_mouse", "graphics\\help_mouse.bmp", ColourKeyRed, TBase::Folder},
    {"endtlo", "graphics\\end.bmp", ColourKeyNone, TBase::Folder},
    {"p512x512", "graphics\\panel_512x512.dds", ColourKeyDefault, TBase::Folder},
    {"p512x256", "graphics\\panel_512x256.dds", ColourKeyDefault, TBase::Folder},
    {"p512x128", "graphics\\panel_512x128.dds", ColourKeyDefault, TBase::Folder},
    {"p512x64", "graphics\\panel_512x64.dds", ColourKeyDefault, TBase::Folder},
    {"p128x128", "graphics\\panel_128x128.dds", ColourKeyDefault, TBase::Folder},
    {"p128x256", "graphics\\panel_128x256.dds", ColourKeyDefault, TBase::Folder},
    {"p128x64", "graphics\\panel_128x64.dds", ColourKeyDefault, TBase::Folder},
    {"p256x128", "graphics\\panel_256x128.dds", ColourKeyDefault, TBase::Folder},
    {"p256x512", "graphics\\panel_256x512.dds", ColourKeyDefault, TBase::Folder},
    {"p256x64", "graphics\\panel_256x64.dds", ColourKeyDefault, TBase::Folder},
    {"time_bkg", "graphics\\time_bkg.dds", ColourKeyDefault, TBase::Folder},
    {"time_button", "graphics\\time_button.dds", ColourKeyDefault, TBase::Folder},
    {"time_border", "graphics\\time_border.dds", ColourKeyDefault, TBase::Folder},
    {"time_fill", "graphics\\time_fill.dds", ColourKeyDefault, TBase::Folder},
    {"trans", "graphics\\trans.bmp", ColourKeyBlack, TBase::Folder},
    {"radar_tlo", "graphics\\radar_tlo.dds", ColourKeyDefault, TBase::Folder},
    {"gun_gauss", "graphics\\s_gun_gauss.dds", ColourKeyDefault, TBase::Folder},
    {"gun_laser", "graphics\\s_gun_laser.dds", ColourKeyDefault, TBase::Folder},
    {"gun_plasma", "graphics\\s_gun_plasma.dds", ColourKeyDefault, TBase::Folder},
    {"gun_machinegun", "graphics\\s_gun_machinegun.dds", ColourKeyDefault, TBase::Folder},
    {"skar", "graphics\\skar.dds", ColourKeyDefault, TBase::Current},
    {"i_tlo", "graphics\\i_tlo.bmp", ColourKeyBlack, TBase::Current},
    {"i_pusty", "graphics\\i_pusty.dds", ColourKeyDefault, TBase::Current},
    {"i_tlo1", "graphics\\i_tlo1.bmp", ColourKeyBlack, TBase::Current},
    {"i_tlo2", "graphics\\i_tlo2.bmp", ColourKeyBlack, TBase::Current},
    {"i_tlo10", "graphics\\i_tlo10.dds", ColourKeyDefault, TBase::Current},
    {"i_tlo20", "graphics\\i_tlo20.bmp", ColourKeyBlack, TBase::Current},
}};

// Icons "i1" .. "i19" and "i_spec1" .. "i_spec5" are both counted from 1 and read relative to the
// current directory.
constexpr int kIcons = 19;
constexpr int kSpecialIcons = 5;

// After the icons. "kursor" is the same picture as "ar_right".
constexpr std::array<TMenuTexture, 4> kLast{{
    {"kursor", "graphics\\arrow_right.dds", ColourKeyDefault, TBase::Folder},
    {"vs", "graphics\\velmuksmall.dds", ColourKeyDefault, TBase::Folder},
    {"okno1", "graphics\\panel1.dds", ColourKeyDefault, TBase::Folder},
    {"pgun1", "graphics\\tentacles.dds", ColourKeyDefault, TBase::Folder},
}};

}  // namespace

void LoadMenuTextures() {
  LoadAll(kBeforeMission);
  // The key stays "loa1" for every mission while the file follows MissionIndex + 1: with
  // MissionIndex 2, graphics\loa3.dds is loaded as "loa1".
  Load("loa1", "graphics\\loa" + std::to_string(MissionIndex + 1) + ".dds", ColourKeyDefault, TBase::Folder);
  LoadAll(kAfterMission);
  // The bounds are inclusive: k = 7 gives the key "i7" from "graphics\i7.dds", 19 textures in all.
  for (int k = 1; k <= kIcons; ++k)
    Load("i" + std::to_string(k), "graphics\\i" + std::to_string(k) + ".dds", ColourKeyDefault, TBase::Current);
  for (int k = 1; k <= kSpecialIcons; ++k)
    Load("i_spec" + std::to_string(k), "graphics\\i_spec" + std::to_string(k) + ".dds", ColourKeyDefault,
         TBase::Current);
  // Loaded last; "kursor" is the key the screens' engine cursor uses.
  LoadAll(kLast);
}
