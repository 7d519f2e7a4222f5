#pragma once
// Audio and video file encoders of the data set: PCM WAV, WMA (wmav2 in ASF) and the MPEG-1
// intro video in an MPEG program stream, all through FFmpeg's encoders with bit-exact flags so
// that two runs give the same bytes.
#include <cstdint>
#include <functional>
#include <vector>

namespace datagen::media {

using Bytes = std::vector<std::uint8_t>;

// Interleaved float samples in -1..1.
struct Pcm {
  int rate = 44100;
  int channels = 1;
  std::vector<float> samples;
  double Seconds() const { return channels ? static_cast<double>(samples.size()) / channels / rate : 0.0; }
};

// 16-bit PCM WAV (RIFF, WAVE_FORMAT_PCM).
Bytes EncodeWav(const Pcm& pcm);
// WMA version 2 in an ASF container at the given bit rate (bits per second). The stream is
// padded with silence to whole codec frames plus one, so the decoded length is at least the
// length given.
Bytes EncodeWma(const Pcm& pcm, int bitRate);
// MPEG-1 video in an MPEG-PS file: `frames` pictures of width x height at `fps`, each drawn
// by `frame(index, rgba)` into an RGBA buffer of width * height * 4 bytes.
Bytes EncodeMpeg1(int width, int height, int fps, int frames,
                  const std::function<void(int, std::vector<std::uint8_t>&)>& frame);

}  // namespace datagen::media
