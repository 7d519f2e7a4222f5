#pragma once
// The null renderer draws nothing. It keeps the draw lists of the last frames presented
// (by any engine of the process, newest last), which the tests read through TestSeams.h.
#include <deque>
#include <functional>

#include "../Renderer.h"

namespace tvcore {

constexpr std::size_t kKeptFrames = 16;

// The kept frames, oldest first.
std::deque<Frame>& NullFrameHistory();
// Called with every frame the null renderer presents, after it is kept (empty: none).
std::function<void(const Frame&)>& NullFrameHook();

}  // namespace tvcore
