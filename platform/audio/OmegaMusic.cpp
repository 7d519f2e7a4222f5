#include "OmegaMusic.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

#include "AudioDevice.h"
#include "LoadingTime.h"

namespace audio {

// A streamed item's decoder as the mixer sees it. The mixer's audio thread calls StreamEffect
// only while the effect is registered on the item's channel; the item replaces the decoder
// only after unregistering it (which waits for the audio thread), so the decoder needs no
// lock. `ended` is read by the item's thread at any time.
struct TStreamVoice {
  std::unique_ptr<AudioStream> stream;
  std::atomic<bool> ended{true};
};

namespace {

double g_streamingFrom = 10.0;  // seconds

// A streamed item plays this silence in a loop; its effect replaces the silence with the
// decoded file. Shared by every item: the mixer hands effects a copy, never the chunk itself.
Mix_Chunk* SilentChunk() {
  static std::vector<std::int16_t> zeros;
  static Mix_Chunk* chunk = nullptr;
  if (!chunk) {
    const DeviceFormat fmt = Format();
    zeros.assign(std::size_t(4096) * std::size_t(fmt.Channels), 0);
    chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(zeros.data()), Uint32(zeros.size() * sizeof(std::int16_t)));
  }
  return chunk;
}

void StreamEffect(int /*channel*/, void* buffer, int bytes, void* voicePtr) {
  auto* voice = static_cast<TStreamVoice*>(voicePtr);
  auto* out = static_cast<std::int16_t*>(buffer);
  const int channels = voice->stream ? voice->stream->Channels() : 1;
  const std::size_t frames = std::size_t(bytes) / (sizeof(std::int16_t) * std::size_t(channels));
  std::size_t got = 0;
  if (!voice->ended.load(std::memory_order_relaxed) && voice->stream) got = voice->stream->Read(out, frames);
  const std::size_t written = got * std::size_t(channels) * sizeof(std::int16_t);
  if (written < std::size_t(bytes)) {
    std::memset(reinterpret_cast<std::uint8_t*>(buffer) + written, 0, std::size_t(bytes) - written);
    voice->ended.store(true);
  }
}

}  // namespace

void SetStreamingFrom(double seconds) { g_streamingFrom = seconds; }
double StreamingFrom() { return g_streamingFrom; }

TSongListItem::~TSongListItem() { Unload(); }

int TSongListItem::Channel() const {
  if (!owner_ || owner_->firstChannel_ < 0 || !DeviceAvailable()) return -1;
  return owner_->firstChannel_ + index_;
}

void TSongListItem::HaltStream() {
  const int channel = Channel();
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  // After this the audio thread no longer calls the effect for this channel.
  Mix_UnregisterAllEffects(channel);
}

void TSongListItem::Unload() {
  if (chunk_) {
    if (Channel() >= 0) Mix_HaltChannel(Channel());
    Mix_FreeChunk(chunk_);  // does not free the PCM, which the item owns
    chunk_ = nullptr;
  }
  if (voice_) {
    HaltStream();
    voice_.reset();
  }
  pcm_ = PcmBuffer{};
  bytes_.reset();
  duration_ = 0.0;
  fileName_.clear();
  started_ = false;
}

