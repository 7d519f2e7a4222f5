#include "EngineCore.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "../renderer/Renderer.h"
#include "InputState.h"
#include "Settings.h"
#include "Termination.h"
#include "World3D.h"

namespace tvcore {

namespace {
// Engines alive, oldest first; the last one is current.
std::vector<EngineCore*>& Alive() {
  static std::vector<EngineCore*> alive;
  return alive;
}
}  // namespace

EngineCore& Current() {
  EngineCore* c = CurrentOrNull();
  if (!c) throw ETVError("The engine is not initialised (no ITVEngine object exists)");
  return *c;
}

EngineCore* CurrentOrNull() { return Alive().empty() ? nullptr : Alive().back(); }

void MakeCurrent(EngineCore* core) { Alive().push_back(core); }

void ReleaseCurrent(EngineCore* core) {
  auto& a = Alive();
  a.erase(std::remove(a.begin(), a.end(), core), a.end());
}

EngineCore::EngineCore() = default;

EngineCore::~EngineCore() {
  bool wasCurrent = CurrentOrNull() == this;
  world3d.reset();
  renderer.reset();
  ReleaseCurrent(this);
  // Deleting this engine's GL context leaves no context current: give it back to the engine
  // that stays.
  if (!wasCurrent)
    if (EngineCore* c = CurrentOrNull(); c && c->renderer) c->renderer->MakeCurrent();
}

void EngineCore::InitDisplay(int w, int h, SDL_Window* win, bool isWindowed, const RendererMaker& makeRenderer) {
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384)
    throw ETVError("InitDisplay: bad display size " + std::to_string(w) + " x " + std::to_string(h));
  width = w;
  height = h;
  window = win;
  windowed = isWindowed;
  const Settings& limits = GlobalSettings();
  const int samples = limits.maxSamples >= 0 ? std::min(antialiasSamples, limits.maxSamples) : antialiasSamples;
  if (makeRenderer) {
    // Pictures the old renderer holds come back before it goes; the new one takes them.
    if (renderer)
      for (const auto& entry : textures.Entries())
        if (Texture* t = textures.Get(entry.first); t && t->image.rgba.empty()) renderer->ReadTexture(entry.first, t->image);
    renderer.reset();
    renderer = makeRenderer();
    for (const auto& entry : textures.Entries()) TextureChanged(entry.first);
  }
  displaySamples = renderer->Samples() >= 0 ? renderer->Samples() : samples;
  maxTextureFilter = renderer->MaxTextureFilter();
  if (limits.maxTextureFilter >= 0) maxTextureFilter = std::min(maxTextureFilter, limits.maxTextureFilter);
  displayReady = true;
  UpdateInputMapping();
  clock = FrameClock();
}

void EngineCore::UpdateInputMapping() {
  int ww = 0, wh = 0;
  if (window) SDL_GetWindowSize(window, &ww, &wh);
  InputState::Get().SetMapping(width, height, ww > 0 ? ww : width, wh > 0 ? wh : height);
}

void EngineCore::TextureChanged(int index) {
  if (!renderer) return;
  Texture* t = index != 0 ? textures.Get(index) : nullptr;
  if (!t) {
    renderer->TextureDeleted(index);
    return;
  }
  // Nothing in the core reads a texture's pixels: once the renderer holds the picture, the
  // core keeps only its size.
  if (!t->image.rgba.empty() && renderer->TextureLoaded(index, *t)) {
    t->image.rgba.clear();
    t->image.rgba.shrink_to_fit();
  }
}

void EngineCore::Present() {
  float dt = clock.Tick();
  for (auto it = fades.begin(); it != fades.end();) {
    if (auto f = it->lock()) {
      f->Advance(dt);
      ++it;
    } else {
      it = fades.erase(it);
    }
  }
  // The engine's own cursor, drawn over everything at the mouse position.
  if (cursor.shown && cursor.texture != 0 && textures.Get(cursor.texture)) {
    int mx = 0, my = 0;
    InputState::Get().MousePosition(mx, my);
    Call("Cursor");
    QuadCmd q;
    q.texture = cursor.texture;
    q.textureKey = textures.KeyOf(cursor.texture);
    q.x1 = static_cast<float>(mx - cursor.hotX);
    q.y1 = static_cast<float>(my - cursor.hotY);
    q.x2 = q.x1 + static_cast<float>(cursor.width);
    q.y2 = q.y1 + static_cast<float>(cursor.height);
    q.colours.fill(0xFFFFFFFFu);
    Record(q);
  }
  // The darkest running fade covers the whole frame.
  float dark = 0;
  for (auto& w : fades)
    if (auto f = w.lock()) dark = std::max(dark, f->Darkness());
  if (dark > 0) {
    Call("Fade");
    BoxCmd b;
    b.kind = BoxCmd::Filled;
    b.x1 = 0;
    b.y1 = 0;
    b.x2 = static_cast<float>(width);
    b.y2 = static_cast<float>(height);
    TVColour c = (static_cast<TVColour>(std::clamp(dark, 0.0f, 1.0f) * 255.0f + 0.5f) << 24);
    b.colours.fill(c);
    Record(b);
  }
  Call("PresentFrame");
  frame.number = clock.FramesPresented();
  frame.frameTime = dt;
  frame.width = width;
  frame.height = height;
  if (const auto& hook = GlobalSettings().presenting) hook(frame);
  if (renderer) {
    UpdateInputMapping();
    renderer->Present(frame, CoreView{textures, fonts, scene.textureFilter});
  }
  frame.commands.clear();
  InputState::Get().NextFrame();
  // Window and input events reach the input state here too, so loops that render frames
  // without processing window messages still see keys and the mouse.
  if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_PumpEvents();
  if (const auto& hook = GlobalSettings().afterPresent) hook();
  // A loop that renders frames without processing window messages would never see the
  // program being asked to end: the request unwinds it to the message loop.
  if (InputState::Get().QuitRequested()) throw rt::ETerminate();
}

}  // namespace tvcore
