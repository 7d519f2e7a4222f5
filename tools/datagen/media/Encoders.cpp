/*
 * Turns synthesised audio and rendered frames into file bytes in memory. PCM samples become a WAV
 * file written by hand, samples become wmav2 audio in ASF, and RGBA frames from a callback become
 * MPEG-1 video in an MPEG stream, the last two through FFmpeg. Both FFmpeg paths take the same
 * steps in order: find encoder and muxer, point the format context at a MemoryIo, open the
 * encoder, copy its parameters to the stream, write the header, pass each frame through Drain,
 * flush with a null frame, write the trailer, flush and detach the I/O, and take its bytes. Check
 * turns every negative FFmpeg result into an exception, while the unique_ptr deleters free
 * contexts, frames and packets on either path.
 */
#include "Encoders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace datagen::media {

namespace {

// Writes little-endian, low byte first, as the WAV header needs. Put32(0x12345678) appends 78 56
// 34 12.
void Put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::string AvError(int err) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {0};
  av_strerror(err, buf, sizeof buf);
  return buf;
}

// FFmpeg reports failures as negative codes. Any negative value becomes an exception naming the
// step and carrying FFmpeg's message.
void Check(int err, const char* what) {
  if (err < 0) throw std::runtime_error(std::string(what) + ": " + AvError(err));
}

// A seekable in-memory output for the muxers (the ASF muxer goes back to fill in sizes).
class MemoryIo {
 public:
  // The buffer comes from av_malloc because the AVIO context owns it and may replace it. The
  // context gets this object as its opaque pointer, so the MemoryIo must stay where it is while
  // the context is in use.
  MemoryIo() {
    const int size = 65536;
    auto* buf = static_cast<unsigned char*>(av_malloc(size));
    ctx_ = avio_alloc_context(buf, size, 1, this, nullptr, &Write, &Seek);
    if (!ctx_) throw std::runtime_error("no memory for the output");
    ctx_->seekable = AVIO_SEEKABLE_NORMAL;
  }
  ~MemoryIo() {
    if (ctx_) {
      // Frees ctx_->buffer rather than the first buffer, since the context may have swapped it.
      av_freep(&ctx_->buffer);
      avio_context_free(&ctx_);
    }
  }
  AVIOContext* Context() { return ctx_; }
  Bytes Take() { return std::move(data_); }

 private:
  // Writes at the current position and grows data_ when the write runs past its end. After a seek
  // back it overwrites bytes already written.
  static int Write(void* opaque, std::uint8_t* buf, int size) {
    auto* self = static_cast<MemoryIo*>(opaque);
    const size_t end = self->pos_ + static_cast<size_t>(size);
    if (self->data_.size() < end) self->data_.resize(end);
    std::memcpy(self->data_.data() + self->pos_, buf, static_cast<size_t>(size));
    self->pos_ = end;
    return size;
  }
  // AVSEEK_SIZE asks for the total size instead of moving. A position past the end is accepted,
  // and the next Write's resize zero-fills the gap. Negative targets fail with −1.
  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<MemoryIo*>(opaque);
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return static_cast<int64_t>(self->data_.size());
    int64_t base = whence == SEEK_CUR ? static_cast<int64_t>(self->pos_)
                   : whence == SEEK_END ? static_cast<int64_t>(self->data_.size())
                                        : 0;
    const int64_t p = base + offset;
    if (p < 0) return -1;
    self->pos_ = static_cast<size_t>(p);
    return p;
  }
  AVIOContext* ctx_ = nullptr;
  Bytes data_;
  size_t pos_ = 0;
};

struct FormatDeleter {
  void operator()(AVFormatContext* f) const { avformat_free_context(f); }
};
struct CodecDeleter {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};

// Sends one frame (or the flush, frame == nullptr) and writes every packet that comes out.
void Drain(AVCodecContext* cc, AVFormatContext* fc, AVStream* st, AVFrame* frame) {
  Check(avcodec_send_frame(cc, frame), "encoder");
  std::unique_ptr<AVPacket, PacketDeleter> pkt(av_packet_alloc());
  for (;;) {
    const int r = avcodec_receive_packet(cc, pkt.get());
    // EAGAIN means the encoder needs more input. EOF comes only once the flush has emptied it.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
    Check(r, "encoder");
    // avformat_write_header may change the stream's time base, so each packet is moved from the
    // encoder's base to the stream's before muxing.
    av_packet_rescale_ts(pkt.get(), cc->time_base, st->time_base);
    pkt->stream_index = st->index;
    Check(av_interleaved_write_frame(fc, pkt.get()), "muxer");
  }
}