void TSongListItem::LoadFromFile(const std::string& fileName) {
  rt::TLoading loading;
  Unload();
  const DeviceFormat fmt = Format();
  FileBytes bytes = ReadAudioFile(fileName);
  // Decodes the start: a file that cannot be decoded fails here, not when it is played.
  AudioStream probe(bytes, fileName, fmt.Rate, fmt.Channels);
  const double stated = probe.StatedSeconds();
  double seconds = stated;
  PcmBuffer pcm;
  if (stated <= 0.0 || stated <= StreamingFrom()) {
    // Short, or of unknown length: decode it whole and see.
    pcm.Samples.reserve(std::size_t((std::max(stated, 0.0) + 0.1) * fmt.Rate) * std::size_t(fmt.Channels));
    probe.ReadAll(pcm);
    pcm.Samples.shrink_to_fit();
    seconds = pcm.Seconds();
    if (seconds > StreamingFrom()) pcm = PcmBuffer{};
  }
  if (pcm.Samples.empty()) {
    bytes_ = std::move(bytes);
    voice_ = std::make_unique<TStreamVoice>();
  } else {
    pcm_ = std::move(pcm);
    if (DeviceAvailable()) {
      chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm_.Samples.data()),
                                 Uint32(pcm_.Samples.size() * sizeof(std::int16_t)));
      if (!chunk_) {
        std::string why = Mix_GetError();
        Unload();
        throw EAudioError("Cannot load the sound file " + fileName + ": " + why);
      }
    }
  }
  duration_ = seconds;
  fileName_ = fileName;
}

void TSongListItem::Play() {
  if (fileName_.empty() || !owner_ || !owner_->prepared_) return;
  const int channel = Channel();
  if (chunk_ && channel >= 0) {
    Mix_HaltChannel(channel);
    Mix_PlayChannel(channel, chunk_, 0);
  }
  if (voice_ && channel >= 0) {
    HaltStream();
    voice_->stream.reset();
    voice_->ended = true;
    try {
      const DeviceFormat fmt = Format();
      voice_->stream = std::make_unique<AudioStream>(bytes_, fileName_, fmt.Rate, fmt.Channels);
      voice_->ended = false;
    } catch (const EAudioError&) {
      // The same bytes decoded at load; should they not now, the item just has ended.
    }
    Mix_Chunk* silence = SilentChunk();
    if (!voice_->ended && silence && Mix_RegisterEffect(channel, StreamEffect, nullptr, voice_.get()) != 0) {
      if (Mix_PlayChannel(channel, silence, -1) < 0) HaltStream();
    }
  }
  started_ = true;
  startMs_ = SDL_GetTicks64();
}

void TSongListItem::Stop() {
  if (fileName_.empty()) return;
  if (chunk_ && Channel() >= 0) Mix_HaltChannel(Channel());
  if (voice_) HaltStream();
  started_ = false;
}

bool TSongListItem::Playing() const {
  if (fileName_.empty() || !started_) return false;
  const int channel = Channel();
  if (chunk_ && channel >= 0) return Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == chunk_;
  if (voice_ && channel >= 0) {
    return !voice_->ended.load() && Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == SilentChunk();
  }
  // Silent: the item keeps time as if it were heard.
  return double(SDL_GetTicks64() - startMs_) / 1000.0 < duration_;
}

double TSongListItem::Position() const {
  if (!started_) return 0.0;
  if (!Playing()) return Duration();
  return std::min(double(SDL_GetTicks64() - startMs_) / 1000.0, Duration());
}

double TSongListItem::Duration() const { return fileName_.empty() ? 0.0 : duration_; }

TSongListItem& TSongListCollection::Items(int index) {
  if (index < 0 || index >= Count) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return items_[std::size_t(index)];
}

const TSongListItem& TSongListCollection::Items(int index) const {
  return const_cast<TSongListCollection*>(this)->Items(index);
}

TOmegaMusic::TOmegaMusic() {
  for (int i = 0; i < TSongListCollection::Count; ++i) {
    SongList.items_[std::size_t(i)].owner_ = this;
    SongList.items_[std::size_t(i)].index_ = i;
  }
}

TOmegaMusic::~TOmegaMusic() {
  for (auto& item : SongList.items_) item.Unload();
  if (firstChannel_ >= 0) ReleaseChannels(firstChannel_, TSongListCollection::Count);
}

void TOmegaMusic::PrepareAll() {
  if (prepared_) return;
  firstChannel_ = ReserveChannels(TSongListCollection::Count);
  prepared_ = true;
}

}  // namespace audio
