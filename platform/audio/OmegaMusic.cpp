#include "OmegaMusic.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <stdexcept>

#include "AudioDevice.h"

namespace audio {

TSongListItem::~TSongListItem() { Unload(); }

void TSongListItem::Unload() {
  if (chunk_) {
    if (owner_ && owner_->firstChannel_ >= 0) Mix_HaltChannel(owner_->firstChannel_ + index_);
    Mix_FreeChunk(chunk_);  // does not free the PCM, which the item owns
    chunk_ = nullptr;
  }
  pcm_ = PcmBuffer{};
  fileName_.clear();
  started_ = false;
}

void TSongListItem::LoadFromFile(const std::string& fileName) {
  Unload();
  DeviceFormat fmt = Format();
  PcmBuffer pcm = DecodeAudioFile(fileName, fmt.Rate, fmt.Channels);
  pcm_ = std::move(pcm);
  fileName_ = fileName;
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

void TSongListItem::Play() {
  if (fileName_.empty() || !owner_ || !owner_->prepared_) return;
  if (chunk_ && owner_->firstChannel_ >= 0) {
    int channel = owner_->firstChannel_ + index_;
    Mix_HaltChannel(channel);
    Mix_PlayChannel(channel, chunk_, 0);
  }
  started_ = true;
  startMs_ = SDL_GetTicks64();
}

void TSongListItem::Stop() {
  if (fileName_.empty()) return;
  if (chunk_ && owner_ && owner_->firstChannel_ >= 0) Mix_HaltChannel(owner_->firstChannel_ + index_);
  started_ = false;
}

bool TSongListItem::Playing() const {
  if (fileName_.empty() || !started_) return false;
  if (chunk_ && owner_ && owner_->firstChannel_ >= 0) {
    int channel = owner_->firstChannel_ + index_;
    return Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == chunk_;
  }
  // Silent: the item keeps time as if it were heard.
  return double(SDL_GetTicks64() - startMs_) / 1000.0 < pcm_.Seconds();
}

double TSongListItem::Position() const {
  if (!started_) return 0.0;
  if (!Playing()) return Duration();
  return std::min(double(SDL_GetTicks64() - startMs_) / 1000.0, Duration());
}

double TSongListItem::Duration() const { return fileName_.empty() ? 0.0 : pcm_.Seconds(); }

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
