// The numbered audio items on the dummy driver: play, stop and rewind, restart, the end of
// a file, items with no file, playing before PrepareAll, files that cannot be loaded.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "AudioDecoder.h"
#include "MediaFixtures.h"
#include "OmegaMusic.h"
#include "TestFiles.h"

using audio::TOmegaMusic;

namespace {

class AudioItems : public ::testing::Test {
protected:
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

TEST_F(AudioItems, ItemWithNoFileIsNeverPlaying) {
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

TEST_F(AudioItems, PlayBeforePrepareAllIsSilent) {
  TOmegaMusic music;
  music.Items(0).LoadFromFile(dir + "long.wav");
  music.Items(0).Play();
  EXPECT_FALSE(music.Items(0).Playing());
  music.PrepareAll();
  music.Items(0).Play();
  EXPECT_TRUE(music.Items(0).Playing());
}

TEST_F(AudioItems, PlayStopRewindAndRestart) {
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

TEST_F(AudioItems, PlayingTurnsFalseAtTheEnd) {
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

TEST_F(AudioItems, ComponentsAndItemsPlayIndependently) {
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

TEST_F(AudioItems, WmaIsDecoded) {
  TOmegaMusic music;
  music.PrepareAll();
  music.Items(2).LoadFromFile(dir + "tone.wma");
  // WMA decoding drops about one codec frame (46 ms) of what was encoded.
  EXPECT_NEAR(music.Items(2).Duration(), 0.5, 0.1);
  music.Items(2).Play();
  EXPECT_TRUE(music.Items(2).Playing());
}

TEST_F(AudioItems, FilesThatCannotBeLoadedRaise) {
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
