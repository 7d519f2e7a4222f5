#include "AudioDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <memory>

#include "LoadingTime.h"

namespace audio {
namespace {

std::string AvErrorText(int err) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(err, buf, sizeof buf);
  return buf;
}

struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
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

}  // namespace

PcmBuffer DecodeAudioFile(const std::string& nativePath, int rate, int channels) {
  rt::TLoading loading;
  auto fail = [&](const std::string& why) -> EAudioError {
    return EAudioError("Cannot load the sound file " + nativePath + ": " + why);
  };

  AVFormatContext* rawFormat = nullptr;
  int err = avformat_open_input(&rawFormat, nativePath.c_str(), nullptr, nullptr);
  if (err < 0) throw fail(AvErrorText(err));
  std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
  err = avformat_find_stream_info(format.get(), nullptr);
  if (err < 0) throw fail(AvErrorText(err));

  const AVCodec* codec = nullptr;
  int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (stream < 0 || !codec) throw fail("no audio stream");

  std::unique_ptr<AVCodecContext, CodecCloser> ctx(avcodec_alloc_context3(codec));
  if (!ctx) throw fail("out of memory");
  avcodec_parameters_to_context(ctx.get(), format->streams[stream]->codecpar);
  err = avcodec_open2(ctx.get(), codec, nullptr);
  if (err < 0) throw fail(AvErrorText(err));

  AVChannelLayout inLayout;
  if (ctx->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || ctx->ch_layout.nb_channels == 0) {
    av_channel_layout_default(&inLayout, ctx->ch_layout.nb_channels > 0 ? ctx->ch_layout.nb_channels : 1);
  } else {
    av_channel_layout_copy(&inLayout, &ctx->ch_layout);
  }
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, channels);

  SwrContext* rawSwr = nullptr;
  err = swr_alloc_set_opts2(&rawSwr, &outLayout, AV_SAMPLE_FMT_S16, rate, &inLayout, ctx->sample_fmt,
                            ctx->sample_rate, 0, nullptr);
  std::unique_ptr<SwrContext, SwrCloser> swr(rawSwr);
  if (err < 0 || !swr) throw fail("cannot convert the samples");
  if (inLayout.nb_channels == 1 && channels == 2) {
    // The default mono-to-stereo matrix lowers the level by 3 dB; copy the channel instead.
    const double matrix[2] = {1.0, 1.0};
    swr_set_matrix(swr.get(), matrix, 1);
  }
  av_channel_layout_uninit(&inLayout);
  av_channel_layout_uninit(&outLayout);
  err = swr_init(swr.get());
  if (err < 0) throw fail(AvErrorText(err));

  PcmBuffer pcm;
  pcm.Rate = rate;
  pcm.Channels = channels;

  // The container's duration sizes the buffer once, so that a long piece is not copied over
  // and over as it grows. Only a hint: a wrong or missing duration just lets the buffer grow.
  constexpr double kLongestReserved = 15 * 60;  // seconds
  if (format->duration > 0) {
    const double seconds = std::min(static_cast<double>(format->duration) / AV_TIME_BASE, kLongestReserved);
    pcm.Samples.reserve(static_cast<std::size_t>((seconds + 1) * rate) * static_cast<std::size_t>(channels));
  }

  std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
  std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());

  auto convert = [&](const AVFrame* f) {
    int inSamples = f ? f->nb_samples : 0;
    int maxOut = swr_get_out_samples(swr.get(), inSamples);
    if (maxOut <= 0) return;
    std::size_t old = pcm.Samples.size();
    pcm.Samples.resize(old + std::size_t(maxOut) * channels);
    uint8_t* out = reinterpret_cast<uint8_t*>(pcm.Samples.data() + old);
    int got = swr_convert(swr.get(), &out, maxOut, f ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                          inSamples);
    if (got < 0) throw fail(AvErrorText(got));
    pcm.Samples.resize(old + std::size_t(got) * channels);
  };
  auto drain = [&]() {
    while (true) {
      int r = avcodec_receive_frame(ctx.get(), frame.get());
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
      if (r < 0) throw fail(AvErrorText(r));
      convert(frame.get());
      av_frame_unref(frame.get());
    }
  };

  while (av_read_frame(format.get(), packet.get()) >= 0) {
    if (packet->stream_index == stream) {
      int r = avcodec_send_packet(ctx.get(), packet.get());
      // A damaged packet is skipped, as players do; a file with no decodable audio at all
      // is caught below.
      if (r >= 0 || r == AVERROR(EAGAIN)) drain();
    }
    av_packet_unref(packet.get());
  }
  avcodec_send_packet(ctx.get(), nullptr);
  drain();
  convert(nullptr);  // flush the resampler
  if (pcm.Samples.empty()) throw fail("no audio could be decoded");
  return pcm;
}

}  // namespace audio
