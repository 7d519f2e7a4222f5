#pragma once
// The engine's viewport, handed out by ITVEngine::GetViewport for its settings.
#include "TVTypes.h"

class Viewport {
public:
  // Role-open viewport flag (kept).
  void SetFlagA(TVFlag flag);
};
