#pragma once
// The media player: plays a video file (MPEG-1 and whatever else FFmpeg decodes) over the
// whole client area of a form, or an audio file, once. Times are milliseconds on the
// application's clock (Clock.h). Play returns at once; the picture advances while the
// application processes messages.
//
// Video is drawn through an SDL renderer that the player makes on the form's window and
// destroys when the player is closed or destroyed, so the window is free for the engine's
// GL context afterwards. Sound goes through the shared mixer device on a channel of its own.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace app {

class TForm;

// Errors of the media system; what() is the text to show.
class EMediaError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TMediaPlayer {
public:
  TMediaPlayer();
  ~TMediaPlayer();
  TMediaPlayer(const TMediaPlayer&) = delete;
  TMediaPlayer& operator=(const TMediaPlayer&) = delete;

  // The file to open (a native path).
  std::string FileName;

  // Opens FileName: reads its length, decodes its sound. Raises EMediaError when the file
  // is missing or cannot be played.
  void Open();
  // Stops and releases the file and the drawing surface.
  void Close();
  bool IsOpen() const;

  // The form whose client area shows the video; none: the picture is not drawn.
  void SetDisplay(TForm* form);

  // Starts (or continues) playing from the current position, once; returns at once.
  void Play();
  // Stops where it is.
  void Stop();
  bool Playing() const;

  // Current position, 0..Length. Setting it moves playback there; setting it to Length ends it.
  std::int64_t Position() const;
  void SetPosition(std::int64_t ms);
  std::int64_t Length() const;

  bool HasVideo() const;
  // Video frames drawn since Open.
  int FramesShown() const;

private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace app
