/*
 * Decodes one stream of a media file with FFmpeg, reducing audio to a mono float track and video
 * to a mean brightness per frame. Input's constructor opens the file, picks the best stream of the
 * asked type and opens its decoder. It stops at the first failing step and leaves a message in
 * error, which callers check before using cc or fc. Frames then feeds that stream's packets to the
 * decoder and passes each decoded frame to a callback, so DecodeAudio and DecodeVideo only say
 * what to collect from each frame.
 */
#include "Decode.h"

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace media_test {

namespace {

struct Input {
  AVFormatContext* fc = nullptr;
  AVCodecContext* cc = nullptr;
  int stream = -1;
  std::string error;
  Input(const std::string& path, AVMediaType type) {
    // Silences FFmpeg's own logging for the whole process, so failures surface only through error.
    av_log_set_level(AV_LOG_QUIET);
    if (avformat_open_input(&fc, path.c_str(), nullptr, nullptr) < 0) {
      error = "cannot open";
      return;
    }
    if (avformat_find_stream_info(fc, nullptr) < 0) {
      error = "no stream info";
      return;
    }
    const AVCodec* codec = nullptr;
    stream = av_find_best_stream(fc, type, -1, -1, &codec, 0);
    if (stream < 0 || !codec) {
      error = "no stream";
      return;
    }
    cc = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(cc, fc->streams[stream]->codecpar);
    if (avcodec_open2(cc, codec, nullptr) < 0) error = "cannot open the decoder";
  }
  ~Input() {
    // Also runs after an early return from the constructor; both free calls accept the null
    // pointers such a failure leaves behind.
    avcodec_free_context(&cc);
    avformat_close_input(&fc);
  }
  // Feeds every packet (then the flush) and hands every frame to f.
  template <class F>
  void Frames(F f) {
    AVPacket* pkt = av_packet_alloc();
    AVFrame* fr = av_frame_alloc();
    auto drain = [&] {
      while (avcodec_receive_frame(cc, fr) == 0) f(fr);
    };
    while (av_read_frame(fc, pkt) >= 0) {
      if (pkt->stream_index == stream && avcodec_send_packet(cc, pkt) >= 0) drain();
      av_packet_unref(pkt);
    }
    // A null packet puts the decoder in draining mode; the second drain collects the frames it
    // still held back.
    avcodec_send_packet(cc, nullptr);
    drain();
    av_frame_free(&fr);
    av_packet_free(&pkt);
  }
};

float SampleAt(const AVFrame* fr, int ch, int i) {
  switch (fr->format) {
    case AV_SAMPLE_FMT_FLTP: return reinterpret_cast<const float*>(fr->extended_data[ch])[i];
    case AV_SAMPLE_FMT_FLT: return reinterpret_cast<const float*>(fr->extended_data[0])[i * fr->ch_layout.nb_channels + ch];
    // Signed 16-bit samples are divided by 32768, so 16384 becomes 0.5 and -32768 becomes -1.
    case AV_SAMPLE_FMT_S16P: return reinterpret_cast<const int16_t*>(fr->extended_data[ch])[i] / 32768.0f;
    case AV_SAMPLE_FMT_S16: return reinterpret_cast<const int16_t*>(fr->extended_data[0])[i * fr->ch_layout.nb_channels + ch] / 32768.0f;
    default: return 0.0f;
  }
}

}  // namespace

Audio DecodeAudio(const std::string& path, double maxSeconds) {
  Audio a;
  Input in(path, AVMEDIA_TYPE_AUDIO);
  if (!in.error.empty()) {
    a.error = in.error;
    return a;
  }
  a.rate = in.cc->sample_rate;
  a.channels = in.cc->ch_layout.nb_channels;
  if (in.fc->duration > 0) a.containerSeconds = static_cast<double>(in.fc->duration) / AV_TIME_BASE;
  // Sample cap for the mono track: 40 seconds at 44100 Hz gives 1764000. Frames past the cap are
  // still decoded, but their samples are dropped.
  const size_t limit = maxSeconds > 0.0 ? static_cast<size_t>(maxSeconds * a.rate) : SIZE_MAX;
  bool badFormat = false;
  in.Frames([&](AVFrame* fr) {
    if (fr->format != AV_SAMPLE_FMT_FLTP && fr->format != AV_SAMPLE_FMT_FLT &&
        fr->format != AV_SAMPLE_FMT_S16P && fr->format != AV_SAMPLE_FMT_S16)
      badFormat = true;
    const int ch = fr->ch_layout.nb_channels;
    for (int i = 0; i < fr->nb_samples && a.mono.size() < limit; ++i) {
      float s = 0.0f;
      for (int c = 0; c < ch; ++c) s += SampleAt(fr, c, i);
      a.mono.push_back(s / static_cast<float>(ch));
    }
  });
  // A frame in another format still adds samples (zeros from SampleAt), so the flag, not an empty
  // track, is what marks the decode as failed.
  a.ok = !badFormat && !a.mono.empty();
  if (!a.ok) a.error = badFormat ? "unexpected sample format" : "no samples";
  return a;
}

Video DecodeVideo(const std::string& path) {
  Video v;
  Input in(path, AVMEDIA_TYPE_VIDEO);
  if (!in.error.empty()) {
    v.error = in.error;
    return v;
  }
  v.width = in.cc->width;
  v.height = in.cc->height;
  in.Frames([&](AVFrame* fr) {
    ++v.frames;
    double sum = 0.0;
    // Sums the bytes of plane 0 row by row; linesize is the row stride, which can exceed the width
    // because rows may be padded.
    for (int y = 0; y < fr->height; ++y)
      for (int x = 0; x < fr->width; ++x) sum += fr->data[0][y * fr->linesize[0] + x];
    v.brightness.push_back(sum / (static_cast<double>(fr->width) * fr->height));
  });
  v.ok = v.frames > 0;
  if (!v.ok) v.error = "no frames";
  return v;
}

}  // namespace media_test
