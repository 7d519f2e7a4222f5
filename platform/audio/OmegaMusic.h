#pragma once
// The audio component of the game's main form: 32 numbered items, each playing one file.
// Each item owns one mixer channel, so items play independently and at the same time, and one
// item never overlaps itself. A short file (a sound effect) is decoded to PCM once, when
// loaded; a long one (music) keeps only the file's bytes and is decoded in small blocks while
// it plays. Either way its start is decoded at load, so a file that cannot be read fails there.
//
//   TOmegaMusic Music;
//   Music.PrepareAll();
//   Music.Items(0).LoadFromFile(path);   // raises audio::EAudioError when it cannot
//   Music.Items(0).Play();
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AudioDecoder.h"

struct Mix_Chunk;

namespace audio {

class TOmegaMusic;
struct TStreamVoice;

// Files longer than this many seconds are played from their bytes instead of decoded whole.
// Tests lower it to stream short fixtures.
void SetStreamingFrom(double seconds);
double StreamingFrom();

class TSongListItem {
public:
  TSongListItem() = default;
  TSongListItem(const TSongListItem&) = delete;
  TSongListItem& operator=(const TSongListItem&) = delete;
  ~TSongListItem();

  // The item plays this file (a native path) from now on. Raises EAudioError when the file
  // cannot be read or decoded; the item then keeps no file.
  void LoadFromFile(const std::string& fileName);
  // Starts the file from its beginning and returns at once. Silent before the component's
  // PrepareAll and for an item with no file. A play while the item sounds restarts it.
  void Play();
  // Stops the item and rewinds it. Nothing happens for an item with no file.
  void Stop();
  // True from Play until the end of the file is reached or Stop; false with no file.
  bool Playing() const;
  // Seconds since the start of the file while playing; the duration after the end was
  // reached; 0 when stopped or never played.
  double Position() const;
  // Length of the loaded file in seconds; 0 with no file.
  double Duration() const;
  const std::string& FileName() const { return fileName_; }

private:
  friend class TOmegaMusic;
  void Unload();
  int Channel() const;  // -1: silent
  void HaltStream();

  TOmegaMusic* owner_ = nullptr;
  int index_ = 0;
  std::string fileName_;
  double duration_ = 0.0;
  PcmBuffer pcm_;                        // a file decoded whole
  Mix_Chunk* chunk_ = nullptr;           // ... handed to the mixer
  FileBytes bytes_;                      // a streamed file
  std::unique_ptr<TStreamVoice> voice_;  // ... and the decoder the mixer reads from
  bool started_ = false;       // a Play happened since the last Stop or load
  std::uint64_t startMs_ = 0;  // when it happened
};

class TSongListCollection {
public:
  static constexpr int Count = 32;
  TSongListItem& Items(int index);
  const TSongListItem& Items(int index) const;

private:
  friend class TOmegaMusic;
  std::array<TSongListItem, Count> items_;
};

class TOmegaMusic {
public:
  TOmegaMusic();
  ~TOmegaMusic();
  TOmegaMusic(const TOmegaMusic&) = delete;
  TOmegaMusic& operator=(const TOmegaMusic&) = delete;

  // Makes every item ready to play: opens the audio device (or runs silent when no device
  // can be opened) and reserves this component's 32 mixer channels. Calling it again does
  // nothing.
  void PrepareAll();
  bool Prepared() const { return prepared_; }

  TSongListCollection SongList;
  // Shorthand for SongList.Items(index).
  TSongListItem& Items(int index) { return SongList.Items(index); }

private:
  friend class TSongListItem;
  bool prepared_ = false;
  int firstChannel_ = -1;  // -1: silent
};

}  // namespace audio
