/*
 * Implements the engine over an EngineCore it owns and makes current at construction. Most option
 * setters only record their arguments with Keep. Antialiasing is validated and stored so that
 * InitDisplay can pick a sample count. InitDisplay chooses a renderer maker from the effective
 * renderer kind and hands it to the core. Logging reopens the file for every line.
 */
#include "ITVEngine.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "core/EngineCore.h"
#include "core/InputState.h"
#include "core/Settings.h"
#include "renderer/Renderer.h"

namespace {
// Log files already started anew in this program run.
std::set<std::string>& StartedLogs() {
  // This set lasts for the whole program run, so an engine made again appends to a log file
  // already started.
  static std::set<std::string> started;
  return started;
}
}  // namespace

ITVEngine::ITVEngine() : core_(std::make_unique<tvcore::EngineCore>()) {
  // Makes this core the one tvcore::Current() returns, so calls made through tvcore reach this
  // engine.
  tvcore::MakeCurrent(core_.get());
  // With the null renderer, frames presented before the display is set up are kept too.
  if (tvcore::EffectiveRenderer() == tvcore::RendererKind::Null) core_->renderer = tvcore::CreateNullRenderer();
}

ITVEngine::~ITVEngine() = default;

std::shared_ptr<ITVEngine> CoTVEngine() { return std::make_shared<ITVEngine>(); }

void ITVEngine::SetStartFlags(TVFlag a, TVFlag b, TVFlag c, TVFlag d) {
  core_->Keep("ITVEngine.SetStartFlags", {float(a), float(b), float(c), float(d)});
}

void ITVEngine::SetLogFile(const std::string& path) {
  if (path.empty()) throw ETVError("SetLogFile: empty file name");
  // insert reports true only the first time a path is named, so "wb" empties the file then and
  // later namings use "ab" and keep it. This open only checks the file; WriteLog reopens it for
  // each line.
  bool fresh = StartedLogs().insert(path).second;
  std::FILE* f = std::fopen(path.c_str(), fresh ? "wb" : "ab");
  if (!f) throw ETVError("SetLogFile: cannot open log file \"" + path + "\"");
  std::fclose(f);
  core_->logFile = path;
}

void ITVEngine::WriteLog(const std::string& line) {
  if (core_->logFile.empty()) throw ETVError("WriteLog: no log file set");
  std::FILE* f = std::fopen(core_->logFile.c_str(), "ab");
  if (!f) throw ETVError("WriteLog: cannot open log file \"" + core_->logFile + "\"");
  bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF;
  // fclose runs even when the write failed, and a failed close counts as a failed write, since
  // buffered bytes reach the file there.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) throw ETVError("WriteLog: cannot write log file \"" + core_->logFile + "\"");
}

void ITVEngine::SetModeA(int mode, float value) { core_->Keep("ITVEngine.SetModeA", {float(mode), value}); }
void ITVEngine::SetModeB(int a, int b) { core_->Keep("ITVEngine.SetModeB", {float(a), float(b)}); }
void ITVEngine::SetModeC(int mode) { core_->Keep("ITVEngine.SetModeC", {float(mode)}); }

void ITVEngine::SetAntialiasing(TVFlag on, int samples) {
  // Samples are checked only when on: on with 40 throws, while off with 40 stores 0.
  if (on && (samples < 0 || samples > 32)) throw ETVError("SetAntialiasing: bad sample count " + std::to_string(samples));
  core_->antialiasSamples = on ? samples : 0;
  core_->Keep("ITVEngine.SetAntialiasing", {float(on), float(samples)});
}

int ITVEngine::GetAntialiasing() const { return core_->displaySamples; }

int ITVEngine::GetMaxTextureFilter() const { return core_->maxTextureFilter; }

void ITVEngine::InitDisplay(int width, int height, int colourDepth, TVFlag flagA, TVFlag windowed, int modeB,
                            float value, SDL_Window* window) {
  core_->Keep("ITVEngine.InitDisplay", {float(width), float(height), float(colourDepth), float(flagA),
                                        float(windowed), float(modeB), value});
  // The renderer the settings name: OpenGL in the window, or the null renderer (kept when
  // the engine already has one).
  tvcore::EngineCore::RendererMaker make;
  if (tvcore::EffectiveRenderer() == tvcore::RendererKind::GL) {
    // The lambda captures this call's arguments by reference, so it may only run while InitDisplay
    // is still executing.
    make = [&]() -> std::unique_ptr<tvcore::Renderer> {
      if (!window) throw ETVError("InitDisplay: no window to draw in");
      if (windowed == 0) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
      const int limit = tvcore::GlobalSettings().maxSamples;
      // A negative maxSamples setting means no limit; for example, 8 asked with a limit of 4 gives
      // 4.
      const int samples = limit >= 0 ? std::min(core_->antialiasSamples, limit) : core_->antialiasSamples;
      return tvcore::CreateGLRenderer(window, width, height, samples);
    };
  } else if (!core_->renderer) {
    make = [] { return tvcore::CreateNullRenderer(); };
  }
  core_->InitDisplay(width, height, window, windowed != 0, make);
}

void ITVEngine::ClearFrame(TVFlag flag) {
  core_->Call("ClearFrame");
  // The clear is recorded as a command carrying the current background colour and the flag.
  core_->Record(tvcore::ClearCmd{core_->backgroundColour, flag});
}

void ITVEngine::PresentFrame() { core_->Present(); }

float ITVEngine::GetFrameTime() const { return core_->clock.FrameTime(); }

// Each call makes a new Viewport.
std::shared_ptr<Viewport> ITVEngine::GetViewport() { return std::make_shared<Viewport>(); }

void Viewport::SetFlagA(TVFlag flag) { tvcore::Current().Keep("Viewport.SetFlagA", {float(flag)}); }
