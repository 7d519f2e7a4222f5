/*
 * Synthesises sound into float sample tracks and composes whole songs from a style. The instrument
 * methods of Track16 add into the buffer from a start time and drop samples past its end, so notes
 * can overlap and be written in any order. LowPass, HighPass, Echo and Normalise rewrite samples
 * in place, so their effect depends on when they run. Compose fills five stem tracks bar by bar,
 * filters them and mixes them into left and right with different gains. It then fades and scales
 * both channels together, and Stereo interleaves them. All randomness comes from seeded
 * generators, so the same inputs give the same output.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

#include "Image.h"

namespace datagen::media {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Deterministic white noise from a seed (xorshift), in -1..1.
struct NoiseGen {
  std::uint32_t s;
  explicit NoiseGen(std::uint32_t seed) : s(seed * 2654435761u + 12345u) {
    // A zero state would make xorshift return zero forever, so it is replaced by 1.
    if (!s) s = 1;
  }
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // The low 24 bits, 0..16777215, map to -1 at 0 and to 1 at the top value.
    return static_cast<float>(s & 0xFFFFFF) / 8388607.5f - 1.0f;
  }
};

double Osc(Wave w, double phase, NoiseGen& n) {
  // Wrapping the phase into 0..1 lets callers keep adding to it; any wave not listed reads the
  // noise generator and ignores the phase.
  const double p = phase - std::floor(phase);
  switch (w) {
    case Wave::kSine: return std::sin(kTwoPi * p);
    case Wave::kSquare: return p < 0.5 ? 0.8 : -0.8;
    case Wave::kSaw: return 2.0 * p - 1.0;
    case Wave::kTriangle: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    default: return n.Next();
  }
}

// MIDI 69 is 440 Hz and 12 steps double it: 57 gives 220 and 81 gives 880.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

}  // namespace

void Track16::Tone(double start, double dur, Wave w, double f0, double f1, double level,
                   double attack, double release, std::uint32_t seed, double vibrato) {
  const size_t a = static_cast<size_t>(std::max(0.0, start) * rate_);
  const size_t n = static_cast<size_t>(dur * rate_);
  NoiseGen ng(seed);
  double phase = 0.0;
  // The glide multiplies the frequency by the same factor every sample.
  const double step = std::pow(f1 / f0, 1.0 / std::max<double>(1.0, static_cast<double>(n)));
  double glide = f0;
  for (size_t i = 0; i < n && a + i < s_.size(); ++i) {
    const double t = static_cast<double>(i) / rate_;
    const double f = vibrato != 0.0 ? glide * (1.0 + vibrato * std::sin(kTwoPi * 5.5 * t)) : glide;
    glide *= step;
    // Adding to the phase, rather than computing f·t, keeps the wave continuous while the
    // frequency glides or wobbles.
    phase += f / rate_;
    double env = 1.0;
    if (t < attack) env = t / attack;
    // Taking the minimum lets a note shorter than attack plus release follow whichever ramp is
    // lower.
    if (t > dur - release) env = std::min(env, std::max(0.0, (dur - t) / release));
    s_[a + i] += static_cast<float>(level * env * Osc(w, phase, ng));
  }
}

void Track16::Pluck(double start, double dur, Wave w, double f, double level, double decay) {
  const size_t a = static_cast<size_t>(std::max(0.0, start) * rate_);
  const size_t n = static_cast<size_t>(dur * rate_);
  NoiseGen ng(7);
  double phase = 0.0;
  for (size_t i = 0; i < n && a + i < s_.size(); ++i) {
    const double t = static_cast<double>(i) / rate_;
    phase += f / rate_;
    // Decays with time constant decay after a 4 ms ramp; the last 20 ms fade to zero so the note
    // does not end on a click.
    double env = std::exp(-t / decay) * std::min(1.0, t / 0.004);
    if (t > dur - 0.02) env *= std::max(0.0, (dur - t) / 0.02);
    s_[a + i] += static_cast<float>(level * env * Osc(w, phase, ng));
  }
}

void Track16::Kick(double start, double level) {
  const size_t a = static_cast<size_t>(start * rate_);
  const size_t n = static_cast<size_t>(0.25 * rate_);
  double phase = 0.0;
  for (size_t i = 0; i < n && a + i < s_.size(); ++i) {
    const double t = static_cast<double>(i) / rate_;
    // Pitch falls from 155 Hz toward 45 Hz (about 50.5 Hz at 0.1 s) while the level decays.
    phase += (45.0 + 110.0 * std::exp(-t * 30.0)) / rate_;
    s_[a + i] += static_cast<float>(level * std::exp(-t * 14.0) * std::sin(kTwoPi * phase));
  }
}

void Track16::Snare(double start, double level, std::uint32_t seed) {
  const size_t a = static_cast<size_t>(start * rate_);
  const size_t n = static_cast<size_t>(0.2 * rate_);
  NoiseGen ng(seed);
  double lp = 0.0;
  for (size_t i = 0; i < n && a + i < s_.size(); ++i) {
    const double t = static_cast<double>(i) / rate_;
    const double x = ng.Next();
    // A one-pole low-pass with coefficient 0.5 softens the noise before the faster-decaying 185 Hz
    // body is added.
    lp += 0.5 * (x - lp);
    const double body = std::sin(kTwoPi * 185.0 * t) * std::exp(-t * 30.0);
    s_[a + i] += static_cast<float>(level * (0.7 * lp * std::exp(-t * 18.0) + 0.4 * body));
  }
}

void Track16::Hat(double start, double level, std::uint32_t seed) {
  const size_t a = static_cast<size_t>(start * rate_);
  const size_t n = static_cast<size_t>(0.06 * rate_);
  NoiseGen ng(seed);
  double prev = 0.0;
  for (size_t i = 0; i < n && a + i < s_.size(); ++i) {
    const double t = static_cast<double>(i) / rate_;
    const double x = ng.Next();
    // The difference of successive noise values keeps only the bright part of the noise.
    const double hp = x - prev;
    prev = x;
    s_[a + i] += static_cast<float>(level * 0.5 * hp * std::exp(-t * 60.0));
  }
}

void Track16::LowPass(double cutoff, double from, double to) {
  // At 44100 Hz a 1000 Hz cutoff gives a coefficient of about 0.133. The range is clipped to the
  // buffer, and the filter state restarts from 0 at from.
  const double k = 1.0 - std::exp(-kTwoPi * cutoff / rate_);
  const size_t a = static_cast<size_t>(std::max(0.0, from) * rate_);
  const size_t b = std::min(s_.size(), static_cast<size_t>(std::min(to, Seconds()) * rate_));
  double y = 0.0;
  for (size_t i = a; i < b; ++i) {
    y += k * (s_[i] - y);
    s_[i] = static_cast<float>(y);
  }
}

void Track16::HighPass(double cutoff) {
  const double k = 1.0 - std::exp(-kTwoPi * cutoff / rate_);
  double low = 0.0;
  for (float& v : s_) {
    low += k * (v - low);
    v = static_cast<float>(v - low);
  }
}

void Track16::Echo(double delay, double feedback) {
  const size_t d = static_cast<size_t>(delay * rate_);
  // Running forward, s_[i - d] already holds its own echo, so repeats recur every delay, each
  // scaled by feedback again (0.3, 0.09, 0.027 and so on). A delay of 0 multiplies every sample by
  // 1 + feedback.
  for (size_t i = d; i < s_.size(); ++i) s_[i] += static_cast<float>(feedback * s_[i - d]);
}

void Track16::Normalise(double peak) {
  float m = 0.0f;
  for (float v : s_) m = std::max(m, std::fabs(v));
  // A silent track is left unchanged instead of dividing by zero.
  if (m <= 0.0f) return;
  const float g = static_cast<float>(peak / m);
  for (float& v : s_) v *= g;
}

void Track16::Mix(const Track16& o, double gain) {
  for (size_t i = 0; i < s_.size() && i < o.s_.size(); ++i) s_[i] += static_cast<float>(gain * o.s_[i]);
}

Pcm Mono(const Track16& t) {
  Pcm p;
  p.rate = t.Rate();
  p.channels = 1;
  p.samples = t.Samples();
  return p;
}

Pcm Stereo(const Track16& l, const Track16& r) {
  Pcm p;
  p.rate = l.Rate();
  p.channels = 2;
  // Takes the rate from the left track and keeps the shorter length, interleaved left then right.
  const size_t n = std::min(l.Samples().size(), r.Samples().size());
  p.samples.resize(n * 2);
  for (size_t i = 0; i < n; ++i) {
    p.samples[2 * i] = l.Samples()[i];
    p.samples[2 * i + 1] = r.Samples()[i];
  }
  return p;
}

Pcm Compose(const SongStyle& st) {
  const int rate = st.rate;
  Track16 bass(rate, st.seconds), pad(rate, st.seconds), lead(rate, st.seconds),
      drums(rate, st.seconds), arp(rate, st.seconds);
  Rng rng(st.seed);
  // At 120 beats per minute a beat is 0.5 s and a bar 2 s.
  const double beat = 60.0 / st.tempo;
  const double bar = 4 * beat;
  static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
  static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
  const int* scale = st.minor ? kMinor : kMajor;
  // Chord roots as scale degrees, four bars a progression.
  static const int kProgMinor[4][4] = {{0, 5, 2, 6}, {0, 3, 4, 0}, {0, 6, 5, 4}, {0, 2, 5, 4}};
  static const int kProgMajor[4][4] = {{0, 4, 5, 3}, {0, 3, 4, 4}, {0, 5, 3, 4}, {0, 2, 3, 4}};
  const int (*prog)[4] = st.minor ? kProgMinor : kProgMajor;
  const int progA = rng.Below(4), progB = rng.Below(4);
  auto degreeNote = [&](int deg, int octave) {
    // d wraps the degree into 0..6 and the octave advances by deg / 7: degree 9 in octave 1 is
    // scale step 2, two octaves up, which in minor is root + 24 + 3. Any negative degree counts as
    // one octave down.
    const int d = ((deg % 7) + 7) % 7;
    return st.root + 12 * (octave + (deg < 0 ? -1 : deg / 7)) + scale[d];
  };
  // Two melodic phrases of one bar each: eight eighth-note steps, degrees or rests (-99).
  auto makePhrase = [&]() {
    std::vector<int> p(8);
    int deg = 2 + rng.Below(3);
    for (int i = 0; i < 8; ++i) {
      // The first step is never a rest; a later step rests when Below(5) returns 0, and otherwise
      // the degree moves by Below(5) - 2 and is clamped to 0..9.
      if (i > 0 && rng.Below(5) == 0) {
        p[i] = -99;
        continue;
      }
      deg += rng.Below(5) - 2;
      deg = std::clamp(deg, 0, 9);
      p[i] = deg;
    }
    return p;
  };
  const std::vector<int> phrases[4] = {makePhrase(), makePhrase(), makePhrase(), makePhrase()};
  static const int kForm[8] = {0, 0, 1, 0, 2, 3, 2, 1};

  // Only whole bars get notes; time after the last full bar holds only echo tails and the fade.
  const int bars = static_cast<int>(st.seconds / bar);
  for (int b = 0; b < bars; ++b) {
    const double t0 = b * bar;
    const int section = (b / 8) % 4;           // 8-bar sections: A A B A
    const bool verseB = section == 2;
    const int chordDeg = (verseB ? prog[progB] : prog[progA])[b % 4];
    // The first two bars have no drums, arpeggio or lead; the last two drop the lead.
    const bool intro = b < 2, outro = b >= bars - 2;
    // Pad: the chord's three notes, held for the bar.
    for (int k = 0; k < 3; ++k) {
      // Degrees chordDeg, +2 and +4 form a triad; the second copy of each note sits 0.4% sharp to
      // thicken the pad.
      const double f = NoteHz(degreeNote(chordDeg + 2 * k, 0));
      pad.Tone(t0, bar, st.pad, f, f, 0.06, 0.3, 0.4, 3, 0.003);
      pad.Tone(t0, bar, st.pad, f * 1.004, f * 1.004, 0.05, 0.3, 0.4, 3, 0.0);
    }
    // Bass: root on the beats, the fifth on the off-beats of the second half.
    for (int q = 0; q < 8; ++q) {
      // Steps 3 and 7, the last eighth of each half bar, play degree +4; the others play the root,
      // two octaves down.
      const int deg = chordDeg + ((q % 4 == 3) ? 4 : 0);
      const double f = NoteHz(degreeNote(deg, -2));
      bass.Pluck(t0 + q * beat / 2, beat / 2 * 0.95, Wave::kSaw, f, 0.45, 0.18);
    }
    // Arpeggio on sixteenths in the busier sections.
    if (!intro && section != 0)
      for (int s = 0; s < 16; ++s) {
        const int deg = chordDeg + 2 * (s % 3) + (s % 8 >= 6 ? 7 : 0);
        arp.Pluck(t0 + s * beat / 4, beat / 4, Wave::kTriangle, NoteHz(degreeNote(deg, 1)), 0.12, 0.08);
      }
    // Drums.
    if (st.drums > 0 && !intro)
      for (int q = 0; q < 8; ++q) {
        const double t = t0 + q * beat / 2;
        // Level 1 kicks on steps 0 and 4 with a soft snare on step 6; level 2 adds snares on steps
        // 2 and 6 and sixteenth hats; level 3 adds kicks on steps 3 and 7. Seeds change with step
        // and bar, so hits differ.
        if (q % 4 == 0 || (st.drums >= 3 && q % 4 == 3)) drums.Kick(t, 0.9);
        if (st.drums >= 2 && q % 4 == 2) drums.Snare(t, 0.5, 100 + q + 8 * b);
        if (st.drums == 1 && q == 6) drums.Snare(t, 0.3, 100 + b);
        drums.Hat(t, st.drums >= 2 ? 0.35 : 0.2, 200 + q + 8 * b);
        if (st.drums >= 2) drums.Hat(t + beat / 4, 0.18, 300 + q + 8 * b);
      }
    // Lead melody from the phrase of this bar, transposed by the chord.
    if (!intro && !outro) {
      const std::vector<int>& ph = phrases[kForm[b % 8]];
      for (int i = 0; i < 8; ++i) {
        if (ph[i] == -99) continue;
        int len = 1;
        while (i + len < 8 && ph[i + len] == -99 && len < 3) ++len;
        const double f = NoteHz(degreeNote(ph[i] + (verseB ? 2 : 0), 1));
        lead.Tone(t0 + i * beat / 2, beat / 2 * len * 0.92, st.lead, f, f, 0.16, 0.01, 0.06, 5, 0.006);
      }
    }
  }
  // Filters and echoes run after every note is written, so they act on the whole stem.
  lead.LowPass(st.brightness);
  pad.LowPass(st.brightness * 0.5);
  lead.Echo(beat * 0.75, 0.3);
  arp.Echo(beat * 0.5, 0.25);
  Track16 left(rate, st.seconds), right(rate, st.seconds);
  left.Mix(bass, 0.9);
  right.Mix(bass, 0.9);
  left.Mix(drums, 0.8);
  right.Mix(drums, 0.8);
  left.Mix(pad, 0.9);
  // Unequal gains pan the parts: pad and arpeggio lean left, lead right, while bass and drums are
  // even.
  right.Mix(pad, 0.7);
  left.Mix(lead, 0.75);
  right.Mix(lead, 1.0);
  left.Mix(arp, 0.9);
  right.Mix(arp, 0.5);
  // Fade in over the first second and out over the last four.
  for (Track16* t : {&left, &right}) {
    auto& s = t->Samples();
    for (size_t i = 0; i < s.size(); ++i) {
      const double time = static_cast<double>(i) / rate;
      double g = std::min(1.0, time / 1.0);
      // Without fadeOut only the one-second fade-in applies.
      if (st.fadeOut) g = std::min(g, std::max(0.0, (st.seconds - time) / 4.0));
      s[i] *= static_cast<float>(g);
    }
  }
  float m = 0.0f;
  for (float v : left.Samples()) m = std::max(m, std::fabs(v));
  for (float v : right.Samples()) m = std::max(m, std::fabs(v));
  // One gain from the larger peak of both channels scales both to 0.85, keeping their balance;
  // silence keeps a gain of 1.
  const float g = m > 0.0f ? 0.85f / m : 1.0f;
  for (float& v : left.Samples()) v *= g;
  for (float& v : right.Samples()) v *= g;
  return Stereo(left, right);
}

}  // namespace datagen::media