// FFmpeg's informational warnings (buffer sizes, clipped coefficients) are not errors of the
// data set; keep the generator's output to real failures.
void Quiet() { av_log_set_level(AV_LOG_ERROR); }

}  // namespace

// Writes a 44-byte header for 16-bit integer PCM, then each sample. The sizes count two bytes per
// sample across all channels, so 44100 Hz mono gives a byte rate of 88200 and a block size of 2.
Bytes EncodeWav(const Pcm& pcm) {
  const std::uint32_t frames = static_cast<std::uint32_t>(pcm.samples.size());
  const std::uint32_t dataBytes = frames * 2;
  Bytes b;
  b.reserve(44 + dataBytes);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts everything after this field: the 36 remaining header bytes plus the data.
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, static_cast<std::uint16_t>(pcm.channels));
  Put32(b, static_cast<std::uint32_t>(pcm.rate));
  Put32(b, static_cast<std::uint32_t>(pcm.rate * pcm.channels * 2));
  Put16(b, static_cast<std::uint16_t>(pcm.channels * 2));
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (float s : pcm.samples) {
    // Samples are clamped to [−1, 1] and scaled by 32767. So 1.0 gives 32767, −1.0 gives −32767
    // and 0.5 rounds to 16384.
    const int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return b;
}

Bytes EncodeWma(const Pcm& pcm, int bitRate) {
  Quiet();
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
  if (!codec) throw std::runtime_error("no wmav2 encoder");
  const AVOutputFormat* ofmt = av_guess_format("asf", nullptr, nullptr);
  if (!ofmt) throw std::runtime_error("no asf muxer");
  // io is declared before fc, so it outlives fc. fc->pb is cleared before returning, so freeing fc
  // never reaches io's context.
  MemoryIo io;
  AVFormatContext* raw = nullptr;
  Check(avformat_alloc_output_context2(&raw, ofmt, nullptr, nullptr), "asf muxer");
  std::unique_ptr<AVFormatContext, FormatDeleter> fc(raw);
  fc->pb = io.Context();
  fc->flags |= AVFMT_FLAG_BITEXACT;
  AVStream* st = avformat_new_stream(fc.get(), nullptr);
  std::unique_ptr<AVCodecContext, CodecDeleter> cc(avcodec_alloc_context3(codec));
  cc->sample_rate = pcm.rate;
  av_channel_layout_default(&cc->ch_layout, pcm.channels);
  // Planar float means one buffer per channel, which is why the samples are de-interleaved below.
  cc->sample_fmt = AV_SAMPLE_FMT_FLTP;
  cc->bit_rate = bitRate;
  cc->time_base = {1, pcm.rate};
  cc->flags |= AV_CODEC_FLAG_BITEXACT;
  if (fc->oformat->flags & AVFMT_GLOBALHEADER) cc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  Check(avcodec_open2(cc.get(), codec, nullptr), "wmav2 encoder");
  Check(avcodec_parameters_from_context(st->codecpar, cc.get()), "stream parameters");
  // This is only a request, since the header write may replace it. Drain's rescale covers either
  // case.
  st->time_base = cc->time_base;
  Check(avformat_write_header(fc.get(), nullptr), "asf header");

  // Falls back to 2048 samples when the encoder reports no fixed frame size.
  const int frameSize = cc->frame_size > 0 ? cc->frame_size : 2048;
  const int ch = pcm.channels;
  const size_t frames = pcm.samples.size() / ch;
  // Rounds up and adds at least one frame of silence. For 5000 frames and a frameSize of 2048 this
  // gives (2 + 2) × 2048 = 8192, of which 3192 are zeros.
  const size_t total = (frames / frameSize + 2) * static_cast<size_t>(frameSize);
  std::unique_ptr<AVFrame, FrameDeleter> fr(av_frame_alloc());
  for (size_t start = 0; start < total; start += frameSize) {
    fr->nb_samples = frameSize;
    fr->format = cc->sample_fmt;
    fr->sample_rate = cc->sample_rate;
    // av_frame_unref at the end of each pass clears the layout and buffers, so both are set up
    // again for every frame.
    Check(av_channel_layout_copy(&fr->ch_layout, &cc->ch_layout), "channel layout");
    Check(av_frame_get_buffer(fr.get(), 0), "audio frame");
    for (int c = 0; c < ch; ++c) {
      auto* dst = reinterpret_cast<float*>(fr->data[c]);
      for (int i = 0; i < frameSize; ++i) {
        const size_t k = start + i;
        // pcm.samples is interleaved (k * ch + c), and positions past the input become silence.
        dst[i] = k < frames ? pcm.samples[k * ch + c] : 0.0f;
      }
    }
    // pts counts samples, which matches the 1/rate time base.
    fr->pts = static_cast<int64_t>(start);
    Drain(cc.get(), fc.get(), st, fr.get());
    av_frame_unref(fr.get());
  }
  // The null frame flushes the encoder's remaining packets before the trailer is written.
  Drain(cc.get(), fc.get(), st, nullptr);
  Check(av_write_trailer(fc.get()), "asf trailer");
  avio_flush(io.Context());
  // Detaches the memory context, so deleting the format context does not reach it.
  fc->pb = nullptr;
  return io.Take();
}

