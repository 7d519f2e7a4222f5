// Any sound or music file decodes to whole frames of the device format or raises the audio
// error, and streamed in small blocks it gives the same samples as decoded whole.
#include <vector>

#include "AudioDecoder.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteFile("fuzz.wav", data, size);
  try {
    audio::PcmBuffer pcm = audio::DecodeAudioFile(fuzz::ProgramFolder() + "fuzz.wav", 44100, 2);
    if (pcm.Rate != 44100 || pcm.Channels != 2 || pcm.Samples.size() % 2 != 0) __builtin_trap();
    const std::string path = fuzz::ProgramFolder() + "fuzz.wav";
    audio::AudioStream stream(audio::ReadAudioFile(path), path, 44100, 2);
    std::vector<std::int16_t> streamed;
    std::int16_t block[2 * 333];
    for (std::size_t n; (n = stream.Read(block, 333)) > 0;) streamed.insert(streamed.end(), block, block + 2 * n);
    if (streamed != pcm.Samples) __builtin_trap();
  } catch (const audio::EAudioError&) {
  }
  return 0;
}
