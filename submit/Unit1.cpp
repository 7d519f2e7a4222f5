#include "Unit1.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "Application.h"
#include "Shell.h"
#include "md5.h"
#include "uScores.h"

TForm1* Form1 = nullptr;

namespace {
constexpr int kClientWidth = 339;
constexpr int kClientHeight = 213;
// Set when the submission stopped at an error (shown in the error box): the program then
// ends with status 1.
bool SubmissionFailed = false;
}  // namespace

TForm1::TForm1() : TForm(app::FormSettings{"Form1", kClientWidth, kClientHeight, false, false, true}) {
  OnCreate = [this] { FormCreate(); };
  OnPaint = [this] {
    // The standard button-face colour; the window has no controls.
    if (SDL_Surface* s = SDL_GetWindowSurface(Handle())) {
      SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0xF0, 0xF0, 0xF0));
      SDL_UpdateWindowSurface(Handle());
    }
  };
}

std::string PercentEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string SubmissionAddress(const std::string& host, std::string_view nick, std::int32_t points) {
  std::string pointsText = std::to_string(points);
  std::string joined = std::string(nick) + "|" + pointsText;
  Digest digest;
  DigestOfText(joined, digest);
  return "http://" + host + "/skarv/?module=highscore&action=getHighscore&nick=" + PercentEncode(nick) +
         "&points=" + PercentEncode(pointsText) + "&cs=" + DigestToHex(digest);
}

void TForm1::FormCreate() {
  // The parameter only decides whether the program ends after the submission; the game
  // starts it without one, and the submission runs either way.
  if (app::ParamStr(1) != "send") app::Application->Terminate();

  // An error stops the submission where it arises (shown in the error box by the
  // application); nothing is opened then.
  try {
    LoadTopScores();
    const TTopScoreTable table = TopScoreTable;
    std::string address = SubmissionAddress(shell::WebHost(), table.Names(1).Str(), table.Points(1));
    if (shell::ShellExecuteA(Handle(), "open", address, "", "", shell::SW_SHOWNORMAL) <= 32)
      throw std::runtime_error("Cannot open the high-score page (" + shell::LastError() + ")");
  } catch (...) {
    SubmissionFailed = true;
    throw;
  }
  app::Application->Terminate();
}

void SubmitStart(int argc, char** argv) {
  SubmissionFailed = false;
  app::SetCommandLine(argc, argv);
  app::Application->Initialize();
  app::Application->Title = "SKARVELIN - submit";
  app::Application->CreateForm(Form1);
}

int SubmitMain(int argc, char** argv) {
  try {
    SubmitStart(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "SKARVELIN - submit: %s\n", e.what());
    return 1;
  }
  app::Application->Run();
  return SubmissionFailed ? 1 : 0;
}
