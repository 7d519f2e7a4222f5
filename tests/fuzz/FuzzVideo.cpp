// Any video file opens and plays through to its end in the media player, or raises the
// media error. No window: the pictures are decoded, not drawn.
#include <cstdlib>

#include "Application.h"
#include "FuzzSupport.h"
#include "MediaPlayer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteFile("fuzz.mpg", data, size);
  static app::TMediaPlayer* player = new app::TMediaPlayer;  // kept: the mixer outlives runs
  player->FileName = fuzz::ProgramFolder() + "fuzz.mpg";
  try {
    player->Open();
    player->Play();
    player->SetPosition(player->Length() / 2);
    player->SetPosition(player->Length() / 4);  // backwards: decoded again from the start
    player->SetPosition(player->Length());
    if (player->Position() != player->Length()) __builtin_trap();
  } catch (const app::EMediaError&) {
  }
  player->Close();
  return 0;
}
