// Sound effects (sound\*.wav, sound\load.wma and the four weapon sounds sound\<weapon>.wma)
// and music (music\*.wma: the menu, credits, mission-end and battle themes and the music of
// every map of the campaign). The launcher's Music\MenuTheme.wma is the menu theme itself.
#include <cmath>
#include <string>

#include "../Campaign.h"
#include "Encoders.h"
#include "Output.h"
#include "Registry.h"
#include "Synth.h"

namespace datagen::media {

namespace {

// Every sound in this file is built at this sample rate, and each Track16 made here is given it.
constexpr int kRate = 44100;
// This is the bit rate of the music files. The sound-effect WMAs written at the end of MediaSounds
// use 96000 instead.
constexpr int kMusicBitRate = 64000;

// Converts a MIDI note number to a frequency in equal temperament. Note 69 gives 440 Hz, 57 gives
// 220 Hz and 81 gives 880 Hz, and each semitone multiplies the frequency by 2^(1/12).
double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Layers three parts: noise low-passed at rumbleCut, a sine falling from boom to 0.4 of it over
// 0.7 of the length, and a separately seeded 0.08 s noise crack. The sine and the crack are mixed
// in after LowPass, so the filter only touches the rumble. Each call passes a different seed, so
// the explosions do not share their noise.
Track16 Explosion(double seconds, double boom, double rumbleCut, std::uint32_t seed) {
  Track16 t(kRate, seconds);
  t.Tone(0, seconds, Wave::kNoise, 1, 1, 0.9, 0.002, seconds * 0.9, seed);
  t.LowPass(rumbleCut);
  Track16 b(kRate, seconds);
  b.Tone(0, seconds * 0.7, Wave::kSine, boom, boom * 0.4, 0.8, 0.002, seconds * 0.6);
  t.Mix(b, 1.0);
  // A sharper crack at the start.
  Track16 c(kRate, seconds);
  c.Tone(0, 0.08, Wave::kNoise, 1, 1, 0.6, 0.001, 0.07, seed + 1);
  t.Mix(c, 1.0);
  t.Normalise(0.9);
  return t;
}

// A square wave falls to 0.6 of f, and a noise burst of half the length is added to it. The 5 kHz
// low-pass runs after both, so it softens the square's harmonics as well as the noise.
Track16 Hit(double f, double seconds, std::uint32_t seed) {
  Track16 t(kRate, seconds);
  t.Tone(0, seconds, Wave::kSquare, f, f * 0.6, 0.4, 0.001, seconds * 0.8);
  t.Tone(0, seconds * 0.5, Wave::kNoise, 1, 1, 0.5, 0.001, seconds * 0.4, seed);
  t.LowPass(5000);
  t.Normalise(0.8);
  return t;
}

// A single tone glides from f0 to f1. There is no filter or Normalise here, so level alone sets
// how loud it is.
Track16 Click(double f0, double f1, double seconds, Wave w, double level) {
  Track16 t(kRate, seconds);
  t.Tone(0, seconds, w, f0, f1, level, 0.001, seconds * 0.7);
  return t;
}

// The main tone sweeps from f0 to f1. With shimmer, two sine partials follow the same sweep at 2
// and 3.01 times the frequency. All three then share the 6 kHz filter and the final level.
Track16 Sweep(double seconds, double f0, double f1, Wave w, bool shimmer) {
  Track16 t(kRate, seconds);
  t.Tone(0, seconds, w, f0, f1, 0.35, 0.05, 0.2, 1, 0.01);
  if (shimmer) {
    t.Tone(0, seconds, Wave::kSine, f0 * 2, f1 * 2, 0.2, 0.05, 0.2, 1, 0.02);
    t.Tone(0, seconds, Wave::kSine, f0 * 3.01, f1 * 3.01, 0.12, 0.05, 0.2);
  }
  t.LowPass(6000);
  t.Normalise(0.8);
  return t;
}

Track16 Whoosh(double seconds, double cut0, std::uint32_t seed, bool beep) {
  Track16 t(kRate, seconds);
  t.Tone(0, seconds, Wave::kNoise, 1, 1, 0.8, seconds * 0.3, seconds * 0.6, seed);
  t.LowPass(cut0);
  t.Tone(0, seconds, Wave::kSaw, 90, 60, 0.25, 0.05, seconds * 0.5);
  if (beep)
    for (int i = 0; i < 4; ++i) t.Tone(0.05 + 0.12 * i, 0.05, Wave::kSine, 1800, 1800, 0.25, 0.002, 0.02);
  t.Normalise(0.85);
  return t;
}

// A short rising or falling run of notes (jingles): notes as MIDI numbers, one every step.
Track16 Arpeggio(const std::vector<int>& notes, double step, double tail, Wave w, double level) {
  // The track is long enough for every note start plus the tail. The powerup's 5 notes at 0.06 s
  // with a 0.25 s tail give 0.55 s. With no notes the track is just the tail, and it stays silent.
  Track16 t(kRate, notes.size() * step + tail);
  for (size_t i = 0; i < notes.size(); ++i) {
    // Every note but the last rings for 1.6 steps, so it overlaps the next one. The last note
    // rings to the end of the track.
    const double len = (i + 1 == notes.size()) ? step + tail : step * 1.6;
    t.Pluck(i * step, len, w, Hz(notes[i]), level, i + 1 == notes.size() ? tail * 0.4 : step * 1.2);
    // Adds the same note an octave up (MIDI +12) as a sine at 0.4 of the level.
    t.Pluck(i * step, len, Wave::kSine, Hz(notes[i] + 12), level * 0.4, step);
  }
  // Echo runs before LowPass and Normalise, so the filter and the final level cover the echoes as
  // well.
  t.Echo(step * 1.5, 0.3);
  t.LowPass(7000);
  t.Normalise(0.85);
  return t;
}

// Four square beeps 0.3 s apart alternate between 880 Hz for even i and 660 Hz for odd i. The last
// one ends at 0.9 + 0.28 = 1.18 s, inside the 1.2 s track.
Track16 Alarm() {
  Track16 t(kRate, 1.2);
  for (int i = 0; i < 4; ++i) t.Tone(i * 0.3, 0.28, Wave::kSquare, i % 2 ? 660 : 880, i % 2 ? 660 : 880, 0.4, 0.01, 0.03);
  t.LowPass(4000);
  t.Normalise(0.8);
  return t;
}

// Five sine partials on 110 Hz sit at inharmonic ratios, and each is quieter in proportion to its
// ratio (0.3 / r). A noise strike and a saw chord on MIDI 45, 52, 57 and 60 (110 to about 262 Hz)
// are added. The chord is low-passed on its own before it is mixed in.
Track16 Gong(double seconds) {
  Track16 t(kRate, seconds);
  for (double r : {1.0, 1.48, 2.03, 2.74, 3.9}) t.Pluck(0, seconds, Wave::kSine, 110 * r, 0.3 / r, seconds * 0.35);
  t.Tone(0, 0.15, Wave::kNoise, 1, 1, 0.4, 0.001, 0.14, 9);
  Track16 stab(kRate, seconds);
  for (int n : {45, 52, 57, 60}) stab.Tone(0.0, 1.2, Wave::kSaw, Hz(n), Hz(n), 0.15, 0.02, 0.8);
  stab.LowPass(1800);
  t.Mix(stab, 1.0);
  t.Normalise(0.9);
  return t;
}

// Six held triangle notes, MIDI 57 to 76, form an A major chord over two octaves, with an echo at
// 0.19 s.
Track16 Shimmer(double seconds) {
  Track16 t(kRate, seconds);
  for (int n : {57, 61, 64, 69, 73, 76}) t.Tone(0, seconds, Wave::kTriangle, Hz(n), Hz(n), 0.12, seconds * 0.4, seconds * 0.5, 1, 0.004);
  t.Echo(0.19, 0.35);
  t.Normalise(0.8);
  return t;
}

// Weapon sounds for the four primary weapons.
Track16 WeaponSound(int w) {
  // Any w outside 0 to 2 falls through to the machine gun. For w 3 the same sound also becomes
  // sound\machinegun.wma.
  switch (w) {
    case 0: {  // laser: a bright falling zap
      Track16 t(kRate, 0.35);
      t.Tone(0, 0.3, Wave::kSquare, 2400, 300, 0.35, 0.002, 0.1);
      t.Tone(0, 0.3, Wave::kSine, 1200, 150, 0.3, 0.002, 0.1);
      t.LowPass(6000);
      t.Normalise(0.8);
      return t;
    }
    case 1: {  // plasma: a bubbling wobble
      Track16 t(kRate, 0.45);
      t.Tone(0, 0.4, Wave::kSaw, 200, 700, 0.35, 0.005, 0.2, 1, 0.08);
      t.Tone(0, 0.4, Wave::kSine, 400, 1400, 0.2, 0.005, 0.2, 1, 0.05);
      t.LowPass(2500);
      t.Normalise(0.8);
      return t;
    }
    case 2: {  // gauss: a charged crack with a ring
      Track16 t(kRate, 0.5);
      t.Tone(0, 0.06, Wave::kNoise, 1, 1, 0.7, 0.001, 0.05, 21);
      t.Pluck(0, 0.45, Wave::kSine, 1900, 0.4, 0.12);
      t.Pluck(0, 0.45, Wave::kSine, 2870, 0.2, 0.08);
      t.Tone(0, 0.2, Wave::kSaw, 120, 60, 0.3, 0.002, 0.15);
      t.Normalise(0.8);
      return t;
    }
    default: {  // machine gun: a short burst of three shots
      Track16 t(kRate, 0.3);
      // Three shots 0.075 s apart, each a noise crack with its own seed plus a falling square. The
      // last one ends at 0.15 + 0.06 = 0.21 s of the 0.3 s track.
      for (int i = 0; i < 3; ++i) {
        t.Tone(i * 0.075, 0.06, Wave::kNoise, 1, 1, 0.7, 0.001, 0.05, 30 + i);
        t.Tone(i * 0.075, 0.05, Wave::kSquare, 180, 90, 0.3, 0.001, 0.04);
      }
      t.LowPass(3500);
      t.Normalise(0.85);
      return t;
    }
  }
}

// The name is taken relative to the sound folder, and the track is written as one channel.
void Wav(Output& out, const std::string& name, const Track16& t) {
  out.Write("sound\\" + name, EncodeWav(Mono(t)));
}

// Unlike Wav, path here is the full output path. The same track goes to both channels.
void Wma(Output& out, const std::string& path, const Track16& t, int bitRate) {
  out.Write(path, EncodeWma(Stereo(t, t), bitRate));
}

// Derives a mission's song from its index alone, so every run gives the same result. Roots and
// tempos repeat every 8 missions, brightness every 4, and mode and pad every 3. For i = 1 the
// result is seed 317, root 52, tempo 126, major, 2 drums, saw lead, saw pad and brightness 2050.
SongStyle MissionStyle(int i) {
  SongStyle s;
  s.seed = 300u + 17u * i;
  // The song runs one minute past the mission's WaveMinutes, so 5 minutes gives 360 s. i must be a
  // valid index into kMissions.
  s.seconds = campaign::kMissions[i].WaveMinutes * 60.0 + 60.0;
  static const int kRoots[8] = {57, 52, 55, 50, 53, 48, 54, 47};
  static const double kTempo[8] = {118, 126, 112, 132, 122, 138, 128, 144};
  s.root = kRoots[i % 8];
  s.tempo = kTempo[i % 8];
  s.minor = i % 3 != 1;
  s.drums = i < 2 ? 2 : 3;
  s.lead = i % 2 ? Wave::kSaw : Wave::kSquare;
  s.pad = i % 3 == 2 ? Wave::kTriangle : Wave::kSaw;
  s.brightness = 1800 + 250 * (i % 4);
  return s;
}

template <int N>
void MissionMusic(Output& out) {
  // Missions past kMissionCount get no file. This lets all eight generators be registered whatever
  // the mission count is.
  if (N >= campaign::kMissionCount) return;
  out.Write(std::string("music\\") + campaign::kMissions[N].Music,
            EncodeWma(Compose(MissionStyle(N)), kMusicBitRate));
}

// Registration runs during static initialisation. The && chain evaluates left to right and stops
// calling at the first registration that returns false.
[[maybe_unused]] const bool kMissionMusicRegistered =
    RegisterGenerator("MediaMusicMission1", &MissionMusic<0>) &&
    RegisterGenerator("MediaMusicMission2", &MissionMusic<1>) &&
    RegisterGenerator("MediaMusicMission3", &MissionMusic<2>) &&
    RegisterGenerator("MediaMusicMission4", &MissionMusic<3>) &&
    RegisterGenerator("MediaMusicMission5", &MissionMusic<4>) &&
    RegisterGenerator("MediaMusicMission6", &MissionMusic<5>) &&
    RegisterGenerator("MediaMusicMission7", &MissionMusic<6>) &&
    RegisterGenerator("MediaMusicMission8", &MissionMusic<7>);
// Pairs with the eight registrations above. A campaign of more than eight missions stops the build
// instead of leaving some missions without music.
static_assert(campaign::kMissionCount <= 8, "one music generator per mission");

}  // namespace

}  // namespace datagen::media

