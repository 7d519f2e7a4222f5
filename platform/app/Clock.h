#pragma once
// The milliseconds clock that timers and media players run on. Tests replace it to step
// time by hand; programs use SDL's tick counter.
#include <cstdint>
#include <functional>

namespace app {

std::uint64_t NowMs();
// Replaces the clock; an empty function restores the real one.
void SetClock(std::function<std::uint64_t()> clock);

}  // namespace app
