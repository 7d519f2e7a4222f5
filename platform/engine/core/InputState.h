#pragma once
// The keyboard and mouse state the input engine reports, process-wide so that it survives
// the engine being created again. It is fed by an SDL event watch (every event SDL queues,
// whoever reads the queue later) and by scripted input; the mouse is kept in layout pixels.
#include <array>
#include <cstdint>
#include <mutex>

union SDL_Event;

namespace tvcore {

class InputState {
public:
  static InputState& Get();

  // The display's layout size and the window's size: window coordinates map to layout pixels
  // through the letterboxed scaling the renderer uses.
  void SetMapping(int layoutW, int layoutH, int windowW, int windowH);
  void WindowToLayout(int wx, int wy, int& lx, int& ly) const;
  void LayoutToWindow(int lx, int ly, int& wx, int& wy) const;

  void SetKey(int dik, bool down);
  // Moves the pointer to a layout position; the distance counts as mouse movement.
  void MoveTo(int lx, int ly);
  // Places the pointer without counting movement (SetMousePosition).
  void Warp(int lx, int ly);
  void SetButton(int button, bool down);  // button 0..3
  void AddWheel(int delta);
  // Releases every key and button (focus lost).
  void ReleaseAll();
  // Back to the start state: nothing held, pointer at (0, 0).
  void Reset();

  bool IsKeyDown(int dik) const;
  // Pointer position, buttons held and wheel movement since the last GetMouseState.
  void MouseState(int& x, int& y, std::array<std::int16_t, 4>& buttons, int& wheel);
  // Movement and wheel movement since the last GetMouseMove, buttons held.
  void MouseMove(int& dx, int& dy, std::array<std::int16_t, 4>& buttons, int& wheel);
  void MousePosition(int& x, int& y) const;

  // Applies one SDL event to the state (keys, mouse, wheel, focus loss).
  void Apply(const SDL_Event& e);
  // Installs the SDL event watch once SDL's event system runs (idempotent).
  void InstallWatch();
  // While set, the watch ignores events (scripted events already applied directly).
  bool suppressWatch = false;

private:
  InputState() = default;
  mutable std::mutex m_;
  std::array<bool, 256> keys_{};
  int x_ = 0, y_ = 0;
  int moveX_ = 0, moveY_ = 0;
  std::array<std::int16_t, 4> buttons_{};
  int wheelForState_ = 0, wheelForMove_ = 0;
  int layoutW_ = 0, layoutH_ = 0, windowW_ = 0, windowH_ = 0;
  bool watching_ = false;
};

}  // namespace tvcore
