/*
 * Keeps one process-wide keyboard and mouse state, fed by SDL events through an event watch and by
 * direct calls for scripted input. Each public method takes the mutex m_, and Read and ReadButtons
 * assume it is already held. A key or button press is latched with the frame it arrived in, and
 * NextFrame moves the frame the reads compare against. Pointer positions arrive in window pixels
 * and are stored in layout pixels through the same placement the renderer uses.
 */
#include "InputState.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "Placement.h"

#include "FrameClock.h"
#include "ScanCodes.h"

namespace tvcore {

namespace {

int Watch(void* userdata, SDL_Event* e) {
  auto* self = static_cast<InputState*>(userdata);
  // suppressWatch keeps events that scripted input already applied directly from being counted
  // twice.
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
    // SetButton drops -1, so other buttons (X2 and beyond) are ignored.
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

// Until all four mapping sizes are positive, coordinates pass through unchanged.
void InputState::WindowToLayout(int wx, int wy, int& lx, int& ly) const {
  if (layoutW_ <= 0 || layoutH_ <= 0 || windowW_ <= 0 || windowH_ <= 0) {
    lx = wx;
    ly = wy;
    return;
  }
  const PicturePlace p = PlacePicture(layoutW_, layoutH_, windowW_, windowH_);
  // Window pixel centres map into the layout pixel that covers them.
  lx = std::clamp(static_cast<int>(std::floor((wx + 0.5 - p.x) * layoutW_ / p.w)), 0, layoutW_ - 1);
  ly = std::clamp(static_cast<int>(std::floor((wy + 0.5 - p.y) * layoutH_ / p.h)), 0, layoutH_ - 1);
}

void InputState::LayoutToWindow(int lx, int ly, int& wx, int& wy) const {
  if (layoutW_ <= 0 || layoutH_ <= 0 || windowW_ <= 0 || windowH_ <= 0) {
    wx = lx;
    wy = ly;
    return;
  }
  const PicturePlace p = PlacePicture(layoutW_, layoutH_, windowW_, windowH_);
  // The inverse maps a layout pixel's centre: in the example above, lx = 0 gives floor(160 + 0.5 *
  // 960 / 640) = 160.
  wx = static_cast<int>(std::floor(p.x + (lx + 0.5) * p.w / layoutW_));
  wy = static_cast<int>(std::floor(p.y + (ly + 0.5) * p.h / layoutH_));
}

void InputState::SetKey(int dik, bool down) {
  std::lock_guard lock(m_);
  // Only codes 1..255 are kept.
  if (dik <= 0 || dik >= 256) return;
  Latch& k = keys_[static_cast<std::size_t>(dik)];
  // A press is latched only on an up-to-down change, so repeated key-downs while held do not renew
  // pressedFrame.
  if (down && !k.down) {
    k.pressed = true;
    k.pressedFrame = frame_;
  }
  k.down = down;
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
  // Clearing warpPending_ means ExpectWarpMotion must come after the Warp it belongs to.
  moveX_ = moveY_ = 0;
  wheel_ = 0;
  warpPending_ = false;
}

void InputState::ExpectWarpMotion(int wx, int wy) {
  std::lock_guard lock(m_);
  warpPending_ = true;
  warpWx_ = wx;
  warpWy_ = wy;
}

void InputState::SetButton(int button, bool down) {
  std::lock_guard lock(m_);
  if (button < 0 || button >= 4) return;
  Latch& b = buttons_[static_cast<std::size_t>(button)];
  if (down && !b.down) {
    b.pressed = true;
    b.pressedFrame = frame_;
  }
  b.down = down;
}

void InputState::AddWheel(int delta) {
  std::lock_guard lock(m_);
  wheel_ += delta;
}

// Unlike Reset, the pointer position, movement and wheel stay.
void InputState::ReleaseAll() {
  std::lock_guard lock(m_);
  keys_.fill(Latch{});
  buttons_.fill(Latch{});
}

void InputState::Reset() {
  std::lock_guard lock(m_);
  keys_.fill(Latch{});
  buttons_.fill(Latch{});
  x_ = y_ = moveX_ = moveY_ = 0;
  wheel_ = 0;
  warpPending_ = false;
  quit_ = false;
}

void InputState::NextFrame() {
  std::lock_guard lock(m_);
  ++frame_;
}

// Example: a press in frame 5 read in frame 6 passes 5 + 1 >= 6 and is reported held in every read
// of frame 6, even after release; first read in frame 7, it fails and only the current down state
// counts. pressed is cleared either way.
bool InputState::Read(Latch& latch) {
  if (latch.pressed) {
    latch.pressed = false;
    // Read in the frame the press arrived in or in the next one; later it has expired.
    if (latch.pressedFrame + 1 >= frame_) latch.reportFrame = frame_;
  }
  return latch.down || latch.reportFrame == frame_;
}

void InputState::ReadButtons(std::array<std::int16_t, 4>& buttons) {
  // Called from MouseState and MouseMove with m_ held.
  for (std::size_t i = 0; i < buttons_.size(); ++i) buttons[i] = Read(buttons_[i]) ? 1 : 0;
}

bool InputState::IsKeyDown(int dik) {
  std::lock_guard lock(m_);
  return dik > 0 && dik < 256 && Read(keys_[static_cast<std::size_t>(dik)]);
}

void InputState::MouseState(int& x, int& y, std::array<std::int16_t, 4>& buttons, int& wheel) {
  std::lock_guard lock(m_);
  x = x_;
  y = y_;
  ReadButtons(buttons);
  wheel = wheel_;
  wheel_ = 0;
  // Movement is cleared too, so the next MouseMove measures from this read.
  moveX_ = moveY_ = 0;
}

void InputState::MouseMove(int& dx, int& dy, std::array<std::int16_t, 4>& buttons, int& wheel) {
  std::lock_guard lock(m_);
  dx = moveX_;
  dy = moveY_;
  moveX_ = moveY_ = 0;
  ReadButtons(buttons);
  wheel = wheel_;
  wheel_ = 0;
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
      {
        std::lock_guard lock(m_);
        // Only the first motion after ExpectWarpMotion is checked: any motion ends the
        // expectation.
        const bool echo = warpPending_ && e.motion.x == warpWx_ && e.motion.y == warpWy_;
        warpPending_ = false;
        if (echo) break;
      }
      // The lock is released first because WindowToLayout's callers then call MoveTo, which takes
      // m_ again; std::mutex does not allow that from the same thread.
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
      // A flipped wheel is negated so that positive deltas mean the same direction either way.
      AddWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Key releases that happen while another window has the focus never arrive.
        ReleaseAll();
        FrameClock::FocusChanged(false);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        FrameClock::FocusChanged(true);
      }
      break;
    case SDL_QUIT: {
      std::lock_guard lock(m_);
      quit_ = true;
      break;
    }
    default:
      break;
  }
}

bool InputState::QuitRequested() const {
  std::lock_guard lock(m_);
  return quit_;
}

void InputState::InstallWatch() {
  // SDL drops its watches when it quits and may be started again (tests): re-register.
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
  // Deleting before adding keeps a single registration when InstallWatch runs more than once.
  SDL_DelEventWatch(&Watch, this);
  SDL_AddEventWatch(&Watch, this);
  watching_ = true;
}

}  // namespace tvcore
