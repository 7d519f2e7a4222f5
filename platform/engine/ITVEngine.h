#pragma once
// The engine object: display, frame, frame clock and log. Creating it starts an engine;
// releasing it ends that engine (its display, textures, fonts, materials and lights).
#include <memory>
#include <string>

#include "TVTypes.h"
#include "Viewport.h"

namespace tvcore {
class EngineCore;
}

class ITVEngine {
public:
  ITVEngine();
  ~ITVEngine();
  ITVEngine(const ITVEngine&) = delete;
  ITVEngine& operator=(const ITVEngine&) = delete;

  // Start options (role-open; kept).
  void SetStartFlags(TVFlag a, TVFlag b, TVFlag c, TVFlag d);
  // Names the log file WriteLog appends to. The first time a program run names a file it is
  // started anew; naming it again later (the engine made again) appends.
  void SetLogFile(const std::string& path);
  // Appends one line to the log file.
  void WriteLog(const std::string& line);
  void SetModeA(int mode, float value);
  void SetModeB(int a, int b);
  void SetModeC(int mode);
  // Antialiasing on (-1) with `samples` samples per pixel, or off (0).
  void SetAntialiasing(TVFlag on, int samples);
  // After InitDisplay: the samples per pixel the display uses (0: none). A machine that lacks
  // the number asked for gives the nearest it has.
  int GetAntialiasing() const;
  // After InitDisplay: the highest texture filter level (0..4, ITVScene::SetTextureFilter) the
  // display gives in full; a higher level gets only part of its filtering.
  int GetMaxTextureFilter() const;
  // Opens the display of width x height layout pixels in `window` (an SDL window created with
  // SDL_WINDOW_OPENGL). windowed = 0 makes the window fullscreen. Every later 2D position and
  // the mouse are in these layout pixels, whatever the window's real size: the frame is scaled
  // to the window, keeping its proportions.
  void InitDisplay(int width, int height, int colourDepth, TVFlag flagA, TVFlag windowed, int modeB,
                   float value, SDL_Window* window);
  // Starts a frame. flag 0: the picture is cleared to the background colour; flag -1: only
  // depth is cleared and the last picture stays (a fade loop that draws nothing then fades
  // the last picture out).
  void ClearFrame(TVFlag flag = 0);
  // Shows the frame; its time becomes GetFrameTime; fades advance by it.
  void PresentFrame();
  // Milliseconds the last frame took (the same for every read within a frame).
  float GetFrameTime() const;
  // The viewport (handed out for settings; not kept by the game).
  std::shared_ptr<Viewport> GetViewport();

  tvcore::EngineCore& Core() { return *core_; }

private:
  std::unique_ptr<tvcore::EngineCore> core_;
};

std::shared_ptr<ITVEngine> CoTVEngine();
