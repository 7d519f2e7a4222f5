#pragma once
// The engine's state on the CPU. One core lives per ITVEngine object; the engine classes the
// game creates separately (scene, globals, 2D, input, ...) all work on the current core, the
// one of the most recently created engine that still exists. Releasing the engine ends it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../TVTypes.h"
#include "DrawList.h"
#include "Fade.h"
#include "Fonts.h"
#include "FrameClock.h"
#include "KeyRegistry.h"
#include "SceneState.h"
#include "Textures.h"

namespace tvcore {

class Renderer;
class World3D;

struct CursorState {
  bool shown = false;
  int texture = 0;
  int hotX = 0, hotY = 0;  // the point of the picture that sits at the mouse position
  int width = 32, height = 32;
};

// Materials and lights under keys; their 3D meaning is the 3D renderer's.
struct Material {
  float ambient[3] = {0, 0, 0};
  float diffuse[3] = {1, 1, 1};
  TVColourRecord colourA{1, 1, 1, 1}, colourB{0, 0, 0, 1}, colourC{1, 1, 1, 1}, colourD{0, 0, 0, 1};
};
struct Light {
  int kind = 0;  // 0 point, 1 directional
  TVVector position, direction;
  float r = 1, g = 1, b = 1, range = 0;
  int last = 0;
  bool applied = false;
  int flags[3] = {0, 0, 0};
  int flagsB[2] = {0, 0};
};

class EngineCore {
public:
  EngineCore();
  ~EngineCore();
  EngineCore(const EngineCore&) = delete;
  EngineCore& operator=(const EngineCore&) = delete;

  // Display (InitDisplay): the layout size every 2D position is given in.
  bool displayReady = false;
  int width = 1024, height = 768;
  SDL_Window* window = nullptr;
  bool windowed = true;
  int antialiasSamples = 0;  // asked for by SetAntialiasing
  // What the display gives (InitDisplay): samples per pixel (0: none) and the highest texture
  // filter level, within the machine's and the settings' limits.
  int displaySamples = 0;
  int maxTextureFilter = 4;
  std::unique_ptr<Renderer> renderer;
  // The 3D scene (meshes, actors, landscapes, particle systems); made on first use.
  std::unique_ptr<World3D> world3d;

  TextureRegistry textures;
  FontRegistry fonts;
  KeyRegistry<Material> materials;
  KeyRegistry<Light> lights;

  FrameClock clock;
  std::vector<std::weak_ptr<FadeState>> fades;
  CursorState cursor;
  SceneState scene;
  TVColourRecord backgroundColour{0, 0, 0, 1};
  std::string logFile;

  // Role-open settings, kept by name ("ITVEngine.SetModeA" -> its arguments).
  std::map<std::string, std::vector<float>> kept;
  void Keep(const std::string& name, std::vector<float> values) { kept[name] = std::move(values); }

  // The frame being recorded.
  Frame frame;
  void Record(DrawCommand cmd) { frame.commands.push_back(std::move(cmd)); }
  void Call(const char* name) { frame.commands.push_back(CallCmd{name}); }

  // Opens the display. `makeRenderer`, when given, makes the renderer that replaces the
  // current one (which goes first: it may own the window's GL context).
  using RendererMaker = std::function<std::unique_ptr<Renderer>()>;
  void InitDisplay(int w, int h, SDL_Window* win, bool isWindowed, const RendererMaker& makeRenderer);
  // Ends the frame: ticks the clock, advances the fades, adds the cursor and the fade, hands
  // the frame to the renderer, then pumps window events and takes the next scripted input.
  void Present();
  // A texture was loaded, replaced or removed (0: all textures removed): the renderer takes
  // the new picture (and the core then drops its pixels) or drops its copy.
  void TextureChanged(int index);
  // The layout-to-window mapping of the mouse follows the window's current size.
  void UpdateInputMapping();
};

// The current core; raises ETVError when no engine exists.
EngineCore& Current();
EngineCore* CurrentOrNull();
// Makes `core` current (engine creation) or, when it is current, leaves no engine current.
void MakeCurrent(EngineCore* core);
void ReleaseCurrent(EngineCore* core);

}  // namespace tvcore
