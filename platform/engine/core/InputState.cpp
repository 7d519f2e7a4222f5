#include "InputState.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "ScanCodes.h"

namespace tvcore {

namespace {

int Watch(void* userdata, SDL_Event* e) {
  auto* self = static_cast<InputState*>(userdata);
  if (!self->suppressWatch) self->Apply(*e);
  return 1;
}

// SDL buttons (1 left, 2 middle, 3 right, 4 X1) -> the engine's buttons 1 left, 2 right,
// 3 middle, 4 X1 (0-based here).
int EngineButton(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
  }
}

}  // namespace

InputState& InputState::Get() {
  static InputState state;
  return state;
}

void InputState::SetMapping(int layoutW, int layoutH, int windowW, int windowH) {
  std::lock_guard lock(m_);
  layoutW_ = layoutW;
  layoutH_ = layoutH;
  windowW_ = windowW;
  windowH_ = windowH;
}

void InputState::WindowToLayout(int wx, int wy, int& lx, int& ly) const {
  if (layoutW_ <= 0 || layoutH_ <= 0 || windowW_ <= 0 || windowH_ <= 0) {
    lx = wx;
    ly = wy;
    return;
  }
  double s = std::min(double(windowW_) / layoutW_, double(windowH_) / layoutH_);
  double ox = (windowW_ - layoutW_ * s) / 2, oy = (windowH_ - layoutH_ * s) / 2;
  // Window pixel centres map into the layout pixel that covers them.
  lx = std::clamp(static_cast<int>(std::floor((wx + 0.5 - ox) / s)), 0, layoutW_ - 1);
  ly = std::clamp(static_cast<int>(std::floor((wy + 0.5 - oy) / s)), 0, layoutH_ - 1);
}

void InputState::LayoutToWindow(int lx, int ly, int& wx, int& wy) const {
  if (layoutW_ <= 0 || layoutH_ <= 0 || windowW_ <= 0 || windowH_ <= 0) {
    wx = lx;
    wy = ly;
    return;
  }
  double s = std::min(double(windowW_) / layoutW_, double(windowH_) / layoutH_);
  double ox = (windowW_ - layoutW_ * s) / 2, oy = (windowH_ - layoutH_ * s) / 2;
  wx = static_cast<int>(std::floor(ox + (lx + 0.5) * s));
  wy = static_cast<int>(std::floor(oy + (ly + 0.5) * s));
}

void InputState::SetKey(int dik, bool down) {
  std::lock_guard lock(m_);
  if (dik > 0 && dik < 256) keys_[static_cast<std::size_t>(dik)] = down;
}

void InputState::MoveTo(int lx, int ly) {
  std::lock_guard lock(m_);
  moveX_ += lx - x_;
  moveY_ += ly - y_;
  x_ = lx;
  y_ = ly;
}

void InputState::Warp(int lx, int ly) {
  std::lock_guard lock(m_);
  x_ = lx;
  y_ = ly;
}

void InputState::SetButton(int button, bool down) {
  std::lock_guard lock(m_);
  if (button >= 0 && button < 4) buttons_[static_cast<std::size_t>(button)] = down ? 1 : 0;
}

void InputState::AddWheel(int delta) {
  std::lock_guard lock(m_);
  wheelForState_ += delta;
  wheelForMove_ += delta;
}

void InputState::ReleaseAll() {
  std::lock_guard lock(m_);
  keys_.fill(false);
  buttons_.fill(0);
}

void InputState::Reset() {
  std::lock_guard lock(m_);
  keys_.fill(false);
  buttons_.fill(0);
  x_ = y_ = moveX_ = moveY_ = 0;
  wheelForState_ = wheelForMove_ = 0;
}

bool InputState::IsKeyDown(int dik) const {
  std::lock_guard lock(m_);
  return dik > 0 && dik < 256 && keys_[static_cast<std::size_t>(dik)];
}

void InputState::MouseState(int& x, int& y, std::array<std::int16_t, 4>& buttons, int& wheel) {
  std::lock_guard lock(m_);
  x = x_;
  y = y_;
  buttons = buttons_;
  wheel = wheelForState_;
  wheelForState_ = 0;
}

void InputState::MouseMove(int& dx, int& dy, std::array<std::int16_t, 4>& buttons, int& wheel) {
  std::lock_guard lock(m_);
  dx = moveX_;
  dy = moveY_;
  moveX_ = moveY_ = 0;
  buttons = buttons_;
  wheel = wheelForMove_;
  wheelForMove_ = 0;
}

void InputState::MousePosition(int& x, int& y) const {
  std::lock_guard lock(m_);
  x = x_;
  y = y_;
}

void InputState::Apply(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      SetKey(DikFromSdlScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION: {
      int lx, ly;
      WindowToLayout(e.motion.x, e.motion.y, lx, ly);
      MoveTo(lx, ly);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int lx, ly;
      WindowToLayout(e.button.x, e.button.y, lx, ly);
      MoveTo(lx, ly);
      SetButton(EngineButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL:
      AddWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
      break;
    case SDL_WINDOWEVENT:
      // Key releases that happen while another window has the focus never arrive.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      break;
    default:
      break;
  }
}

void InputState::InstallWatch() {
  // SDL drops its watches when it quits and may be started again (tests): re-register.
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
  SDL_DelEventWatch(&Watch, this);
  SDL_AddEventWatch(&Watch, this);
  watching_ = true;
}

}  // namespace tvcore
