// The numbered audio items on the dummy driver: play, stop and rewind, restart, the end of
// a file, items with no file, playing before PrepareAll, files that cannot be loaded; every
// case once with the files decoded whole and once with them streamed while they play.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "AudioDecoder.h"
#include "MediaFixtures.h"
#include "OmegaMusic.h"
#include "TestFiles.h"

using audio::TOmegaMusic;

namespace {

// The parameter is the length from which files are streamed: the default, so that every
// fixture is decoded whole, or a tenth of a second, so that every fixture is streamed.
class AudioItems : public ::testing::TestWithParam<double> {
protected:
  void SetUp() override { audio::SetStreamingFrom(GetParam()); }
  void TearDown() override { audio::SetStreamingFrom(10.0); }
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir = testfiles::MakeTempDir("audio");
    fixtures::WriteWav(dir + "short.wav", 0.25);
    fixtures::WriteWav(dir + "long.wav", 5.0, 44100, 2);
    fixtures::WriteWma(dir + "tone.wma", 0.5);
    std::ofstream(dir + "broken.wav") << "not a sound at all";
  }
  static std::string dir;
};
std::string AudioItems::dir;

// Waits (bounded) until the condition holds; the mixer runs in real time.
template <class F>
bool WaitFor(F&& condition, int timeoutMs = 4000) {
  for (int waited = 0; waited < timeoutMs; waited += 5) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return condition();
}

TEST_P(AudioItems, ItemWithNoFileIsNeverPlaying) {
  TOmegaMusic music;
  music.PrepareAll();
  auto& item = music.Items(7);
  item.Play();
  EXPECT_FALSE(item.Playing());
  item.Stop();
  EXPECT_EQ(item.Duration(), 0.0);
  EXPECT_EQ(item.Position(), 0.0);
  EXPECT_THROW(music.Items(32), std::out_of_range);
}

TEST_P(AudioItems, PlayBeforePrepareAllIsSilent) {
  TOmegaMusic music;
  music.Items(0).LoadFromFile(dir + "long.wav");
  music.Items(0).Play();
  EXPECT_FALSE(music.Items(0).Playing());
  music.PrepareAll();
  music.Items(0).Play();
  EXPECT_TRUE(music.Items(0).Playing());
}

TEST_P(AudioItems, PlayStopRewindAndRestart) {
  TOmegaMusic sound;
  sound.PrepareAll();
  auto& item = sound.Items(20);
  item.LoadFromFile(dir + "long.wav");
  EXPECT_NEAR(item.Duration(), 5.0, 0.01);
  item.Play();
  EXPECT_TRUE(item.Playing());
  ASSERT_TRUE(WaitFor([&] { return item.Position() >= 0.6; }));
  item.Stop();
  EXPECT_FALSE(item.Playing());
  EXPECT_EQ(item.Position(), 0.0);  // stopped and rewound
  item.Play();
  EXPECT_TRUE(item.Playing());
  EXPECT_LT(item.Position(), 0.5);  // from the beginning again
  // A play while it sounds starts it over instead of adding a second voice.
  ASSERT_TRUE(WaitFor([&] { return item.Position() >= 0.6; }));
  item.Play();
  EXPECT_TRUE(item.Playing());
  EXPECT_LT(item.Position(), 0.5);
  item.Stop();
}

TEST_P(AudioItems, PlayingTurnsFalseAtTheEnd) {
  TOmegaMusic sound;
  sound.PrepareAll();
  auto& item = sound.Items(3);
  item.LoadFromFile(dir + "short.wav");
  EXPECT_NEAR(item.Duration(), 0.25, 0.01);
  item.Play();
  EXPECT_TRUE(item.Playing());
  ASSERT_TRUE(WaitFor([&] { return !item.Playing(); }));
  EXPECT_NEAR(item.Position(), item.Duration(), 1e-9);
  // Ended items can be started again (the mission music is restarted that way).
  item.Play();
  EXPECT_TRUE(item.Playing());
}

TEST_P(AudioItems, ComponentsAndItemsPlayIndependently) {
  TOmegaMusic music, sound;
  music.PrepareAll();
  sound.PrepareAll();
  music.Items(31).LoadFromFile(dir + "long.wav");
  sound.Items(31).LoadFromFile(dir + "long.wav");
  sound.Items(0).LoadFromFile(dir + "long.wav");
  music.Items(31).Play();
  sound.Items(31).Play();
  sound.Items(0).Play();
  EXPECT_TRUE(music.Items(31).Playing());
  EXPECT_TRUE(sound.Items(31).Playing());
  EXPECT_TRUE(sound.Items(0).Playing());
  sound.Items(31).Stop();
  EXPECT_TRUE(music.Items(31).Playing());
  EXPECT_TRUE(sound.Items(0).Playing());
}

TEST_P(AudioItems, WmaIsDecoded) {
  TOmegaMusic music;
  music.PrepareAll();
  music.Items(2).LoadFromFile(dir + "tone.wma");
  // WMA decoding drops about one codec frame (46 ms) of what was encoded.
  EXPECT_NEAR(music.Items(2).Duration(), 0.5, 0.1);
  music.Items(2).Play();
  EXPECT_TRUE(music.Items(2).Playing());
}

TEST_P(AudioItems, FilesThatCannotBeLoadedRaise) {
  TOmegaMusic music;
  music.PrepareAll();
  for (const char* name : {"missing.wav", "broken.wav"}) {
    SCOPED_TRACE(name);
    auto& item = music.Items(4);
    EXPECT_THROW(item.LoadFromFile(dir + name), audio::EAudioError);
    EXPECT_FALSE(item.Playing());
    EXPECT_EQ(item.Duration(), 0.0);
  }
  // A failed load leaves the item without a file, not with the previous one.
  music.Items(5).LoadFromFile(dir + "short.wav");
  EXPECT_THROW(music.Items(5).LoadFromFile(dir + "missing.wav"), audio::EAudioError);
  music.Items(5).Play();
  EXPECT_FALSE(music.Items(5).Playing());
}

