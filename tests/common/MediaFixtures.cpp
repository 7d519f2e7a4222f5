/*
 * Writes test media files. WriteWav builds a RIFF header and 16-bit sine samples by hand in a byte
 * vector. WriteWma and WriteMpeg1 drive FFmpeg instead: AddAudio sets up a 44.1 kHz stereo encoder
 * with one reusable frame, WriteToneFrame fills that frame with a 440 Hz tone starting at the
 * track's sample position, and Encode passes each frame to the encoder and drains the packets into
 * the muxer. The FFmpeg writers keep a fixed order: output context, streams, avio_open, header,
 * frames, a flush with a null frame, trailer, close, free. Check turns any negative FFmpeg result
 * into a runtime_error carrying FFmpeg's message.
 */
#include "MediaFixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace fixtures {
namespace {

// Only negative results are errors; zero and positive values pass through silently.
void Check(int err, const char* what) {
  if (err < 0) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    throw std::runtime_error(std::string(what) + ": " + buf);
  }
}

// WAV fields are little-endian, so the low byte goes first.
void Put16(std::vector<unsigned char>& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
// Low half first, which keeps the whole 32-bit value little-endian.
void Put32(std::vector<unsigned char>& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// Sends one frame (or the flush) and writes every packet the encoder gives back.
void Encode(AVFormatContext* fmt, AVCodecContext* ctx, AVStream* st, AVFrame* frame) {
  // A null frame switches the encoder into draining mode, which is how the callers flush it.
  Check(avcodec_send_frame(ctx, frame), "send frame");
  AVPacket* pkt = av_packet_alloc();
  while (true) {
    int r = avcodec_receive_packet(ctx, pkt);
    // EAGAIN means the encoder wants more input; EOF means a flush has drained it. Both end this
    // call normally.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
    Check(r, "receive packet");
    // Packet times come out in the codec's time base, but the muxer expects the stream's, which
    // writing the header may change.
    av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
    pkt->stream_index = st->index;
    Check(av_interleaved_write_frame(fmt, pkt), "write packet");
  }
  av_packet_free(&pkt);
}

struct AudioTrack {
  AVCodecContext* ctx = nullptr;
  AVStream* st = nullptr;
  AVFrame* frame = nullptr;
  // Sample position of the next tone frame, used as its pts in units of 1/44100 s.
  std::int64_t next = 0;
};

AudioTrack AddAudio(AVFormatContext* fmt, AVCodecID id, int bitRate) {
  AudioTrack a;
  const AVCodec* codec = avcodec_find_encoder(id);
  if (!codec) throw std::runtime_error("no audio encoder");
  a.st = avformat_new_stream(fmt, nullptr);
  a.ctx = avcodec_alloc_context3(codec);
  // Takes the first format the encoder lists, or S16 if it lists none; WriteToneFrame can fill
  // only FLTP and S16.
  a.ctx->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
  a.ctx->sample_rate = 44100;
  av_channel_layout_default(&a.ctx->ch_layout, 2);
  a.ctx->bit_rate = bitRate;
  a.ctx->time_base = AVRational{1, 44100};
  if (fmt->oformat->flags & AVFMT_GLOBALHEADER) a.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  Check(avcodec_open2(a.ctx, codec, nullptr), "open audio encoder");
  Check(avcodec_parameters_from_context(a.st->codecpar, a.ctx), "audio parameters");
  a.st->time_base = a.ctx->time_base;
  a.frame = av_frame_alloc();
  a.frame->format = a.ctx->sample_fmt;
  // The frame length comes from the opened encoder, so every tone frame carries exactly one
  // encoder frame of samples.
  a.frame->nb_samples = a.ctx->frame_size;
  av_channel_layout_copy(&a.frame->ch_layout, &a.ctx->ch_layout);
  a.frame->sample_rate = 44100;
  Check(av_frame_get_buffer(a.frame, 0), "audio frame");
  return a;
}

// Writes one frame of a 440 Hz tone in the encoder's sample format.
void WriteToneFrame(AVFormatContext* fmt, AudioTrack& a) {
  // The encoder may still hold a reference to the previous buffer, so the frame is made writable
  // before it is overwritten.
  av_frame_make_writable(a.frame);
  for (int i = 0; i < a.frame->nb_samples; ++i) {
    // The phase comes from the absolute sample index, so the tone runs on without a jump across
    // frames; the peak is 0.3 of full scale.
    double v = 0.3 * std::sin(2 * M_PI * 440.0 * double(a.next + i) / 44100.0);
    for (int c = 0; c < 2; ++c) {
      // FLTP is planar, with channel c in data[c]; S16 is interleaved in data[0] at 2*i+c. For S16
      // the peak is 0.3*32767, about 9830.
      if (a.ctx->sample_fmt == AV_SAMPLE_FMT_FLTP)
        reinterpret_cast<float*>(a.frame->data[c])[i] = float(v);
      else if (a.ctx->sample_fmt == AV_SAMPLE_FMT_S16)
        reinterpret_cast<std::int16_t*>(a.frame->data[0])[2 * i + c] = std::int16_t(v * 32767);
      else
        throw std::runtime_error("unexpected sample format");
    }
  }
  a.frame->pts = a.next;
  a.next += a.frame->nb_samples;
  Encode(fmt, a.ctx, a.st, a.frame);
}

void FreeAudio(AudioTrack& a) {
  av_frame_free(&a.frame);
  avcodec_free_context(&a.ctx);
}

}  // namespace

void WriteWav(const std::string& path, double seconds, int rate, int channels, double hz) {
  // Truncates toward zero: 0.25 s at 22050 Hz gives 5512 frames, not 5512.5.
  int frames = int(seconds * rate);
  std::vector<unsigned char> b;
  unsigned dataBytes = unsigned(frames * channels * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size is the file length minus 8: a 44-byte header plus the data bytes.
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, unsigned(channels));
  Put32(b, unsigned(rate));
  // Byte rate and block align: mono at 22050 Hz gives 44100 bytes per second and 2 bytes per
  // frame.
  Put32(b, unsigned(rate * channels * 2));
  Put16(b, unsigned(channels * 2));
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (int i = 0; i < frames; ++i) {
    // Peak 8000, with the same value written to every channel.
    auto v = std::int16_t(8000 * std::sin(2 * M_PI * hz * i / rate));
    for (int c = 0; c < channels; ++c) Put16(b, std::uint16_t(v));
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

void WriteWma(const std::string& path, double seconds) {
  AVFormatContext* fmt = nullptr;
  Check(avformat_alloc_output_context2(&fmt, nullptr, "asf", path.c_str()), "asf muxer");
  AudioTrack a = AddAudio(fmt, AV_CODEC_ID_WMAV2, 128000);
  Check(avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE), "open output");
  Check(avformat_write_header(fmt, nullptr), "header");
  while (a.next < std::int64_t(seconds * 44100)) WriteToneFrame(fmt, a);
  Encode(fmt, a.ctx, a.st, nullptr);
  av_write_trailer(fmt);
  avio_closep(&fmt->pb);
  FreeAudio(a);
  avformat_free_context(fmt);
}

void WriteMpeg1(const std::string& path, int frames, int width, int height, int fps, bool withSound) {
  // Silences FFmpeg's informational and warning output.
  av_log_set_level(AV_LOG_ERROR);
  AVFormatContext* fmt = nullptr;
  Check(avformat_alloc_output_context2(&fmt, nullptr, "mpeg", path.c_str()), "mpeg muxer");
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
  AVStream* st = avformat_new_stream(fmt, nullptr);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  ctx->width = width;
  ctx->height = height;
  // With a time base of 1/fps the frame index serves as the pts.
  ctx->time_base = AVRational{1, fps};
  ctx->framerate = AVRational{fps, 1};
  ctx->gop_size = 12;
  ctx->max_b_frames = 2;
  ctx->pix_fmt = AV_PIX_FMT_YUV420P;
  ctx->bit_rate = 400000;
  Check(avcodec_open2(ctx, codec, nullptr), "open video encoder");
  Check(avcodec_parameters_from_context(st->codecpar, ctx), "video parameters");
  st->time_base = ctx->time_base;
  // Stays empty without sound; every later use of it is guarded by withSound.
  AudioTrack a;
  if (withSound) a = AddAudio(fmt, AV_CODEC_ID_MP2, 128000);
  Check(avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE), "open output");
  Check(avformat_write_header(fmt, nullptr), "header");
  AVFrame* frame = av_frame_alloc();
  frame->format = ctx->pix_fmt;
  frame->width = width;
  frame->height = height;
  Check(av_frame_get_buffer(frame, 0), "video frame");
  for (int i = 0; i < frames; ++i) {
    av_frame_make_writable(frame);
    // Luma is a diagonal gradient that shifts by 3 per frame and wraps in uint8. Chroma is half
    // size in both directions, as YUV 4:2:0 requires.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) frame->data[0][y * frame->linesize[0] + x] = std::uint8_t(x + y + i * 3);
    for (int y = 0; y < height / 2; ++y)
      for (int x = 0; x < width / 2; ++x) {
        frame->data[1][y * frame->linesize[1] + x] = std::uint8_t(128 + y + i * 2);
        frame->data[2][y * frame->linesize[2] + x] = std::uint8_t(64 + x + i * 5);
      }
    frame->pts = i;
    Encode(fmt, ctx, st, frame);
    if (withSound)
      while (a.next * fps < std::int64_t(i + 1) * 44100) WriteToneFrame(fmt, a);
  }
  // The B-frames make the encoder hold frames back, so it must be drained before the trailer; the
  // audio encoder is drained the same way.
  Encode(fmt, ctx, st, nullptr);
  if (withSound) Encode(fmt, a.ctx, a.st, nullptr);
  av_write_trailer(fmt);
  avio_closep(&fmt->pb);
  av_frame_free(&frame);
  avcodec_free_context(&ctx);
  if (withSound) FreeAudio(a);
  avformat_free_context(fmt);
}

}  // namespace fixtures
