#include "uMenuTextures.h"

#include <array>
#include <cstdint>
#include <string>

#include "Paths.h"
#include "uMain.h"
#include "uProfiles.h"

namespace {

constexpr std::uint32_t kKeyDefault = 0xFFFAFFAC;
constexpr std::uint32_t kKeyBlack = 0xFF000000;
constexpr std::uint32_t kKeyRed = 0xFFFF0000;
constexpr std::uint32_t kKeyNone = 0;

// Where a file is opened: the program folder + path, or the path alone (the current directory).
enum class TBase { Folder, Current };

struct TMenuTexture {
  const char* key;
  const char* file;
  std::uint32_t colourKey;
  TBase base;
};

void Load(const std::string& key, const std::string& file, std::uint32_t colourKey, TBase base) {
  const std::string path = base == TBase::Folder ? rt::ProgramPath(file) : rt::CurrentPath(file);
  mf->TextureFactory->LoadTexture(path, key, -1, -1, colourKey, -1);
}

void LoadAll(const auto& table) {
  for (const TMenuTexture& t : table) Load(t.key, t.file, t.colourKey, t.base);
}

// Up to the mission picture. "s2" is made from the same file as "s3".
constexpr std::array<TMenuTexture, 11> kBeforeMission{{
    {"ar_right", "graphics\\arrow_right.dds", kKeyDefault, TBase::Folder},
    {"ar_left", "graphics\\arrow_left.dds", kKeyDefault, TBase::Folder},
    {"credits", "graphics\\credits.dds", kKeyDefault, TBase::Folder},
    {"const", "graphics\\const.dds", kKeyDefault, TBase::Folder},
    {"velmuk", "graphics\\velmuk.dds", kKeyNone, TBase::Folder},
    {"play", "graphics\\play.dds", kKeyDefault, TBase::Folder},
    {"s1", "graphics\\s1.dds", kKeyDefault, TBase::Folder},
    {"s2", "graphics\\s3.dds", kKeyDefault, TBase::Folder},
    {"s3", "graphics\\s3.dds", kKeyDefault, TBase::Folder},
    {"s4", "graphics\\s4.dds", kKeyDefault, TBase::Folder},
    {"s5", "graphics\\s5.dds", kKeyDefault, TBase::Folder},
}};

// From the exit picture to the last picture before the icons.
constexpr std::array<TMenuTexture, 36> kAfterMission{{
    {"exit", "graphics\\exit.dds", kKeyDefault, TBase::Folder},
    {"set_tlo", "graphics\\set_tlo.dds", kKeyDefault, TBase::Folder},
    {"set_1", "graphics\\set_1.dds", kKeyDefault, TBase::Folder},
    {"set_2", "graphics\\set_2.dds", kKeyDefault, TBase::Folder},
    {"set_3", "graphics\\set_3.dds", kKeyDefault, TBase::Folder},
    {"puchar", "graphics\\puchar.dds", kKeyDefault, TBase::Folder},
    {"h_keyb", "graphics\\help_keyb.bmp", kKeyRed, TBase::Folder},
    {"h_mouse", "graphics\\help_mouse.bmp", kKeyRed, TBase::Folder},
    {"endtlo", "graphics\\end.bmp", kKeyNone, TBase::Folder},
    {"p512x512", "graphics\\panel_512x512.dds", kKeyDefault, TBase::Folder},
    {"p512x256", "graphics\\panel_512x256.dds", kKeyDefault, TBase::Folder},
    {"p512x128", "graphics\\panel_512x128.dds", kKeyDefault, TBase::Folder},
    {"p512x64", "graphics\\panel_512x64.dds", kKeyDefault, TBase::Folder},
    {"p128x128", "graphics\\panel_128x128.dds", kKeyDefault, TBase::Folder},
    {"p128x256", "graphics\\panel_128x256.dds", kKeyDefault, TBase::Folder},
    {"p128x64", "graphics\\panel_128x64.dds", kKeyDefault, TBase::Folder},
    {"p256x128", "graphics\\panel_256x128.dds", kKeyDefault, TBase::Folder},
    {"p256x512", "graphics\\panel_256x512.dds", kKeyDefault, TBase::Folder},
    {"p256x64", "graphics\\panel_256x64.dds", kKeyDefault, TBase::Folder},
    {"time_bkg", "graphics\\time_bkg.dds", kKeyDefault, TBase::Folder},
    {"time_button", "graphics\\time_button.dds", kKeyDefault, TBase::Folder},
    {"time_border", "graphics\\time_border.dds", kKeyDefault, TBase::Folder},
    {"time_fill", "graphics\\time_fill.dds", kKeyDefault, TBase::Folder},
    {"trans", "graphics\\trans.bmp", kKeyBlack, TBase::Folder},
    {"radar_tlo", "graphics\\radar_tlo.dds", kKeyDefault, TBase::Folder},
    {"gun_gauss", "graphics\\s_gun_gauss.dds", kKeyDefault, TBase::Folder},
    {"gun_laser", "graphics\\s_gun_laser.dds", kKeyDefault, TBase::Folder},
    {"gun_plasma", "graphics\\s_gun_plasma.dds", kKeyDefault, TBase::Folder},
    {"gun_machinegun", "graphics\\s_gun_machinegun.dds", kKeyDefault, TBase::Folder},
    {"skar", "graphics\\skar.dds", kKeyDefault, TBase::Current},
    {"i_tlo", "graphics\\i_tlo.bmp", kKeyBlack, TBase::Current},
    {"i_pusty", "graphics\\i_pusty.dds", kKeyDefault, TBase::Current},
    {"i_tlo1", "graphics\\i_tlo1.bmp", kKeyBlack, TBase::Current},
    {"i_tlo2", "graphics\\i_tlo2.bmp", kKeyBlack, TBase::Current},
    {"i_tlo10", "graphics\\i_tlo10.dds", kKeyDefault, TBase::Current},
    {"i_tlo20", "graphics\\i_tlo20.bmp", kKeyBlack, TBase::Current},
}};

constexpr int kIcons = 19;
constexpr int kSpecialIcons = 5;

// After the icons. "kursor" is the same picture as "ar_right".
constexpr std::array<TMenuTexture, 4> kLast{{
    {"kursor", "graphics\\arrow_right.dds", kKeyDefault, TBase::Folder},
    {"vs", "graphics\\velmuksmall.dds", kKeyDefault, TBase::Folder},
    {"okno1", "graphics\\panel1.dds", kKeyDefault, TBase::Folder},
    {"pgun1", "graphics\\tentacles.dds", kKeyDefault, TBase::Folder},
}};

}  // namespace

void LoadMenuTextures() {
  LoadAll(kBeforeMission);
  Load("loa1", "graphics\\loa" + std::to_string(MissionIndex + 1) + ".dds", kKeyDefault, TBase::Folder);
  LoadAll(kAfterMission);
  for (int k = 1; k <= kIcons; ++k)
    Load("i" + std::to_string(k), "graphics\\i" + std::to_string(k) + ".dds", kKeyDefault, TBase::Current);
  for (int k = 1; k <= kSpecialIcons; ++k)
    Load("i_spec" + std::to_string(k), "graphics\\i_spec" + std::to_string(k) + ".dds", kKeyDefault,
         TBase::Current);
  LoadAll(kLast);
}
