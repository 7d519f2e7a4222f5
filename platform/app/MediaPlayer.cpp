/*
 * Plays a media file: FFmpeg decodes the video as it plays and SDL renders it on the display form,
 * while the whole sound track is decoded at Open and played raw on a reserved SDL_mixer channel.
 * Open checks the file, opens the video decoder, counts the frames to set the length, and decodes
 * the sound; any failure closes everything and rethrows. Play fixes startMs so that the position
 * is NowMs minus startMs, then starts the sound there and registers an application poller that
 * calls Advance. Advance decodes forward to the frame of the current position, presents it and
 * stops at the end. Close and destruction release the decoder, renderer, sound and channel.
 */
#include "MediaPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "Application.h"
#include "AudioDecoder.h"
#include "AudioDevice.h"
#include "Clock.h"
#include "Form.h"

namespace app {

namespace {
std::string AvErrorText(int err) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(err, buf, sizeof buf);
  return buf;
}

// Owners of the FFmpeg and SDL objects the player holds.
struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScalerFreer {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct TextureDestroyer {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct RendererDestroyer {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFreer>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDestroyer>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDestroyer>;

// Opens a media file for reading; a null pointer and the error code when it cannot.
FormatPtr OpenInput(const std::string& file, int& err) {
  AVFormatContext* raw = nullptr;
  err = avformat_open_input(&raw, file.c_str(), nullptr, nullptr);  // frees `raw` itself on failure
  return FormatPtr(err < 0 ? nullptr : raw);
}
}  // namespace

struct TMediaPlayer::Impl {
  // File state.
  bool open = false;
  // lengthMs is derived from frameCount and fps for a video, and from the sound's duration for a
  // file with sound only.
  std::string file;
  std::int64_t lengthMs = 0;

  // Video stream, decoded as it plays.
  FormatPtr format;
  CodecPtr codec;
  int videoStream = -1;
  // Kept at 25 when FFmpeg cannot guess a positive frame rate.
  double fps = 25.0;
  int frameCount = 0;
  int decodedIndex = -1;  // display-order index of the frame in `frame`
  // Set once the decoder has been flushed and returned AVERROR_EOF. It is cleared only by
  // reopening the decoder.
  bool decoderAtEnd = false;
  FramePtr frame;
  PacketPtr packet;
  ScalerPtr sws;
  FramePtr yuv;  // the frame converted to YUV 4:2:0 when the stream has another format
  // Counts only frames that reached the screen through Present.
  int framesShown = 0;

  // Sound.
  audio::PcmBuffer pcm;
  // The chunk's samples are the memory inside pcm. The chunk must therefore be halted and freed
  // before pcm is replaced.
  Mix_Chunk* chunk = nullptr;
  // -1 when no mixer channel is reserved, as for a video whose sound did not decode.
  int channel = -1;

  // Drawing.
  TForm* display = nullptr;
  RendererPtr renderer;
  TexturePtr texture;

  // Playback clock.
  bool playing = false;
  // Example: playing from 2500 ms when the clock reads 10000 sets startMs to 7500, so at clock
  // 11000 the position is 3500.
  std::int64_t startMs = 0;      // clock time of position 0 while playing; negative while
                                 // the position is ahead of the clock (early in the run)
  std::int64_t heldPosition = 0; // position while not playing
  // 0 means no poller is registered.
  int pollerId = 0;

  ~Impl() { CloseAll(); }

  void CloseVideo() {
    sws.reset();
    yuv.reset();
    frame.reset();
    packet.reset();
    codec.reset();
    format.reset();
    videoStream = -1;
    decodedIndex = -1;
    decoderAtEnd = false;
  }

  void CloseSurface() {
    texture.reset();
    renderer.reset();
  }

  void StopSound() {
    if (channel >= 0) Mix_HaltChannel(channel);
    if (chunk) Mix_FreeChunk(chunk);
    chunk = nullptr;
  }

  void CloseAll() {
    // Polling stops first so that Advance cannot run on a half-closed player. StopSound frees the
    // chunk before the buffer it points into is cleared.
    StopPolling();
    StopSound();
    if (channel >= 0) audio::ReleaseChannels(channel, 1);
    channel = -1;
    pcm = audio::PcmBuffer{};
    CloseVideo();
    CloseSurface();
    open = false;
    playing = false;
    heldPosition = 0;
    lengthMs = 0;
    frameCount = 0;
    framesShown = 0;
  }

  void StopPolling() {
    if (pollerId) Application->RemovePoller(pollerId);
    pollerId = 0;
  }

  std::int64_t CurrentPosition() const {
    if (!playing) return heldPosition;
    // Clamped, so after the end the position reads lengthMs until Advance stops the playing.
    return std::clamp<std::int64_t>(ClockMs() - startMs, 0, lengthMs);
  }

  // The application's clock as a signed number, so that positions can be taken off it.
  static std::int64_t ClockMs() { return static_cast<std::int64_t>(NowMs()); }

  EMediaError Failure(int err) const { return EMediaError("Cannot play the file " + file + ": " + AvErrorText(err)); }

  // Opens the video stream for decoding from its first frame.
  void OpenVideoDecoder() {
    // Closing first resets decodedIndex to -1, so decoding starts from the first frame again.
    CloseVideo();
    int err = 0;
    format = OpenInput(file, err);
    if (!format) throw Failure(err);
    err = avformat_find_stream_info(format.get(), nullptr);
    if (err < 0) throw Failure(err);
    const AVCodec* dec = nullptr;
    videoStream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &dec, 0);
    // A file without a decodable video stream is not an error here. The format context stays open
    // so that Open can look for sound in it.
    if (videoStream < 0 || !dec) {
      videoStream = -1;
      return;
    }
    codec.reset(avcodec_alloc_context3(dec));
    frame.reset(av_frame_alloc());
    packet.reset(av_packet_alloc());
    if (!codec || !frame || !packet) throw Failure(AVERROR(ENOMEM));
    // Copies the stream's codec parameters into the decoder context before avcodec_open2 opens the
    // decoder.
    err = avcodec_parameters_to_context(codec.get(), format->streams[videoStream]->codecpar);
    if (err >= 0) err = avcodec_open2(codec.get(), dec, nullptr);
    if (err < 0) throw Failure(err);
    AVRational rate = av_guess_frame_rate(format.get(), format->streams[videoStream], nullptr);
    if (rate.num > 0 && rate.den > 0) fps = av_q2d(rate);
  }

  // Decodes the next frame in display order into `frame`; false at the end of the stream.
  bool DecodeNext() {
    if (decoderAtEnd) return false;
    while (true) {
      // A receive-then-send loop: frames come out in display order, and decodedIndex counts them
      // from 0.
      int r = avcodec_receive_frame(codec.get(), frame.get());
      if (r == 0) {
        ++decodedIndex;
        return true;
      }
      if (r == AVERROR_EOF) {
        decoderAtEnd = true;
        return false;
      }
      if (r != AVERROR(EAGAIN)) {  // a broken frame: skip it
        continue;
      }
      // Needs more input.
      while (true) {
        int rr = av_read_frame(format.get(), packet.get());
        if (rr < 0) {
          // At the end of the input, a null packet flushes the decoder. The decoder then returns
          // its held-back frames, followed by AVERROR_EOF.
          avcodec_send_packet(codec.get(), nullptr);
          break;
        }
        // Packets of other streams, such as sound, are dropped while looking for video input.
        if (packet->stream_index == videoStream) {
          avcodec_send_packet(codec.get(), packet.get());
          av_packet_unref(packet.get());
          break;
        }
        av_packet_unref(packet.get());
      }
    }
  }

  // Counts the frames of the video stream (container durations of MPEG program streams
  // are one frame short).
  int CountFrames() {
    int err = 0;
    // Reads a second copy of the input so that the decoder's reading position is not moved. Uses
    // the stream index chosen by OpenVideoDecoder, so it must run after that call.
    FormatPtr f = OpenInput(file, err);
    if (!f || avformat_find_stream_info(f.get(), nullptr) < 0) return 0;
    PacketPtr p(av_packet_alloc());
    if (!p) return 0;
    int count = 0;
    while (av_read_frame(f.get(), p.get()) >= 0) {
      // Each video packet is counted as one frame. For example, 250 frames at 25 fps give a length
      // of 10000 ms.
      if (p->stream_index == videoStream) ++count;
      av_packet_unref(p.get());
    }
    return count;
  }

  void EnsureSurface() {
    // The renderer is made on the first Present for a display that has a window. Without a
    // display, frames are decoded but not shown.
    if (renderer || !display || !display->Handle()) return;
    renderer.reset(SDL_CreateRenderer(display->Handle(), -1, 0));
    // If SDL's default renderer cannot be made, falls back to the software renderer.
    if (!renderer) renderer.reset(SDL_CreateRenderer(display->Handle(), -1, SDL_RENDERER_SOFTWARE));
  }

  void Present() {
    EnsureSurface();
    if (!renderer) return;
    const AVFrame* src = frame.get();
    // SDL's IYUV texture takes planar 4:2:0 directly; other formats are first converted into the
    // yuv frame.
    if (frame->format != AV_PIX_FMT_YUV420P && frame->format != AV_PIX_FMT_YUVJ420P) {
      // The conversion frame is allocated once, at the size of the first frame that needs it.
      if (!yuv) {
        FramePtr converted(av_frame_alloc());
        if (!converted) return;
        converted->format = AV_PIX_FMT_YUV420P;
        converted->width = frame->width;
        converted->height = frame->height;
        if (av_frame_get_buffer(converted.get(), 0) < 0) return;
        yuv = std::move(converted);
      }
      // sws_getCachedContext frees the context it is given when it makes a new one.
      sws.reset(sws_getCachedContext(sws.release(), frame->width, frame->height, AVPixelFormat(frame->format),
                                     frame->width, frame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                     nullptr));
      if (!sws) return;
      sws_scale(sws.get(), frame->data, frame->linesize, 0, frame->height, yuv->data, yuv->linesize);
      src = yuv.get();
    }
    // The texture is made once, at the first frame's size. RenderCopy then stretches it to the
    // whole output.
    if (!texture)
      texture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING, src->width,
                                      src->height));
    if (!texture) return;
    SDL_UpdateYUVTexture(texture.get(), nullptr, src->data[0], src->linesize[0], src->data[1], src->linesize[1],
                         src->data[2], src->linesize[2]);
    SDL_Renderer* r = renderer.get();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, texture.get(), nullptr, nullptr);  // the whole client area
    SDL_RenderPresent(r);
    ++framesShown;
  }

  // Brings the picture to the current position; called from message processing.
  void Advance() {
    std::int64_t pos = CurrentPosition();
    if (videoStream >= 0 && codec) {
      // Example: 1000 ms at 25 fps gives target 25. A target past the end is held at the last
      // frame, index 249 of 250.
      int target = int(std::floor(double(pos) * fps / 1000.0));
      if (target >= frameCount) target = frameCount - 1;
      if (target < decodedIndex) {
        OpenVideoDecoder();  // moved backwards: decode again from the start
      }
      bool got = false;
      while (decodedIndex < target && DecodeNext()) got = true;
      if (got) Present();
    }
    // At the end, the position is held at lengthMs and polling stops.
    if (playing && pos >= lengthMs) {
      heldPosition = lengthMs;
      playing = false;
      StopPolling();
    }
  }

  void StartSound(std::int64_t fromMs) {
    StopSound();
    // Stays silent when there is no sound, no channel, or a start at or past the end.
    if (pcm.Samples.empty() || channel < 0 || fromMs >= lengthMs) return;
    // Example: 2500 ms at 44100 Hz is frame 110250; in 16-bit stereo that is byte 441000. The rest
    // of the buffer from there plays once.
    std::size_t frameOffset = std::size_t(double(fromMs) * pcm.Rate / 1000.0);
    if (frameOffset >= pcm.Frames()) return;
    std::size_t byteOffset = frameOffset * std::size_t(pcm.Channels) * sizeof(std::int16_t);
    std::size_t bytes = pcm.Samples.size() * sizeof(std::int16_t) - byteOffset;
    chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.Samples.data()) + byteOffset, Uint32(bytes));
    if (chunk) Mix_PlayChannel(channel, chunk, 0);
  }
};

