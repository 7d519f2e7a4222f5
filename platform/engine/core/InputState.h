#pragma once
// The keyboard and mouse state the input engine reports, process-wide so that it survives
// the engine being created again. It is fed by an SDL event watch (every event SDL queues,
// whoever reads the queue later) and by scripted input; the mouse is kept in layout pixels.
//
// Key and button reads are latched: a key or button pressed since the previous read is
// reported held by the next read even when it was released in between, so a tap that falls
// between two frames is not lost. The reads of one frame (the time between two
// PresentFrame calls) agree with each other, so a frame that tests a key twice sees one
// answer. A press that no read of the frame it arrived in or of the frame after it asked
// for expires: a key tapped on a screen that does not read it does not act on a later one.
// Otherwise a read gives the state at that moment (a held key is down in every frame).
//
// Mouse movement and the wheel are what happened since the previous read of the mouse
// (GetMouseState or GetMouseMove) or since the pointer was placed (SetMousePosition); a
// placement is never movement.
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
  // Places the pointer (SetMousePosition): no movement, and movement and wheel so far are
  // dropped.
  void Warp(int lx, int ly);
  // The system pointer was moved to window pixel (wx, wy) for the last Warp: the motion
  // event that reports it arriving there is the warp, not movement.
  void ExpectWarpMotion(int wx, int wy);
  void SetButton(int button, bool down);  // button 0..3
  void AddWheel(int delta);
  // Releases every key and button and forgets unread presses (focus lost).
  void ReleaseAll();
  // Back to the start state: nothing held, pointer at (0, 0).
  void Reset();
  // A frame was presented: the reads that follow belong to the next frame.
  void NextFrame();

  // Held now, or pressed since the previous frame's reads (see above).
  bool IsKeyDown(int dik);
  // Pointer position, buttons held and the wheel movement since the previous mouse read.
  void MouseState(int& x, int& y, std::array<std::int16_t, 4>& buttons, int& wheel);
  // Movement and wheel movement since the previous mouse read, buttons held.
  void MouseMove(int& dx, int& dy, std::array<std::int16_t, 4>& buttons, int& wheel);
  void MousePosition(int& x, int& y) const;

  // SDL's quit event was seen (a termination signal, the last window closed); it stays set
  // until Reset.
  bool QuitRequested() const;

  // Applies one SDL event to the state (keys, mouse, wheel, focus, quit).
  void Apply(const SDL_Event& e);
  // Installs the SDL event watch once SDL's event system runs (idempotent).
  void InstallWatch();
  // While set, the watch ignores events (scripted events already applied directly).
  bool suppressWatch = false;

private:
  // One key or button.
  struct Latch {
    bool down = false;
    bool pressed = false;            // pressed since it was last read
    std::int64_t pressedFrame = 0;   // the frame that press arrived in
    std::int64_t reportFrame = -1;   // the frame whose reads report it held
  };

  InputState() = default;
  bool Read(Latch& latch);  // with m_ held
  void ReadButtons(std::array<std::int16_t, 4>& buttons);

  mutable std::mutex m_;
  std::array<Latch, 256> keys_{};
  std::array<Latch, 4> buttons_{};
  std::int64_t frame_ = 0;
  int x_ = 0, y_ = 0;
  int moveX_ = 0, moveY_ = 0;
  int wheel_ = 0;
  bool warpPending_ = false;
  bool quit_ = false;
  int warpWx_ = 0, warpWy_ = 0;
  int layoutW_ = 0, layoutH_ = 0, windowW_ = 0, windowH_ = 0;
  bool watching_ = false;
};

}  // namespace tvcore
