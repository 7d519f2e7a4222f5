#pragma once
// Audio decoding through FFmpeg (WAV, WMA, MP2 and whatever else FFmpeg reads), converted to
// interleaved signed 16-bit PCM of a given rate and channel count: a whole file at once, or
// block by block from the file's bytes held in memory (for long pieces of music).
#include <cstdint>
#include <memory>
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

using FileBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The bytes of the file at `nativePath`. Raises EAudioError when it cannot be read.
FileBytes ReadAudioFile(const std::string& nativePath);

// Decodes the first audio stream of a file held in memory, a block at a time. A mono source
// fills both channels at full level. Construction opens the file and decodes its start, and
// raises EAudioError when it holds no audio stream or its start cannot be decoded. A stream
// is used by one thread at a time; Read never throws: damaged data further on ends the
// stream early, as if the file ended there.
class AudioStream {
public:
  AudioStream(FileBytes bytes, const std::string& nativePath, int rate, int channels);
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // Writes up to `frames` frames to `out` and returns how many it wrote: fewer than asked
  // only once the end of the file is reached.
  std::size_t Read(std::int16_t* out, std::size_t frames);
  // Appends the rest of the file to `out` (whose rate and channels are the stream's).
  void ReadAll(PcmBuffer& out);
  // Length in seconds that the file's container states; 0 when it states none. A hint: the
  // decoded length may differ by a codec frame, or much when the file is damaged.
  double StatedSeconds() const;
  int Rate() const;
  int Channels() const;

private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Decodes the first audio stream of the file at `nativePath` whole. A mono source fills both
// channels at full level. Raises EAudioError when the file is missing, holds no audio
// stream or cannot be decoded.
PcmBuffer DecodeAudioFile(const std::string& nativePath, int rate, int channels);

}  // namespace audio
