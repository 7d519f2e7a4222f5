#pragma once
// The game's main form `Tmf` (one instance, `mf`), the frame dispatcher `AppIdle` with the game
// state `ScreenState`, the intro video and the two mission timers.
//
// Every screen of the game is a routine without arguments that draws one frame when the
// dispatcher calls it; a screen changes screens by writing ScreenState. The states' names and
// the table of states and routines are in uScreens.h; a value without a routine draws nothing
// and the message loop keeps running.
#include <cstdint>
#include <exception>
#include <memory>

#include "Canvas.h"
#include "Form.h"
#include "MediaPlayer.h"
#include "OmegaMusic.h"
#include "Timer.h"
#include "ApplicationEvents.h"
#include "uScreens.h"

#include "ITVEngine.h"
#include "ITVGameController.h"
#include "ITVGlobals.h"
#include "ITVGraphicEffect.h"
#include "ITVInputEngine.h"
#include "ITVScreen2DImmediate.h"
#include "ITVScreen2DText.h"
#include "ITVTextureFactory.h"
#include "ITVScene.h"
#include "ITVAtmosphere.h"
#include "ITVLightEngine.h"
#include "ITVMathLibrary.h"
#include "ITVMaterialFactory.h"
#include "ITVCollisionResult.h"
#include "ITVParticleSystem.h"
#include "ITVRenderSurface.h"

namespace app {
class TApplication;
}

class Tmf : public app::TForm {
public:
  Tmf();
  ~Tmf() override;

  // Components, created with the form.
  std::unique_ptr<app::TMediaPlayer> mp;  // the intro video; destroyed when the intro ends
  app::TTimer Timer;                      // play-time counter, 36 s
  app::TTimer MissionTime;                // mission clock and regeneration, 1 s
  app::TApplicationEvents ApplicationEvents1;
  audio::TOmegaMusic Music;
  audio::TOmegaMusic Sound;
  // The form's drawing surface, for measuring texts.
  app::TCanvas Canvas;

  // Engine objects: empty until InitEngine fills them; storing a new object releases the old.
  std::shared_ptr<ITVEngine> Engine;
  std::shared_ptr<ITVScene> Scene;
  std::shared_ptr<ITVInputEngine> Input;
  std::shared_ptr<ITVMathLibrary> MathLib;
  std::shared_ptr<ITVTextureFactory> TextureFactory;
  std::shared_ptr<ITVGlobals> Globals;
  std::shared_ptr<ITVScreen2DText> Text2D;
  std::shared_ptr<ITVScreen2DImmediate> Screen2D;
  std::shared_ptr<ITVAtmosphere> Atmosphere;
  std::shared_ptr<ITVGraphicEffect> FadeEffect;
  std::shared_ptr<ITVGraphicEffect> GlowEffect;
  std::shared_ptr<ITVMaterialFactory> MaterialFactory;
  std::shared_ptr<ITVLightEngine> LightEngine;
  std::shared_ptr<ITVCollisionResult> PickResult;
  std::shared_ptr<ITVParticleSystem> Particles;
  std::shared_ptr<ITVRenderSurface> GlowSurface;
  std::shared_ptr<ITVGameController> Joystick;
  // The joystick's last state as the mission's movement input read it.
  TVJoystickState JoystickState;

  // Event handlers.
  void FormCreate();
  void FormClose();
  void FormKeyPress(char32_t key);
  void FormClick(int x, int y);
  void TimerTimer();
  void MissionTimeTimer();
  void ApplicationEvents1Exception(std::exception_ptr E);
};

// The main form, set by the application when it creates the form.
extern Tmf* mf;
// Set when an exception ended the program; the program's exit status is then 1.
extern bool EndedByError;

// The game state: selects the screen routine the dispatcher runs (Screen::IntroWait at start).
// The values' names are Screen::TScreenState; any byte may be stored.
extern std::uint8_t ScreenState;
// 1 while the intro video plays, else 0.
extern std::uint8_t IntroPlaying;

// Mouse state, read once per frame by the screens with ITVInputEngine::GetMouseState.
extern std::int32_t MouseX, MouseY;
extern std::int16_t MouseBtn1, MouseBtn2, MouseBtn3, MouseBtn4;
extern std::int32_t MouseWheel;

// This module's globals as at program start. The form pointer mf is the application's: it
// is set and cleared with the form.
void ResetMainState();

// Starts the intro video over the whole form; called once by Tmf::FormCreate.
void StartIntroVideo();
// Screen 0: waits for the intro video to end, then sets the engine up and goes to the logo.
void IntroWaitScreen();
// The application's idle handler: one frame of the current screen per idle pass while the
// main form has the keyboard focus, then the pending window messages.
void AppIdle(app::TApplication* Sender, bool& Done);