INSTANTIATE_TEST_SUITE_P(WholeAndStreamed, AudioItems, ::testing::Values(10.0, 0.1),
                         [](const auto& param) { return std::string(param.param > 1 ? "Whole" : "Streamed"); });

// Overwrites the file from `from` (a share of its length) to its end with random bytes.
void Damage(const std::string& path, double from) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekg(0, std::ios::end);
  const auto size = static_cast<std::streamoff>(f.tellg());
  const auto start = static_cast<std::streamoff>(double(size) * from);
  std::mt19937 random(7);
  std::vector<char> junk(std::size_t(size - start));
  for (char& c : junk) c = char(random());
  f.seekp(start);
  f.write(junk.data(), std::streamsize(junk.size()));
}

// A streamed file whose data breaks off or turns to garbage part way ends there: the item
// stops playing (no crash, no endless noise) and reports the end, and plays again from the top.
TEST(AudioStreaming, FileThatBreaksPartWayEndsTheItem) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string dir = testfiles::MakeTempDir("streaming");
  // One copy cut off after 40% of its bytes, another turned to garbage from there on.
  fixtures::WriteWma(dir + "cut.wma", 3.0);
  std::filesystem::resize_file(dir + "cut.wma", std::filesystem::file_size(dir + "cut.wma") * 2 / 5);
  fixtures::WriteWma(dir + "garbage.wma", 3.0);
  Damage(dir + "garbage.wma", 0.4);

  audio::SetStreamingFrom(1.0);
  TOmegaMusic music;
  music.PrepareAll();
  for (const char* file : {"cut.wma", "garbage.wma"}) {
    SCOPED_TRACE(file);
    auto& item = music.Items(1);
    item.LoadFromFile(dir + file);
    // Long enough to be streamed: the start decodes, the damage lies ahead.
    EXPECT_GT(item.Duration(), audio::StreamingFrom());
    for (int round = 0; round < 2; ++round) {
      item.Play();
      EXPECT_TRUE(item.Playing());
      ASSERT_TRUE(WaitFor([&] { return !item.Playing(); }, 5000));
      EXPECT_EQ(item.Position(), item.Duration());
    }
  }
  audio::SetStreamingFrom(10.0);
}

TEST(AudioDecoder, MonoFillsBothChannelsAtFullLevel) {
  std::string dir = testfiles::MakeTempDir("decoder");
  fixtures::WriteWav(dir + "mono.wav", 0.1, 44100, 1);
  audio::PcmBuffer pcm = audio::DecodeAudioFile(dir + "mono.wav", 44100, 2);
  ASSERT_EQ(pcm.Frames(), 4410u);
  int peak = 0;
  for (std::size_t i = 0; i < pcm.Frames(); ++i) {
    EXPECT_EQ(pcm.Samples[2 * i], pcm.Samples[2 * i + 1]);
    peak = std::max(peak, std::abs(int(pcm.Samples[2 * i])));
  }
  EXPECT_GE(peak, 7990);  // the fixture's peak is 8000
}

}  // namespace

namespace {

// A 16-bit PCM WAV whose header says `rate` and `channels`, with `frames` frames of a ramp.
void WriteWavHeader(const std::string& path, std::uint32_t rate, std::uint16_t channels, std::uint32_t frames) {
  const std::uint32_t data = frames * channels * 2;
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) f.put(char(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) f.put(char(v >> (8 * i))); };
  f << "RIFF";
  u32(36 + data);
  f << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  u32(rate * channels * 2);  // wraps for the absurd rates, as a crafted header may
  u16(std::uint16_t(channels * 2));
  u16(16);
  f << "data";
  u32(data);
  for (std::uint32_t i = 0; i < frames * channels; ++i) u16(std::uint16_t(i * 37));
}

}  // namespace

// A header whose sample rate or channel count no real sound file has is refused with the
// loader's error naming the file, before the resampler is set up for it (converting from an
// absurd rate would build gigabytes of filter tables); the rates at the ends of the range
// still decode.
TEST(AudioDecoder, RateOrChannelCountNoSoundFileHasIsRefused) {
  const std::string dir = testfiles::MakeTempDir("rates");
  struct TCase {
    std::uint32_t rate;
    std::uint16_t channels;
    const char* refusal;  // nullptr: decodes
  };
  const TCase cases[] = {
      {2147483647, 2, "unsupported sample rate (2147483647 Hz)"},
      {999, 1, "unsupported sample rate (999 Hz)"},
      {768001, 1, "unsupported sample rate (768001 Hz)"},
      {44100, 65, "unsupported channel count (65)"},
      {1000, 1, nullptr},
      {768000, 2, nullptr},
  };
  for (const TCase& c : cases) {
    const std::string path = dir + "rate" + std::to_string(c.rate) + "x" + std::to_string(c.channels) + ".wav";
    SCOPED_TRACE(path);
    WriteWavHeader(path, c.rate, c.channels, 2000);
    const std::string result = testfiles::RunWithMemoryLimit(64 << 20, [&] {
      const audio::PcmBuffer pcm = audio::DecodeAudioFile(path, 44100, 2);
      if (pcm.Frames() == 0) throw std::runtime_error("nothing decoded");
    });
    EXPECT_EQ(result, c.refusal ? "Cannot load the sound file " + path + ": " + c.refusal : std::string("ok"));
  }
}
