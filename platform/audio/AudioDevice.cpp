#include "AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace audio {
namespace {

enum class State { Closed, Open, Silent };
State g_state = State::Closed;
DeviceFormat g_format;
int g_allocated = 0;                              // channels allocated in the mixer
std::vector<std::pair<int, int>> g_freeRanges;    // (first, count) given back

bool TryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

}  // namespace

bool OpenDevice() {
  if (g_state != State::Closed) return g_state == State::Open;
  bool ok = TryOpen();
  if (!ok) {
    // No usable device (typically no sound card and no sound server): keep time with the
    // dummy driver so that items still start, run and end.
    std::fprintf(stderr, "audio: cannot open the audio device (%s); using the dummy driver\n", SDL_GetError());
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ok = TryOpen();
  }
  if (!ok) {
    std::fprintf(stderr, "audio: no audio driver available (%s); running silent\n", SDL_GetError());
    g_state = State::Silent;
    return false;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  g_format.Rate = rate;
  g_format.Channels = channels;
  g_allocated = Mix_AllocateChannels(-1);
  g_state = State::Open;
  return true;
}

bool DeviceAvailable() { return g_state == State::Open; }

DeviceFormat Format() {
  OpenDevice();
  return g_format;
}

int ReserveChannels(int count) {
  if (!OpenDevice() || count <= 0) return -1;
  for (auto it = g_freeRanges.begin(); it != g_freeRanges.end(); ++it) {
    if (it->second == count) {
      int first = it->first;
      g_freeRanges.erase(it);
      return first;
    }
  }
  // Channels below g_allocated that nobody reserved yet (the mixer starts with a default
  // count) are not handed out twice: reservations always start past the highest one made.
  static int next = 0;
  int first = next;
  next += count;
  if (next > g_allocated) g_allocated = Mix_AllocateChannels(next);
  return first;
}

void ReleaseChannels(int first, int count) {
  if (g_state != State::Open || first < 0 || count <= 0) return;
  for (int c = first; c < first + count; ++c) Mix_HaltChannel(c);
  g_freeRanges.emplace_back(first, count);
}

}  // namespace audio
