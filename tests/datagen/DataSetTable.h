#pragma once
// The records, texts and 2D pictures of the data set, each under the path its reader names
// (backslashes and case as the programs write them; the data set itself uses lower-case
// folders and the programs match case-insensitively). A test that loads every file with the
// engine's own readers can walk this table.
//
//   Kind        what the file is, which reader takes it
//   ColourKey   pictures: the colour key of every load of the picture (0 = none); a picture
//               loaded with two keys lists the second in ColourKey2
//   Keyed       pictures: whether the picture has pixels meant to be transparent (exactly the
//               key colour); false for pictures that must show no key colour at all
//   Width/Height/Size  0 when not fixed
#include <cstdint>
#include <string>
#include <vector>

#include "Campaign.h"

namespace datagen_table {

enum class Kind { Record, Text, Picture };

struct DataFile {
  std::string Path;
  Kind FileKind;
  std::uint32_t ColourKey = 0;
  std::uint32_t ColourKey2 = 0;
  bool Keyed = false;
  int Width = 0, Height = 0;
  std::size_t Size = 0;
};

constexpr std::uint32_t kYellow = 0xFFFAFFACu, kRed = 0xFFFF0000u, kBlack = 0xFF000000u;

inline std::vector<DataFile> TextAndPictureFiles() {
  std::vector<DataFile> t;
  auto rec = [&](const std::string& p, std::size_t size) { t.push_back({p, Kind::Record, 0, 0, false, 0, 0, size}); };
  auto txt = [&](const std::string& p) { t.push_back({p, Kind::Text}); };
  auto pic = [&](const std::string& p, std::uint32_t key, bool keyed, int w = 0, int h = 0, std::uint32_t key2 = 0) {
    t.push_back({p, Kind::Picture, key, key2, keyed, w, h, 0});
  };
  const int missions = datagen::campaign::kMissionCount;

  rec("config.dat", 48);
  rec("Graphics\\i_spec7.dds", 716);
  rec("Graphics\\i_spec6.dds", 528);
  txt("web.cfg");

  for (std::string lang : {"english", "polish"}) {
    txt("Lang\\" + lang + ".dat");
    for (int n = 1; n <= missions; ++n) txt("Lang\\" + lang + "_m" + std::to_string(n) + ".dat");
    txt("lang\\" + lang + "_shop.dat");
    for (int n = 1; n <= 22; ++n) txt("Lang\\" + lang + "_h" + std::to_string(n) + ".dat");
    pic("graphics\\cr_" + lang + ".bmp", kBlack, true, 512, 4096);
  }

  // Engine set-up and ship logos (loaded with the yellow key there, the red key on the pilot screen).
  pic("graphics\\loading.dds", 0, false, 256, 64);
  pic("graphics\\skarvlogo.dds", kYellow, true);
  for (int n = 0; n <= 5; ++n) pic("graphics\\ship" + std::to_string(n) + ".dds", kYellow, false, 256, 256, kRed);

  // Menu and HUD textures.
  pic("graphics\\arrow_right.dds", kYellow, true);
  pic("graphics\\arrow_left.dds", kYellow, true);
  pic("graphics\\credits.dds", kYellow, true);
  pic("graphics\\const.dds", kYellow, true);
  pic("graphics\\velmuk.dds", 0, false);
  pic("graphics\\play.dds", kYellow, false);
  for (int s : {1, 2, 3, 4, 5}) pic("graphics\\s" + std::to_string(s) + ".dds", kYellow, true);
  for (int n = 1; n <= missions; ++n) pic("graphics\\loa" + std::to_string(n) + ".dds", kYellow, false, 512, 256, kRed);
  pic("graphics\\exit.dds", kYellow, true);
  pic("graphics\\set_tlo.dds", kYellow, true);  // its left part is clear: the page titles stand there
  for (std::string s : {"set_1", "set_2", "set_3", "puchar"}) pic("graphics\\" + s + ".dds", kYellow, true);
  pic("graphics\\help_keyb.bmp", kRed, true);
  pic("graphics\\help_mouse.bmp", kRed, true);
  pic("graphics\\end.bmp", 0, false);
  for (std::string s : {"512x512", "512x256", "512x128", "512x64", "128x128", "128x256", "128x64", "256x128", "256x512", "256x64"})
    pic("graphics\\panel_" + s + ".dds", kYellow, true, std::stoi(s.substr(0, 3)), std::stoi(s.substr(s.find('x') + 1)));
  for (std::string s : {"time_bkg", "time_button", "time_border", "time_fill"}) pic("graphics\\" + s + ".dds", kYellow, true);
  pic("graphics\\trans.bmp", kBlack, true);
  pic("graphics\\radar_tlo.dds", kYellow, true, 256, 256);
  for (std::string g : {"gauss", "laser", "plasma", "machinegun"}) pic("graphics\\s_gun_" + g + ".dds", kYellow, true);
  pic("graphics\\skar.dds", kYellow, true);
  pic("graphics\\i_tlo.bmp", kBlack, true);
  pic("graphics\\i_pusty.dds", kYellow, true);
  pic("graphics\\i_tlo1.bmp", kBlack, true);
  pic("graphics\\i_tlo2.bmp", kBlack, true);
  pic("graphics\\i_tlo10.dds", kYellow, true);
  pic("graphics\\i_tlo20.bmp", kBlack, true);
  for (int k = 1; k <= 19; ++k) pic("graphics\\i" + std::to_string(k) + ".dds", kYellow, true);
  for (int k = 1; k <= 5; ++k) pic("graphics\\i_spec" + std::to_string(k) + ".dds", kYellow, true);
  pic("graphics\\velmuksmall.dds", kYellow, true);
  pic("graphics\\panel1.dds", kYellow, true);
  pic("graphics\\tentacles.dds", kYellow, true);

  // HUD pictures loaded at mission start.
  pic("graphics\\lasertlo.bmp", 0, false);
  pic("graphics\\laser.bmp", 0, false);
  for (std::string s : {"pas_life", "pas_armo", "pas_tlo", "ico_life", "ico_shield"}) pic("graphics\\" + s + ".dds", kYellow, true);

  // Menu scene, shop, help and launcher.
  pic("graphics\\selection_panel.dds", kYellow, true);
  pic("graphics\\t1280.bmp", kRed, true);
  for (int k = 1; k <= 4; ++k) pic("graphics\\Anim01\\" + std::to_string(k) + ".dds", kYellow, true);
  for (int n = 1; n <= 22; ++n) pic("Graphics\\Help\\" + std::to_string(n) + ".bmp", 0, false);
  pic("launcher.bmp", 0, false, 292, 480);
  return t;
}

}  // namespace datagen_table