DATAGEN_GENERATOR(MediaSounds) {
  using namespace datagen::media;
  // Weapon 0 is the laser, so laser.wav matches the sound\laser.wma written at the end.
  Wav(out, "laser.wav", WeaponSound(0));
  Wav(out, "velmuk.wav", Shimmer(2.2));
  Wav(out, "powerup.wav", Arpeggio({72, 76, 79, 84, 88}, 0.06, 0.25, Wave::kSquare, 0.4));
  Wav(out, "exp0.wav", Explosion(1.0, 90, 1200, 11));
  Wav(out, "exp1.wav", Explosion(1.3, 70, 900, 12));
  Wav(out, "exp2.wav", Explosion(0.8, 120, 1800, 13));
  Wav(out, "exp3.wav", Explosion(1.6, 55, 700, 14));
  Wav(out, "exit.wav", Whoosh(1.4, 2500, 15, false));
  Wav(out, "endmis.wav", Gong(2.8));
  Wav(out, "alarm.wav", Alarm());
  Wav(out, "exphit.wav", Explosion(0.7, 160, 2500, 16));
  Wav(out, "hit.wav", Hit(900, 0.12, 17));
  Wav(out, "hit2.wav", Hit(1200, 0.1, 18));
  Wav(out, "hit3.wav", Hit(700, 0.15, 19));
  Wav(out, "hit4.wav", Hit(1500, 0.09, 20));
  Wav(out, "click1.wav", Click(1800, 1500, 0.04, Wave::kSquare, 0.4));
  Wav(out, "flash.wav", Sweep(0.35, 2000, 200, Wave::kSaw, false));
  Wav(out, "click3.wav", Arpeggio({76, 83}, 0.06, 0.1, Wave::kSquare, 0.4));
  Wav(out, "click2.wav", Click(2600, 2600, 0.025, Wave::kTriangle, 0.35));
  Wav(out, "rocket1.wav", Whoosh(0.9, 3000, 22, true));
  Wav(out, "rocket2.wav", Whoosh(0.8, 2000, 23, false));
  Wav(out, "inv_bgn.wav", Sweep(1.0, 200, 1600, Wave::kTriangle, true));
  Wav(out, "inv_end.wav", Sweep(0.9, 1600, 200, Wave::kTriangle, true));
  {
    // The enemy shot is built in place: a square rising from 500 to 1500 Hz, filtered and
    // normalised the way the helpers do it.
    Track16 t(kRate, 0.4);
    t.Tone(0, 0.35, Wave::kSquare, 500, 1500, 0.3, 0.003, 0.1, 1, 0.15);
    t.LowPass(3000);
    t.Normalise(0.75);
    Wav(out, "enemyshoot.wav", t);
  }
  {
    // Starts from a short, dull explosion and adds a square falling from 140 to 70 Hz. Normalise
    // runs again because the added tone changes the peak.
    Track16 t = Explosion(0.5, 70, 600, 24);
    t.Tone(0, 0.3, Wave::kSquare, 140, 70, 0.5, 0.001, 0.2);
    t.Normalise(0.9);
    Wav(out, "playerhit.wav", t);
  }
  Wav(out, "cannon.wav", Explosion(0.6, 60, 500, 25));
  // Seven notes at 0.14 s plus a 1.4 s tail make 2.38 s. These WMAs use 96000 b/s rather than
  // kMusicBitRate.
  Wma(out, "sound\\load.wma", Arpeggio({57, 60, 64, 69, 72, 76, 81}, 0.14, 1.4, Wave::kTriangle, 0.4), 96000);
  static const char* kWeapons[] = {"laser", "plasma", "gauss", "machinegun"};
  // The order of kWeapons matches WeaponSound cases 0 to 3.
  for (int w = 0; w < 4; ++w) Wma(out, std::string("sound\\") + kWeapons[w] + ".wma", WeaponSound(w), 96000);
}

