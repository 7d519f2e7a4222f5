#include "AudioDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "LoadingTime.h"

namespace audio {
namespace {

std::string AvErrorText(int err) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(err, buf, sizeof buf);
  return buf;
}

EAudioError LoadError(const std::string& nativePath, const std::string& why) {
  return EAudioError("Cannot load the sound file " + nativePath + ": " + why);
}

struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrCloser {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
struct FrameCloser {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};

constexpr int kIoBufferSize = 32 * 1024;

// The sample rates and channel counts that sound files have: from the lowest rates of old
// voice recordings to twice the highest of studio masters, and up to the 64 tracks of a
// recorder's poly file. A header outside them is damaged or crafted; converting from such a
// rate would make the resampler build filter tables of gigabytes.
constexpr int kLowestRate = 1000;
constexpr int kHighestRate = 768000;
constexpr int kMostChannels = 64;

}  // namespace

FileBytes ReadAudioFile(const std::string& nativePath) {
  std::FILE* f = std::fopen(nativePath.c_str(), "rb");
  if (!f) throw LoadError(nativePath, std::strerror(errno));
  auto bytes = std::make_shared<std::vector<std::uint8_t>>();
  // Sized once from the file's length (a streamed piece keeps these bytes while it is loaded),
  // and grown only should the file be longer than it said.
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    if (size > 0) bytes->resize(static_cast<std::size_t>(size));
    std::rewind(f);
  }
  std::size_t used = std::fread(bytes->data(), 1, bytes->size(), f);
  std::uint8_t block[16 * 1024];
  std::size_t got = 0;
  bytes->resize(used);
  while ((got = std::fread(block, 1, sizeof block, f)) > 0) bytes->insert(bytes->end(), block, block + got);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) throw LoadError(nativePath, "read error");
  return bytes;
}

struct AudioStream::Impl {
  FileBytes bytes;
  std::size_t readPos = 0;  // of the custom reader in `bytes`
  std::string name;
  int rate = 0;
  int channels = 0;

  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  std::unique_ptr<AVCodecContext, CodecCloser> codec;
  std::unique_ptr<SwrContext, SwrCloser> swr;
  std::unique_ptr<AVPacket, PacketCloser> packet{av_packet_alloc()};
  std::unique_ptr<AVFrame, FrameCloser> frame{av_frame_alloc()};
  int stream = -1;

  std::vector<std::int16_t> pending;  // decoded samples not read yet, from pendingPos
  std::size_t pendingPos = 0;
  bool ended = false;  // nothing more comes from the decoder

