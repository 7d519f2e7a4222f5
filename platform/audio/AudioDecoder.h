#pragma once
// Whole-file audio decoding through FFmpeg (WAV, WMA, MP2 and whatever else FFmpeg reads),
// converted to interleaved signed 16-bit PCM of a given rate and channel count.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace audio {

// A file that cannot be read or decoded. what() names the file and the reason.
class EAudioError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct PcmBuffer {
  std::vector<std::int16_t> Samples;  // interleaved
  int Rate = 0;
  int Channels = 0;
  std::size_t Frames() const { return Channels ? Samples.size() / Channels : 0; }
  double Seconds() const { return Rate ? double(Frames()) / Rate : 0.0; }
};

// Decodes the first audio stream of the file at `nativePath`. A mono source fills both
// channels at full level. Raises EAudioError when the file is missing, holds no audio
// stream or cannot be decoded.
PcmBuffer DecodeAudioFile(const std::string& nativePath, int rate, int channels);

}  // namespace audio
