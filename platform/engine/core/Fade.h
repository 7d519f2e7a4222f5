#pragma once
// A screen fade on the frame clock. Fade-out darkens the frame from clear to black over its
// milliseconds of frame time and then stays black; fade-in goes from black back to clear.
// Done once its milliseconds of frame time have passed (a fade never started is done).
namespace tvcore {

struct FadeState {
  enum Mode { None, Out, In };
  Mode mode = None;
  float duration = 0;
  float elapsed = 0;

  void Start(Mode m, float ms) {
    mode = m;
    duration = ms > 0 ? ms : 0;
    elapsed = 0;
  }
  void Advance(float ms) {
    if (mode != None && elapsed < duration) elapsed += ms;
  }
  bool Done() const { return mode == None || elapsed >= duration; }
  // 0 = frame untouched, 1 = black.
  float Darkness() const {
    if (mode == None) return 0;
    float t = duration <= 0 ? 1.0f : (elapsed >= duration ? 1.0f : elapsed / duration);
    return mode == Out ? t : 1.0f - t;
  }
};

}  // namespace tvcore
