#include "Unit1.h"

#include <SDL.h>

#include <cstdio>
#include <stdexcept>

// The launcher's picture is a BMP: no other decoder of stb_image is built in.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb_image.h>

#include "Application.h"
#include "Errors.h"
#include "LabelFont.h"
#include "Paths.h"
#include "Shell.h"

TForm1* Form1 = nullptr;

namespace {
// The standard button-face colour, seen where the picture does not cover the window.
constexpr std::uint8_t kButtonFace[3] = {0xF0, 0xF0, 0xF0};
constexpr double kCaptionPoints = 8.0;
// Tahoma where it is installed; otherwise Liberation Sans, whose bold captions are as wide as
// Tahoma's (fontconfig's own substitute, DejaVu Sans, is wider: "TABLICA WYNIKÓW" would run
// past the window's right edge).
constexpr const char* kCaptionFont = "Tahoma,Liberation Sans:bold";
}  // namespace

TForm1::TForm1()
    : TForm(app::FormSettings{"SKARVELIN - MENU", kClientWidth, kClientHeight, true, false, true}),
      font_(std::make_unique<LabelFont>(kCaptionFont, kCaptionPoints)) {
  struct Layout {
    int left, top;
    const char32_t* caption;
  };
  constexpr Layout kLinks[3] = {{184, 328, U"URUCHOM GRĘ"}, {190, 357, U"KONFIGURUJ"}, {173, 389, U"TABLICA WYNIKÓW"}};
  for (int i = 0; i < 3; ++i) {
    TLabel& l = Labels[std::size_t(i)];
    l.Left = kLinks[i].left;
    l.Top = kLinks[i].top;
    l.Caption = kLinks[i].caption;
    l.Width = font_->TextWidth(l.Caption);
    l.Height = font_->TextHeight();
  }
  Labels[3] = TLabel{274, 3, 15, 13, U" ", false};

  OnCreate = [this] { FormCreate(); };
  OnClick = [this](int x, int y) { ClickAt(x, y); };
  OnMouseMove = [this](int x, int y) {
    SetCursor(ElementAt(x, y) ? app::TCursorShape::Hand : app::TCursorShape::Default);
  };
  OnPaint = [this] { Paint(); };

  // The picture belongs to the window itself: a failure to read it is shown, and the
  // window opens without it.
  try {
    LoadBackground();
  } catch (...) {
    app::Application->HandleException(std::current_exception());
  }
  Compose();
}

TForm1::~TForm1() = default;

void TForm1::LoadBackground() {
  std::string path = rt::ProgramPath(kPictureFile);
  if (FILE* f = std::fopen(path.c_str(), "rb"))
    std::fclose(f);
  else
    throw std::runtime_error("Cannot find the file " + path);
  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 3);
  if (!pixels) throw std::runtime_error("Cannot load the picture " + path + ": " + stbi_failure_reason());
  background_.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 3);
  backgroundWidth_ = w;
  backgroundHeight_ = h;
  stbi_image_free(pixels);
}

void TForm1::Compose() {
  picture_.assign(std::size_t(kClientWidth) * kClientHeight * 3, 0);
  for (std::size_t i = 0; i < picture_.size(); i += 3) {
    picture_[i] = kButtonFace[0];
    picture_[i + 1] = kButtonFace[1];
    picture_[i + 2] = kButtonFace[2];
  }
  // Natural size from the top-left corner, clipped to the client area.
  for (int y = 0; y < std::min(backgroundHeight_, kClientHeight); ++y)
    for (int x = 0; x < std::min(backgroundWidth_, kClientWidth); ++x)
      for (int c = 0; c < 3; ++c)
        picture_[(std::size_t(y) * kClientWidth + std::size_t(x)) * 3 + std::size_t(c)] =
            background_[(std::size_t(y) * std::size_t(backgroundWidth_) + std::size_t(x)) * 3 + std::size_t(c)];
  for (const TLabel& l : Labels)
    if (l.Drawn) font_->Draw(picture_, kClientWidth, kClientHeight, l.Left, l.Top, l.Caption, 255, 255, 255);
}

void TForm1::Paint() {
  SDL_Surface* window = SDL_GetWindowSurface(Handle());
  if (!window) return;
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(picture_.data(), kClientWidth, kClientHeight, 24,
                                                        kClientWidth * 3, SDL_PIXELFORMAT_RGB24);
  if (src) {
    SDL_BlitSurface(src, nullptr, window, nullptr);
    SDL_FreeSurface(src);
  }
  SDL_UpdateWindowSurface(Handle());
}

int TForm1::ElementAt(int x, int y) const {
  for (std::size_t i = 0; i < Labels.size(); ++i)
    if (Labels[i].Contains(x, y)) return int(i) + 1;
  return 0;
}

void TForm1::ClickAt(int x, int y) {
  switch (ElementAt(x, y)) {
    case 1: Label1Click(); break;
    case 2: Label2Click(); break;
    case 3: Label3Click(); break;
    case 4: Label4Click(); break;
    default: break;
  }
}

void TForm1::FormCreate() {
  MediaPlayer1.FileName = rt::ProgramPath("Music\\MenuTheme.wma");
  MediaPlayer1.Open();
  MediaPlayer1.Play();  // once; nothing repeats it
}

// The programs are named without a folder, so they are looked for in the current directory;
// a start that fails is not reported.
void TForm1::Label1Click() {
  shell::ShellExecuteA(Handle(), "open", "skarvelin.exe", "", "", shell::SW_SHOWNORMAL);
  app::Application->Terminate();
}

void TForm1::Label2Click() { shell::ShellExecuteA(Handle(), "open", "config.exe", "", "", shell::SW_SHOWNORMAL); }

// A host setting that is no host opens nothing; like any failed web address, it gives no
// message.
void TForm1::Label3Click() {
  std::string host;
  try {
    host = shell::WebHost();
  } catch (const rt::EInOutError&) {
    return;
  }
  const std::string address = "http://" + host + "/skarv/?template=highscore";
  shell::ShellExecuteA(Handle(), "open", address, "", "", shell::SW_SHOWNORMAL);
}

void TForm1::Label4Click() { app::Application->Terminate(); }

void LauncherStart(int argc, char** argv) {
  app::SetCommandLine(argc, argv);
  app::Application->Initialize();
  app::Application->Title = "Skarvelin - Menu";
  app::Application->CreateForm(Form1);
}

int LauncherMain(int argc, char** argv) {
  try {
    LauncherStart(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Skarvelin - Menu: %s\n", e.what());
    return 1;
  }
  app::Application->Run();
  return 0;
}