TMediaPlayer::TMediaPlayer() : d_(std::make_unique<Impl>()) {}
TMediaPlayer::~TMediaPlayer() = default;

void TMediaPlayer::Open() {
  // Reopening closes the previous file first, so a failed Open leaves the player closed.
  Close();
  d_->file = FileName;
  struct stat st;
  // Only an existing regular file is accepted; this is checked before FFmpeg is called.
  if (FileName.empty() || ::stat(FileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    throw EMediaError("Cannot find the file " + FileName);
  try {
    d_->OpenVideoDecoder();
    // Uses the format context that OpenVideoDecoder left open, even when the file has no video.
    bool hasAudio = av_find_best_stream(d_->format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    if (d_->videoStream >= 0) {
      d_->frameCount = d_->CountFrames();
      d_->lengthMs = std::int64_t(std::llround(d_->frameCount * 1000.0 / d_->fps));
    } else {
      d_->CloseVideo();
    }
    if (hasAudio) {
      audio::DeviceFormat fmt = audio::Format();
      try {
        // Decoded at the output device's rate and channel count so that the samples can be played
        // raw.
        d_->pcm = audio::DecodeAudioFile(FileName, fmt.Rate, fmt.Channels);
      } catch (const audio::EAudioError& e) {
        if (d_->videoStream < 0) throw EMediaError(std::string("Cannot play the file ") + FileName + ": " + e.what());
        // A video whose sound cannot be decoded still plays, silent.
      }
      // A video lasts as long as its pictures; a sound file as long as its sound.
      if (d_->videoStream < 0) d_->lengthMs = std::int64_t(std::llround(d_->pcm.Seconds() * 1000.0));
      // A channel is reserved only when sound was actually decoded.
      if (!d_->pcm.Samples.empty()) d_->channel = audio::ReserveChannels(1);
    }
    if (d_->videoStream < 0 && d_->pcm.Samples.empty())
      throw EMediaError("Cannot play the file " + FileName + ": it holds no picture and no sound");
  } catch (...) {
    // Releases whatever was opened before the failure, then rethrows.
    d_->CloseAll();
    throw;
  }
  d_->open = true;
}

void TMediaPlayer::Close() { d_->CloseAll(); }
bool TMediaPlayer::IsOpen() const { return d_->open; }

void TMediaPlayer::SetDisplay(TForm* form) {
  // The renderer and texture belong to the old window, so they are dropped and made again for the
  // new form on the next Present.
  if (form != d_->display) d_->CloseSurface();
  d_->display = form;
}

void TMediaPlayer::Play() {
  if (!d_->open) throw EMediaError("The media player has no open file");
  if (d_->playing) return;
  // Playing from the end starts again at 0.
  std::int64_t from = d_->heldPosition >= d_->lengthMs ? 0 : d_->heldPosition;
  d_->startMs = Impl::ClockMs() - from;
  d_->playing = true;
  d_->StartSound(from);
  if (!d_->pollerId) {
    Impl* impl = d_.get();
    // The poller captures the Impl pointer. CloseAll, which also runs in Impl's destructor,
    // removes the poller before that pointer dies.
    d_->pollerId = Application->AddPoller([impl] { impl->Advance(); });
  }
  // Advances at once, so the first picture appears without waiting for the first poll.
  d_->Advance();
}

void TMediaPlayer::Stop() {
  if (!d_->playing) return;
  // Reads the position while playing is still true; once playing is false, CurrentPosition returns
  // heldPosition.
  d_->heldPosition = d_->CurrentPosition();
  d_->playing = false;
  d_->StopSound();
  d_->StopPolling();
}

// Reports false once the position reaches the length, even before Advance has stopped the playing.
bool TMediaPlayer::Playing() const { return d_->playing && d_->CurrentPosition() < d_->lengthMs; }

std::int64_t TMediaPlayer::Position() const { return d_->CurrentPosition(); }

void TMediaPlayer::SetPosition(std::int64_t ms) {
  // Positions outside 0 to lengthMs are clamped to that range.
  ms = std::clamp<std::int64_t>(ms, 0, d_->lengthMs);
  if (d_->playing) {
    // Moves the clock origin so that time continues from ms. Advance reopens the decoder when the
    // new position is behind the decoded frame.
    d_->startMs = Impl::ClockMs() - ms;
    d_->StartSound(ms);
    d_->Advance();
  } else {
    // While not playing, only the held position changes; the picture and sound follow on the next
    // Play.
    d_->heldPosition = ms;
  }
}

std::int64_t TMediaPlayer::Length() const { return d_->lengthMs; }
bool TMediaPlayer::HasVideo() const { return d_->videoStream >= 0; }
int TMediaPlayer::FramesShown() const { return d_->framesShown; }

}  // namespace app
