#include "MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DisplayConnection.h"

namespace app {
namespace {
MessageBoxHook g_hook;

bool IsHeadlessDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}
bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

std::string WithFullStop(const std::string& message) {
  if (message.empty() || message.back() == '.') return message;
  return message + ".";
}

void SetMessageBoxHook(MessageBoxHook hook) { g_hook = std::move(hook); }

bool DisplayAvailable() {
  if (DisplayLost()) return false;
  if (IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
  if (SDL_WasInit(SDL_INIT_VIDEO) && IsHeadlessDriver(SDL_GetCurrentVideoDriver())) return false;
  return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

void ShowErrorBox(const std::string& caption, const std::string& message) {
  std::string text = WithFullStop(message);
  if (g_hook) {
    g_hook(caption, text);
    return;
  }
  if (DisplayAvailable()) {
    // SDL's X11 box runs in a forked child: flush first or buffered output is printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0) return;
  }
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace app
