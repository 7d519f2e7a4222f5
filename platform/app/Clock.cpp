/*
 * Reads milliseconds from the clock set by tests, or else from SDL's tick counter.
 */
#include "Clock.h"

#include <SDL.h>

namespace app {
namespace {
std::function<std::uint64_t()> g_clock;
}

std::uint64_t NowMs() { return g_clock ? g_clock() : SDL_GetTicks64(); }

void SetClock(std::function<std::uint64_t()> clock) { g_clock = std::move(clock); }

}  // namespace app
