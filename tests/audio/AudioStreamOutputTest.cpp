// What the mixer really plays for streamed items, written by SDL's disk driver: every sample
// of the file in order, with nothing lost or repeated where blocks or the mixer's loop of
// silence join, and two streamed items at once adding up sample by sample. (The device is
// opened once a process, hence a test program of its own.)
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "AudioDecoder.h"
#include "AudioDevice.h"
#include "MediaFixtures.h"
#include "OmegaMusic.h"
#include "TestFiles.h"

namespace {

std::vector<std::int16_t> ReadRaw(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

std::size_t FirstSound(const std::vector<std::int16_t>& s, std::size_t from = 0) {
  while (from < s.size() && s[from] == 0) ++from;
  return from;
}

TEST(AudioStreamOutput, StreamedItemsPlayEverySampleInOrder) {
  const std::string dir = testfiles::MakeTempDir("streamout");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (dir + "out.raw").c_str(), 1);
  // Mono 22.05 kHz: the stream resamples and spreads to both channels on the way.
  fixtures::WriteWav(dir + "a.wav", 1.5, 22050, 1, 440.0);
  fixtures::WriteWav(dir + "b.wav", 1.0, 22050, 1, 1250.0);
  const audio::PcmBuffer a = audio::DecodeAudioFile(dir + "a.wav", 44100, 2);
  const audio::PcmBuffer b = audio::DecodeAudioFile(dir + "b.wav", 44100, 2);

  audio::SetStreamingFrom(0.1);
  {
    audio::TOmegaMusic music;
    music.PrepareAll();
    ASSERT_TRUE(audio::DeviceAvailable());
    music.Items(0).LoadFromFile(dir + "a.wav");
    music.Items(1).LoadFromFile(dir + "b.wav");
    music.Items(0).Play();
    music.Items(1).Play();
    for (int waited = 0; waited < 10000 && (music.Items(0).Playing() || music.Items(1).Playing()); waited += 5)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(music.Items(0).Playing());
    EXPECT_FALSE(music.Items(1).Playing());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the last block reaches the file
  }
  Mix_CloseAudio();  // flushes the output file
  audio::SetStreamingFrom(10.0);

  const std::vector<std::int16_t> out = ReadRaw(dir + "out.raw");
  const std::size_t start = FirstSound(out);
  ASSERT_LT(start, out.size());
  // a's first sound is the output's first sound; b started some whole frames later.
  const std::size_t aStart = FirstSound(a.Samples);
  ASSERT_GE(start, aStart);
  const std::size_t base = start - aStart;  // where a's first sample went
  const std::size_t end = base + a.Samples.size();  // a is the longer; b ends before it
  ASSERT_GE(out.size(), end);
  std::size_t mismatches = 1;
  for (std::size_t lag = 0; lag <= a.Samples.size() - b.Samples.size() && mismatches != 0; lag += 2) {
    mismatches = 0;
    for (std::size_t i = 0; i < end - base && mismatches == 0; ++i) {
      int expected = i < a.Samples.size() ? a.Samples[i] : 0;
      if (i >= lag && i - lag < b.Samples.size()) expected += b.Samples[i - lag];
      if (out[base + i] != expected) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0u) << "the mixed output is not a + b sample by sample";
}

}  // namespace
