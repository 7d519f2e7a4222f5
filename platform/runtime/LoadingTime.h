#pragma once
// Time spent loading files (pictures, models, sounds) is not frame time: the engine's frame
// clock leaves it out, so that fades, animations and timers that advance by frame time do
// not jump in the first frame after a screen or a mission has loaded, however slow the
// machine, while ordinary frames count in full. The loaders mark their work with a
// TLoading scope; nested scopes count once.
#include <chrono>
#include <mutex>

namespace rt {

namespace loading_detail {
struct State {
  std::mutex m;
  int depth = 0;
  double since = 0;  // start of the outermost load running now
  double total = 0;  // ms of loads that ended
};
inline State& Get() {
  static State s;
  return s;
}
inline double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace loading_detail

class TLoading {
public:
  TLoading() {
    auto& s = loading_detail::Get();
    std::lock_guard lock(s.m);
    if (s.depth++ == 0) s.since = loading_detail::NowMs();
  }
  ~TLoading() {
    auto& s = loading_detail::Get();
    std::lock_guard lock(s.m);
    if (--s.depth == 0) s.total += loading_detail::NowMs() - s.since;
  }
  TLoading(const TLoading&) = delete;
  TLoading& operator=(const TLoading&) = delete;
};

// Milliseconds spent loading so far in this process (a load running now counts up to now).
inline double LoadingMs() {
  auto& s = loading_detail::Get();
  std::lock_guard lock(s.m);
  return s.total + (s.depth > 0 ? loading_detail::NowMs() - s.since : 0.0);
}

}  // namespace rt
