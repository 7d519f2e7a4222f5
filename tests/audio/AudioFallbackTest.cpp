// With an audio driver that cannot open, the items fall back to the dummy driver and still
// play, end and stop. (The device is opened once a process, hence a test program of its own.)
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "AudioDevice.h"
#include "MediaFixtures.h"
#include "OmegaMusic.h"
#include "TestFiles.h"

TEST(AudioFallback, UnusableDriverFallsBackAndItemsStillPlay) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string dir = testfiles::MakeTempDir("fallback");
  fixtures::WriteWav(dir + "beep.wav", 0.2);
  audio::TOmegaMusic sound;
  sound.PrepareAll();
  EXPECT_TRUE(audio::DeviceAvailable());
  auto& item = sound.Items(9);
  item.LoadFromFile(dir + "beep.wav");
  item.Play();
  EXPECT_TRUE(item.Playing());
  for (int waited = 0; waited < 4000 && item.Playing(); waited += 5)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(item.Playing());
}
