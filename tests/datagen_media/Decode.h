#pragma once
// Decoding the generated audio and video with FFmpeg, as the game's players do.
#include <cstdint>
#include <string>
#include <vector>

namespace media_test {

struct Audio {
  bool ok = false;
  std::string error;
  int rate = 0;
  int channels = 0;
  std::vector<float> mono;  // all channels averaged
  double containerSeconds = 0.0;  // the duration the file's header gives
  double Seconds() const { return rate ? static_cast<double>(mono.size()) / rate : 0.0; }
};
// Decodes the whole file, or its first maxSeconds when that is above 0.
Audio DecodeAudio(const std::string& path, double maxSeconds = 0.0);

struct Video {
  bool ok = false;
  std::string error;
  int width = 0, height = 0;
  int frames = 0;
  // Mean luma (0..255) of every decoded frame.
  std::vector<double> brightness;
};
Video DecodeVideo(const std::string& path);

}  // namespace media_test
