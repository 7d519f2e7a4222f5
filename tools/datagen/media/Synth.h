#pragma once
// A small deterministic synthesiser for the game's sound effects and music: oscillators,
// envelopes, filters and a pattern composer. Every sound is built from fixed seeds.
#include <cstdint>
#include <vector>

#include "Encoders.h"

namespace datagen::media {

enum class Wave { kSine, kSquare, kSaw, kTriangle, kNoise };

// A mono buffer being built at a sample rate; positions are in seconds.
class Track16 {
 public:
  Track16(int rate, double seconds) : rate_(rate), s_(static_cast<size_t>(rate * seconds), 0.0f) {}
  int Rate() const { return rate_; }
  double Seconds() const { return static_cast<double>(s_.size()) / rate_; }
  std::vector<float>& Samples() { return s_; }
  const std::vector<float>& Samples() const { return s_; }

  // A tone from start for dur seconds: frequency glides from f0 to f1 (exponentially),
  // with attack and release times and a peak level. noiseSeed picks the noise sequence.
  void Tone(double start, double dur, Wave w, double f0, double f1, double level,
            double attack = 0.005, double release = 0.05, std::uint32_t noiseSeed = 1,
            double vibrato = 0.0);
  // A plucked or struck note with an exponential decay (decay = seconds to fall by 1/e).
  void Pluck(double start, double dur, Wave w, double f, double level, double decay);
  // Kick, snare and hat drum hits.
  void Kick(double start, double level);
  void Snare(double start, double level, std::uint32_t seed);
  void Hat(double start, double level, std::uint32_t seed);
  // One-pole filters over a time range (whole buffer by default); cutoff in Hz.
  void LowPass(double cutoff, double from = 0, double to = 1e9);
  void HighPass(double cutoff);
  // A feedback echo.
  void Echo(double delay, double feedback);
  // Scales so that the loudest sample is at `peak`.
  void Normalise(double peak);
  void Mix(const Track16& other, double gain);

 private:
  int rate_;
  std::vector<float> s_;
};

Pcm Mono(const Track16& t);
// Two tracks as left and right.
Pcm Stereo(const Track16& left, const Track16& right);

struct SongStyle {
  std::uint32_t seed = 1;
  double seconds = 60;
  double tempo = 120;          // beats per minute
  int root = 57;               // MIDI note of the key's root (57 = A3)
  bool minor = true;
  int drums = 2;               // 0 none, 1 soft, 2 driving, 3 heavy
  Wave lead = Wave::kSquare;
  Wave pad = Wave::kSaw;
  double brightness = 2500;    // low-pass cutoff of the mix
  bool fadeOut = true;
  int rate = 22050;             // samples per second
};

// A piece of music: a chord progression with bass, pad, drums and a lead melody built from
// repeated and varied phrases, in stereo.
Pcm Compose(const SongStyle& style);

}  // namespace datagen::media
