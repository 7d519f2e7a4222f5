#include "DisplayConnection.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "Application.h"

namespace app {
namespace {

std::atomic<bool> g_lost{false};

using XIOErrorHandler = int (*)(void* display);
using XSetIOErrorHandlerFn = XIOErrorHandler (*)(XIOErrorHandler handler);

// Called by Xlib, inside whatever X call found the connection broken. It must not return
// (Xlib would end the process) and must not unwind through Xlib.
int OnDisplayLost(void*) {
  if (g_lost.exchange(true)) _exit(1);  // lost again while reporting it
  Application->HandleException(std::make_exception_ptr(std::runtime_error(kDisplayLostMessage)));
  std::fflush(nullptr);
  _exit(1);
}

}  // namespace

void WatchDisplayConnection() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  // SDL loaded Xlib for its X11 video driver: take the handler of that same library.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  if (auto set = reinterpret_cast<XSetIOErrorHandlerFn>(dlsym(xlib, "XSetIOErrorHandler"))) set(&OnDisplayLost);
  dlclose(xlib);  // SDL keeps it loaded
}

bool DisplayLost() { return g_lost.load(); }

}  // namespace app
