// The launcher's background: 292 x 480, 24 bits a pixel, "launcher.bmp" in the program
// folder. The launcher paints its three white link captions over the lower right
// (x 173..292, y 328..402) and keeps an invisible close spot in the top-right corner
// (x 274..288, y 3..15), so those places stay dark and plain.
#include "Art.h"
#include "Output.h"
#include "Registry.h"

namespace datagen {

DATAGEN_GENERATOR(LauncherPicture) {
  constexpr int kWidth = 292, kHeight = 480;
  Image img(kWidth, kHeight, Rgb(0, 0, 0));
  img.GradientRect(0, 0, kWidth, kHeight, Rgb(6, 8, 22), Rgb(18, 10, 30));
  Rng rng(0x1A0C4E5);
  art::Starfield(img, rng, 260, 0, 0, kWidth, kHeight);

  // A planet low on the left with its lit rim.
  img.RadialGradient(0, 250, 200, 230, 40, 420, 170, Rgb(70, 110, 170), Rgb(10, 14, 30, 0));
  img.FillCircle(40, 420, 150, Rgb(22, 34, 64));
  img.DrawCircle(40, 420, 150, 3, Rgb(120, 170, 230, 200));

  // The emblem and the title at the top.
  art::Emblem(img, kWidth / 2.0f, 120, 150, false);
  Font title = art::TitleFont(34);
  DrawTextOutlined(img, title, "SKARVELIN", kWidth / 2.0f, 208, art::kWhite, Rgb(0, 0, 0), Align::Centre);

  // A fighter climbing across the middle.
  art::DrawShipTop(img, 1, 95, 300, 70, 25.0f);

  // The dark strip behind the link captions, with a thin accent line on its left edge.
  img.FillRoundRect(164, 318, 140, 94, 8, Rgb(0, 0, 0, 170));
  img.FillRect(164, 326, 2, 78, art::kAccent);

  img.Flatten(Rgb(0, 0, 0));
  out.WriteBmp("launcher.bmp", img);
}

}  // namespace datagen