  ~Impl() {
    if (format) avformat_close_input(&format);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  static int ReadPacket(void* opaque, std::uint8_t* buf, int size) {
    auto* self = static_cast<Impl*>(opaque);
    const std::size_t left = self->bytes->size() - self->readPos;
    const std::size_t n = std::min(left, static_cast<std::size_t>(size));
    if (n == 0) return AVERROR_EOF;
    std::memcpy(buf, self->bytes->data() + self->readPos, n);
    self->readPos += n;
    return static_cast<int>(n);
  }

  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* self = static_cast<Impl*>(opaque);
    const auto size = static_cast<std::int64_t>(self->bytes->size());
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET: base = 0; break;
      case SEEK_CUR: base = static_cast<std::int64_t>(self->readPos); break;
      case SEEK_END: base = size; break;
      default: return AVERROR(EINVAL);
    }
    const std::int64_t to = base + offset;
    if (to < 0 || to > size) return AVERROR(EINVAL);
    self->readPos = static_cast<std::size_t>(to);
    return to;
  }

  void Open() {
    auto* ioBuffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (!ioBuffer) throw LoadError(name, "out of memory");
    io = avio_alloc_context(ioBuffer, kIoBufferSize, 0, this, &ReadPacket, nullptr, &Seek);
    if (!io) {
      av_free(ioBuffer);
      throw LoadError(name, "out of memory");
    }
    format = avformat_alloc_context();
    if (!format) throw LoadError(name, "out of memory");
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // The name still helps FFmpeg guess the format (a failed open frees the context).
    int err = avformat_open_input(&format, name.c_str(), nullptr, nullptr);
    if (err < 0) throw LoadError(name, AvErrorText(err));
    err = avformat_find_stream_info(format, nullptr);
    if (err < 0) throw LoadError(name, AvErrorText(err));

    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) throw LoadError(name, "no audio stream");

    codec.reset(avcodec_alloc_context3(decoder));
    if (!codec || !packet || !frame) throw LoadError(name, "out of memory");
    avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar);
    err = avcodec_open2(codec.get(), decoder, nullptr);
    if (err < 0) throw LoadError(name, AvErrorText(err));
    if (codec->sample_rate < kLowestRate || codec->sample_rate > kHighestRate)
      throw LoadError(name, "unsupported sample rate (" + std::to_string(codec->sample_rate) + " Hz)");
    if (codec->ch_layout.nb_channels > kMostChannels)
      throw LoadError(name, "unsupported channel count (" + std::to_string(codec->ch_layout.nb_channels) + ")");

    AVChannelLayout inLayout;
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || codec->ch_layout.nb_channels == 0) {
      av_channel_layout_default(&inLayout, codec->ch_layout.nb_channels > 0 ? codec->ch_layout.nb_channels : 1);
    } else {
      av_channel_layout_copy(&inLayout, &codec->ch_layout);
    }
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels);
    SwrContext* rawSwr = nullptr;
    err = swr_alloc_set_opts2(&rawSwr, &outLayout, AV_SAMPLE_FMT_S16, rate, &inLayout, codec->sample_fmt,
                              codec->sample_rate, 0, nullptr);
    swr.reset(rawSwr);
    const bool mono = inLayout.nb_channels == 1;
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (err < 0 || !swr) throw LoadError(name, "cannot convert the samples");
    if (mono && channels == 2) {
      // The default mono-to-stereo matrix lowers the level by 3 dB; copy the channel instead.
      const double matrix[2] = {1.0, 1.0};
      swr_set_matrix(swr.get(), matrix, 1);
    }
    err = swr_init(swr.get());
    if (err < 0) throw LoadError(name, AvErrorText(err));
  }

  // Appends the resampler's output for `f` (nullptr: what the resampler still holds).
  // Returns false when the resampler fails.
  bool Convert(const AVFrame* f) {
    const int inSamples = f ? f->nb_samples : 0;
    const int maxOut = swr_get_out_samples(swr.get(), inSamples);
    if (maxOut <= 0) return true;
    const std::size_t old = pending.size();
    pending.resize(old + std::size_t(maxOut) * std::size_t(channels));
    auto* out = reinterpret_cast<std::uint8_t*>(pending.data() + old);
    const int got = swr_convert(swr.get(), &out, maxOut,
                                f ? const_cast<const std::uint8_t**>(f->extended_data) : nullptr, inSamples);
    pending.resize(old + std::size_t(std::max(got, 0)) * std::size_t(channels));
    return got >= 0;
  }

  // Moves the decoder's finished frames to `pending`. Returns false on a decoding fault.
  bool Drain() {
    while (true) {
      const int r = avcodec_receive_frame(codec.get(), frame.get());
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      const bool ok = Convert(frame.get());
      av_frame_unref(frame.get());
      if (!ok) return false;
    }
  }

  void Finish() {
    avcodec_send_packet(codec.get(), nullptr);
    if (Drain()) Convert(nullptr);
    ended = true;
  }

  // Decodes until more samples are pending or the file has ended.
  void DecodeMore() {
    const std::size_t before = pending.size();
    while (!ended && pending.size() == before) {
      const int r = av_read_frame(format, packet.get());
      if (r < 0) {  // the end, or data the demuxer cannot follow: the file ends here
        Finish();
        break;
      }
      bool ok = true;
      if (packet->stream_index == stream) {
        const int sent = avcodec_send_packet(codec.get(), packet.get());
        // A damaged packet is skipped, as players do.
        if (sent >= 0 || sent == AVERROR(EAGAIN)) ok = Drain();
      }
      av_packet_unref(packet.get());
      if (!ok) ended = true;
    }
  }

  void Compact() {
    if (pendingPos == 0) return;
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(pendingPos));
    pendingPos = 0;
  }
};

