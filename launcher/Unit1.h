#pragma once
// The launcher's window: the background picture, three text links and the hot spot in the
// top-right corner; the menu theme plays once when the window is created.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Form.h"
#include "MediaPlayer.h"

class LabelFont;

// A caption painted over the picture and the area that reacts to clicks: the size of its
// text, or fixed for the hot spot.
struct TLabel {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  std::u32string Caption;
  bool Drawn = true;  // false for the invisible hot spot
  bool Contains(int x, int y) const { return x >= Left && x < Left + Width && y >= Top && y < Top + Height; }
};

class TForm1 : public app::TForm {
public:
  static constexpr int kClientWidth = 292;
  static constexpr int kClientHeight = 481;
  // The background picture, delivered in the program folder (292 x 480, 24 bits a pixel).
  static constexpr const char* kPictureFile = "launcher.bmp";

  TForm1();
  ~TForm1() override;

  void FormCreate();
  void Label1Click();  // start the game, end the launcher
  void Label2Click();  // start the configuration program
  void Label3Click();  // open the high-score page
  void Label4Click();  // the hot spot: end the launcher

  // What a left click at a client point does: the click handler of the element there, if any.
  void ClickAt(int x, int y);
  // 1..4 for Label1..Label4 at the point, 0 for none.
  int ElementAt(int x, int y) const;

  std::array<TLabel, 4> Labels;
  app::TMediaPlayer MediaPlayer1;

  // The client area as drawn: RGB, kClientWidth x kClientHeight.
  const std::vector<std::uint8_t>& Picture() const { return picture_; }

private:
  void LoadBackground();
  void Compose();
  void Paint();

  std::unique_ptr<LabelFont> font_;
  std::vector<std::uint8_t> picture_;
  std::vector<std::uint8_t> background_;
  int backgroundWidth_ = 0;
  int backgroundHeight_ = 0;
};

extern TForm1* Form1;

// Program start up to the message loop: application, title, Form1 (whose creation starts
// the theme). LauncherMain adds the message loop.
void LauncherStart(int argc, char** argv);
int LauncherMain(int argc, char** argv);
