// Sounds, music and the intro video decoded with FFmpeg, and a second generation of the media
// compared byte for byte with the build's.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Campaign.h"
#include "Decode.h"
#include "Generation.h"

namespace {

namespace fs = std::filesystem;
using datagen::campaign::kMissions;

std::string Find(const std::string& gamePath) {
  return datagen_test::Resolve(fs::path(SKV_GAME_DIR), gamePath).string();
}

double Peak(const std::vector<float>& s) {
  double p = 0.0;
  for (float v : s) p = std::max(p, static_cast<double>(std::fabs(v)));
  return p;
}

TEST(MediaAudio, EverySoundItemDecodesToItsLength) {
  struct Item {
    const char* path;
    double minSeconds, maxSeconds;
  };
  const Item items[] = {
      {"sound\\laser.wav", 0.2, 1}, {"sound\\load.wma", 1.5, 5}, {"sound\\velmuk.wav", 1, 4},
      {"sound\\powerup.wav", 0.2, 2}, {"sound\\exp0.wav", 0.5, 3}, {"sound\\exp1.wav", 0.5, 3},
      {"sound\\exp2.wav", 0.5, 3}, {"sound\\exp3.wav", 0.5, 3}, {"sound\\exit.wav", 0.5, 3},
      {"sound\\endmis.wav", 1, 5}, {"sound\\alarm.wav", 0.5, 3}, {"sound\\exphit.wav", 0.3, 2},
      {"sound\\hit.wav", 0.05, 1}, {"sound\\hit2.wav", 0.05, 1}, {"sound\\hit3.wav", 0.05, 1},
      {"sound\\hit4.wav", 0.05, 1}, {"sound\\click1.wav", 0.01, 0.5}, {"sound\\flash.wav", 0.1, 1},
      {"sound\\click3.wav", 0.05, 1}, {"sound\\click2.wav", 0.01, 0.5}, {"sound\\rocket1.wav", 0.3, 2},
      {"sound\\rocket2.wav", 0.3, 2}, {"sound\\inv_bgn.wav", 0.3, 2}, {"sound\\inv_end.wav", 0.3, 2},
      {"sound\\enemyshoot.wav", 0.1, 1}, {"sound\\playerhit.wav", 0.2, 2}, {"sound\\cannon.wav", 0.2, 2},
      {"sound\\laser.wma", 0.2, 1.5}, {"sound\\plasma.wma", 0.2, 1.5}, {"sound\\gauss.wma", 0.2, 1.5},
      {"sound\\machinegun.wma", 0.2, 1.5}, {"music\\missionend.wma", 4, 20},
  };
  for (const Item& it : items) {
    const auto a = media_test::DecodeAudio(Find(it.path));
    ASSERT_TRUE(a.ok) << it.path << ": " << a.error;
    EXPECT_GE(a.Seconds(), it.minSeconds) << it.path;
    EXPECT_LE(a.Seconds(), it.maxSeconds) << it.path;
    EXPECT_GT(Peak(a.mono), 0.2) << it.path << " is (nearly) silent";
  }
}

// Music plays once and is not looped: each mission's music outlasts its waves, and every
// piece carries a melody (many different pitches), not a single tone.
TEST(MediaAudio, MusicOutlastsTheWavesAndHasAMelody) {
  std::vector<std::pair<std::string, double>> pieces = {
      {"music\\menutheme.wma", 60}, {"Music\\MenuTheme.wma", 60},
      {"music\\creditstheme.wma", 60}, {"music\\battletheme.wma", 90}};
  for (const auto& ms : kMissions) pieces.push_back({std::string("music\\") + ms.Music, ms.WaveMinutes * 60.0 + 30});
  for (const auto& [path, minSeconds] : pieces) {
    const auto a = media_test::DecodeAudio(Find(path), 40.0);
    ASSERT_TRUE(a.ok) << path << ": " << a.error;
    EXPECT_GE(a.containerSeconds, minSeconds) << path;
    EXPECT_GT(Peak(a.mono), 0.3) << path;
    // Zero crossings per quarter second over the first 40 seconds: a melody over changing
    // chords gives many different rates; one held tone gives one.
    std::set<int> rates;
    const size_t win = static_cast<size_t>(a.rate / 4);
    for (size_t start = 0; start + win < a.mono.size() && start < static_cast<size_t>(a.rate) * 40; start += win) {
      int zc = 0;
      for (size_t i = start + 1; i < start + win; ++i) zc += (a.mono[i - 1] < 0) != (a.mono[i] < 0);
      rates.insert(zc / 10);
    }
    EXPECT_GE(rates.size(), 12u) << path;
  }
}

TEST(MediaVideo, IntroDecodesToFramesWithATitle) {
  const auto v = media_test::DecodeVideo(Find("Video\\intro.mpg"));
  ASSERT_TRUE(v.ok) << v.error;
  EXPECT_EQ(v.width, 640);
  EXPECT_EQ(v.height, 480);
  EXPECT_GE(v.frames, 75);
  EXPECT_LE(v.frames, 250);
  // Dark at the start and the end, brighter while the title shows.
  ASSERT_GE(v.brightness.size(), 80u);
  EXPECT_GT(v.brightness[75], v.brightness[0] + 3.0);
  EXPECT_LT(v.brightness.back(), 25.0);
}

TEST(MediaDeterminism, ASecondGenerationGivesTheSameBytes) {
  const fs::path second = datagen_test::Generate(
      "MediaShips,MediaAliens,MediaBosses,MediaItems,MediaMenuScene,MediaMaps,MediaEnemyTypes,"
      "MediaSounds,MediaIntroVideo,MediaMusicMissionEnd,MediaMusicMission1");
  const auto files = datagen_test::ListFiles(second);
  EXPECT_GE(files.size(), 250u);
  for (const std::string& f : files) {
    const auto a = datagen_test::ReadAll(fs::path(SKV_GAME_DIR) / f);
    const auto b = datagen_test::ReadAll(second / f);
    EXPECT_TRUE(a == b) << f;
  }
  fs::remove_all(second);
}

}  // namespace
