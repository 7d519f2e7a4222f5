// Any sound or music file decodes to whole frames of the device format or raises the audio
// error.
#include "AudioDecoder.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteFile("fuzz.wav", data, size);
  try {
    audio::PcmBuffer pcm = audio::DecodeAudioFile(fuzz::ProgramFolder() + "fuzz.wav", 44100, 2);
    if (pcm.Rate != 44100 || pcm.Channels != 2 || pcm.Samples.size() % 2 != 0) __builtin_trap();
  } catch (const audio::EAudioError&) {
  }
  return 0;
}
