#pragma once
// The one mixer device shared by every sound item and media player of a program.
// The device is opened on first use. When the system's audio driver cannot open a device,
// the dummy driver is tried; when that fails too the program runs silent: items still keep
// their timing (Playing, Position) but nothing is mixed.
#include <cstdint>

namespace audio {

struct DeviceFormat {
  int Rate = 44100;     // frames per second
  int Channels = 2;     // interleaved
  // Samples are always signed 16-bit in the machine's byte order.
};

// Opens the device if it is not open yet. Returns true when the mixer can play.
bool OpenDevice();
bool DeviceAvailable();
// The format that decoded PCM must have to be handed to the mixer.
DeviceFormat Format();

// Reserves `count` consecutive mixer channels for one owner and returns the first;
// the mixer's channel count grows as needed. Returns -1 when the program runs silent.
int ReserveChannels(int count);
// Gives a range back (halts what plays on it); a later reservation of the same size may reuse it.
void ReleaseChannels(int first, int count);

}  // namespace audio