Bytes EncodeMpeg1(int width, int height, int fps, int frames,
                  const std::function<void(int, std::vector<std::uint8_t>&)>& frame) {
  Quiet();
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
  if (!codec) throw std::runtime_error("no mpeg1video encoder");
  const AVOutputFormat* ofmt = av_guess_format("mpeg", nullptr, nullptr);
  if (!ofmt) throw std::runtime_error("no mpeg muxer");
  MemoryIo io;
  AVFormatContext* raw = nullptr;
  Check(avformat_alloc_output_context2(&raw, ofmt, nullptr, nullptr), "mpeg muxer");
  std::unique_ptr<AVFormatContext, FormatDeleter> fc(raw);
  fc->pb = io.Context();
  fc->flags |= AVFMT_FLAG_BITEXACT;
  AVStream* st = avformat_new_stream(fc.get(), nullptr);
  std::unique_ptr<AVCodecContext, CodecDeleter> cc(avcodec_alloc_context3(codec));
  cc->width = width;
  cc->height = height;
  // With a 1/fps time base, each frame's pts is simply its index.
  cc->time_base = {1, fps};
  cc->framerate = {fps, 1};
  cc->gop_size = 12;
  cc->max_b_frames = 2;
  cc->pix_fmt = AV_PIX_FMT_YUV420P;
  cc->bit_rate = 1500000;
  cc->rc_buffer_size = 1835008;
  cc->rc_max_rate = 2000000;
  // A single thread together with the bit-exact flags asks FFmpeg for output that does not vary
  // between runs.
  cc->thread_count = 1;
  cc->flags |= AV_CODEC_FLAG_BITEXACT;
  if (fc->oformat->flags & AVFMT_GLOBALHEADER) cc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  Check(avcodec_open2(cc.get(), codec, nullptr), "mpeg1video encoder");
  Check(avcodec_parameters_from_context(st->codecpar, cc.get()), "stream parameters");
  st->time_base = cc->time_base;
  Check(avformat_write_header(fc.get(), nullptr), "mpeg header");

  // Converts RGBA to YUV420P at the same size. sws is a raw pointer, so it is freed by hand on
  // both the normal and the exception path.
  SwsContext* sws = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height,
                                   AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_BITEXACT, nullptr,
                                   nullptr, nullptr);
  if (!sws) throw std::runtime_error("no colour converter");
  std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  std::unique_ptr<AVFrame, FrameDeleter> fr(av_frame_alloc());
  try {
    for (int i = 0; i < frames; ++i) {
      // The buffer is zeroed before each callback, so pixels the callback leaves alone are black
      // with zero alpha.
      std::fill(rgba.begin(), rgba.end(), 0);
      // The callback receives the frame index and a width × height × 4 buffer whose rows are width
      // × 4 bytes apart.
      frame(i, rgba);
      fr->format = cc->pix_fmt;
      fr->width = width;
      fr->height = height;
      Check(av_frame_get_buffer(fr.get(), 0), "video frame");
      const std::uint8_t* src[1] = {rgba.data()};
      const int stride[1] = {width * 4};
      sws_scale(sws, src, stride, 0, height, fr->data, fr->linesize);
      fr->pts = i;
      Drain(cc.get(), fc.get(), st, fr.get());
      av_frame_unref(fr.get());
    }
    Drain(cc.get(), fc.get(), st, nullptr);
  } catch (...) {
    sws_freeContext(sws);
    throw;
  }
  sws_freeContext(sws);
  Check(av_write_trailer(fc.get()), "mpeg trailer");
  avio_flush(io.Context());
  fc->pb = nullptr;
  return io.Take();
}

}  // namespace datagen::media
