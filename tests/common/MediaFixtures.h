#pragma once
// Small media files made by the tests themselves: a PCM WAV, a WMA (wmav2 in ASF) and an
// MPEG-1 video in an MPEG program stream, encoded with FFmpeg.
#include <cstdint>
#include <string>

namespace fixtures {

// A sine tone as 16-bit PCM.
void WriteWav(const std::string& path, double seconds, int rate = 22050, int channels = 1, double hz = 440.0);
// A sine tone encoded as wmav2 in ASF.
void WriteWma(const std::string& path, double seconds);
// `frames` frames of a moving gradient, mpeg1video at `fps` in an MPEG program stream;
// with `withSound` an mp2 track of the same length.
void WriteMpeg1(const std::string& path, int frames, int width, int height, int fps, bool withSound = false);

}  // namespace fixtures