AudioStream::AudioStream(FileBytes bytes, const std::string& nativePath, int rate, int channels)
    : d_(std::make_unique<Impl>()) {
  if (!bytes) throw LoadError(nativePath, "no data");
  d_->bytes = std::move(bytes);
  d_->name = nativePath;
  d_->rate = rate;
  d_->channels = channels;
  d_->Open();
  d_->DecodeMore();
  if (d_->pending.empty()) throw LoadError(nativePath, "no audio could be decoded");
}

AudioStream::~AudioStream() = default;

std::size_t AudioStream::Read(std::int16_t* out, std::size_t frames) {
  Impl& d = *d_;
  const std::size_t ch = std::size_t(d.channels);
  std::size_t done = 0;
  try {
    while (done < frames) {
      if (d.pendingPos == d.pending.size()) {
        d.pending.clear();
        d.pendingPos = 0;
        if (d.ended) break;
        d.DecodeMore();
        continue;
      }
      const std::size_t avail = (d.pending.size() - d.pendingPos) / ch;
      const std::size_t n = std::min(avail, frames - done);
      std::memcpy(out + done * ch, d.pending.data() + d.pendingPos, n * ch * sizeof(std::int16_t));
      d.pendingPos += n * ch;
      done += n;
    }
  } catch (...) {  // out of memory while decoding: the piece ends here
    d.ended = true;
    d.pending.clear();
    d.pendingPos = 0;
  }
  return done;
}

void AudioStream::ReadAll(PcmBuffer& out) {
  Impl& d = *d_;
  d.Compact();
  out.Rate = d.rate;
  out.Channels = d.channels;
  out.Samples.insert(out.Samples.end(), d.pending.begin(), d.pending.end());
  d.pending.clear();
  while (!d.ended) {
    d.DecodeMore();
    out.Samples.insert(out.Samples.end(), d.pending.begin(), d.pending.end());
    d.pending.clear();
  }
}

double AudioStream::StatedSeconds() const {
  const AVFormatContext* f = d_->format;
  if (f->duration > 0) return static_cast<double>(f->duration) / AV_TIME_BASE;
  const AVStream* s = f->streams[d_->stream];
  if (s->duration > 0) return static_cast<double>(s->duration) * av_q2d(s->time_base);
  return 0.0;
}

int AudioStream::Rate() const { return d_->rate; }
int AudioStream::Channels() const { return d_->channels; }

PcmBuffer DecodeAudioFile(const std::string& nativePath, int rate, int channels) {
  rt::TLoading loading;
  AudioStream stream(ReadAudioFile(nativePath), nativePath, rate, channels);
  PcmBuffer pcm;
  // The container's duration sizes the buffer once, so that a long piece is not copied over
  // and over as it grows. Only a hint: a wrong or missing duration just lets the buffer grow.
  constexpr double kLongestReserved = 15 * 60;  // seconds
  const double stated = std::min(stream.StatedSeconds(), kLongestReserved);
  if (stated > 0)
    pcm.Samples.reserve(static_cast<std::size_t>((stated + 0.1) * rate) * static_cast<std::size_t>(channels));
  stream.ReadAll(pcm);
  // The hint may be well above what the file really holds: keep no unused room.
  pcm.Samples.shrink_to_fit();
  return pcm;
}

}  // namespace audio
