/*
 * Keeps every presented frame in a process-wide history capped at kKeptFrames and hands the newest
 * to an optional hook; nothing is drawn.
 */
#include "NullRenderer.h"

namespace tvcore {

std::deque<Frame>& NullFrameHistory() {
  static std::deque<Frame> history;
  return history;
}

std::function<void(const Frame&)>& NullFrameHook() {
  static std::function<void(const Frame&)> hook;
  return hook;
}

namespace {

class NullRenderer final : public Renderer {
public:
  const char* Name() const override { return "null"; }
  void Present(const Frame& frame, const CoreView&) override {
    auto& h = NullFrameHistory();
    h.push_back(frame);
    while (h.size() > kKeptFrames) h.pop_front();
    // The hook receives the stored copy at the back of the history; with kKeptFrames at 16, the
    // 17th frame first evicts the oldest.
    if (const auto& hook = NullFrameHook()) hook(h.back());
  }
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace tvcore