DATAGEN_GENERATOR(MediaMusicMenu) {
  using namespace datagen::media;
  // Fields not set here keep SongStyle's defaults. Unlike the credits, the menu leaves minor
  // unset.
  SongStyle menu;
  menu.seed = 11;
  menu.seconds = 120;
  menu.tempo = 96;
  menu.root = 57;
  menu.drums = 1;
  menu.lead = Wave::kTriangle;
  menu.brightness = 2200;
  out.Write("music\\menutheme.wma", EncodeWma(Compose(menu), kMusicBitRate));
}

DATAGEN_GENERATOR(MediaMusicCredits) {
  using namespace datagen::media;
  SongStyle credits;
  credits.seed = 23;
  credits.seconds = 90;
  credits.tempo = 108;
  credits.root = 60;
  credits.minor = false;
  credits.drums = 1;
  credits.lead = Wave::kSquare;
  out.Write("music\\creditstheme.wma", EncodeWma(Compose(credits), kMusicBitRate));
}

DATAGEN_GENERATOR(MediaMusicBattle) {
  using namespace datagen::media;
  SongStyle battle;
  battle.seed = 37;
  battle.seconds = 150;
  battle.tempo = 152;
  battle.root = 50;
  battle.drums = 3;
  battle.lead = Wave::kSaw;
  battle.brightness = 3000;
  out.Write("music\\battletheme.wma", EncodeWma(Compose(battle), kMusicBitRate));
}

DATAGEN_GENERATOR(MediaMusicMissionEnd) {
  using namespace datagen::media;
  // The mission-end theme: a short fanfare.
  Track16 l = Arpeggio({60, 64, 67, 72, 67, 72, 76, 79, 84}, 0.22, 4.0, Wave::kSaw, 0.35);
  // The right channel plays a lower line with the same number of notes and the same step. Both
  // tracks are therefore 9 × 0.22 + 4 = 5.98 s long, and their notes start together.
  Track16 r = Arpeggio({48, 55, 60, 64, 60, 64, 67, 72, 76}, 0.22, 4.0, Wave::kSquare, 0.3);
  // Arpeggio has already normalised each track, but this extra low-pass changes the peaks, so each
  // channel is normalised again.
  l.LowPass(2400);
  r.LowPass(2400);
  l.Normalise(0.85);
  r.Normalise(0.85);
  // This is the only theme here whose left and right channels differ.
  out.Write("music\\missionend.wma", EncodeWma(Stereo(l, r), kMusicBitRate));
}
