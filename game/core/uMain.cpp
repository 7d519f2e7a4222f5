#include "uMain.h"

#include <ctime>
#include <string>

#include "Application.h"
#include "Errors.h"
#include "MessageBox.h"
#include "Paths.h"
#include "Saturate.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMissionState.h"
#include "uProfiles.h"
#include "uScores.h"

Tmf* mf = nullptr;
bool EndedByError = false;

std::uint8_t ScreenState = 0;
std::uint8_t IntroPlaying = 0;

std::int32_t MouseX = 0, MouseY = 0;
std::int16_t MouseBtn1 = 0, MouseBtn2 = 0, MouseBtn3 = 0, MouseBtn4 = 0;
std::int32_t MouseWheel = 0;

void ResetMainState() {
  EndedByError = false;
  ScreenState = 0;
  IntroPlaying = 0;
  MouseX = MouseY = 0;
  MouseBtn1 = MouseBtn2 = MouseBtn3 = MouseBtn4 = 0;
  MouseWheel = 0;
}

namespace {

constexpr std::uint32_t kPlayTimeTickMs = 36000;  // play time is counted in 36-second units
constexpr std::uint32_t kMissionTickMs = 1000;

// "SKARVELIN : !!! CRITICAL ERROR !!! ( <date> <time> : <message> )", with the date and time
// in the system's short date and long time formats.
std::string CriticalErrorLine(const std::string& message) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[128];
  std::strftime(stamp, sizeof stamp, "%x %X", &local);
  return "SKARVELIN : !!! CRITICAL ERROR !!! ( " + std::string(stamp) + " : " + message + " )";
}

// For an input/output error that knows its file, the line that names the file and the step
// that failed (the error's own text, "File not found", names neither); else "".
std::string FileErrorLine(std::exception_ptr E) {
  try {
    std::rethrow_exception(E);
  } catch (const rt::EInOutError& e) {
    if (!e.FileName.empty())
      return "SKARVELIN : Error in file \"" + app::PrintableText(e.FileName) + "\" when " + e.Step;
  } catch (...) {
  }
  return "";
}

}  // namespace

namespace {
app::FormSettings MainFormSettings() {
  app::FormSettings s;
  s.Caption = "qem: skarvlin";
  s.ClientWidth = 1024;
  s.ClientHeight = 768;
  s.Maximized = true;
  s.StaysOnTop = true;
  return s;
}
}  // namespace

Tmf::Tmf() : app::TForm(MainFormSettings()) {
  mp = std::make_unique<app::TMediaPlayer>();
  Timer.SetEnabled(false);
  Timer.SetInterval(kPlayTimeTickMs);
  Timer.OnTimer = [this] { TimerTimer(); };
  MissionTime.SetEnabled(false);
  MissionTime.SetInterval(kMissionTickMs);
  MissionTime.OnTimer = [this] { MissionTimeTimer(); };
  ApplicationEvents1.OnException = [this](std::exception_ptr e) { ApplicationEvents1Exception(e); };
  OnCreate = [this] { FormCreate(); };
  OnClose = [this] { FormClose(); };
  OnKeyPress = [this](char32_t key) { FormKeyPress(key); };
  OnClick = [this](int x, int y) { FormClick(x, y); };
}

Tmf::~Tmf() {
  // The engine's helper objects go before the engine object itself.
  Joystick.reset();
  GlowSurface.reset();
  Particles.reset();
  PickResult.reset();
  LightEngine.reset();
  MaterialFactory.reset();
  GlowEffect.reset();
  FadeEffect.reset();
  Atmosphere.reset();
  Screen2D.reset();
  Text2D.reset();
  Globals.reset();
  TextureFactory.reset();
  MathLib.reset();
  Input.reset();
  Scene.reset();
  Engine.reset();
  if (mf == this) mf = nullptr;
}

void Tmf::FormCreate() {
  mf = this;
  LoadConfig();
  LoadLanguage(GameConfig.Language().Str());
  LoadTopScores();
  StartIntroVideo();
  app::Application->OnIdle = [](bool& done) { AppIdle(app::Application, done); };
  PilotSlot = 1;
  ScreenState = Screen::IntroWait;
}

void Tmf::FormClose() { Engine.reset(); }

void Tmf::FormKeyPress(char32_t) {
  if (IntroPlaying == 1 && mp) mp->SetPosition(mp->Length());
}

void Tmf::FormClick(int, int) {
  if (IntroPlaying == 1 && mp) mp->SetPosition(mp->Length());
}

void Tmf::TimerTimer() { PilotProfiles.PlayTime(PilotSlot) += 1; }

void Tmf::MissionTimeTimer() {
  // The clock and the armour may stand at the end of their range (set from a wave time or an
  // upgrade flag of any size): one more stops there.
  if (TimeStop == 0) MissionSeconds = rt::SaturateInt32(std::int64_t{MissionSeconds} + 1);
  // An upgrade counts as owned only when its flag is exactly 1.
  auto owns = [](int item) { return PilotProfiles.Upgrades(PilotSlot, item) == 1; };
  if (owns(0)) PlayerState.Life += 1;
  const std::int32_t lifeCap = owns(2) ? 100 : 90;
  if (PlayerState.Life > lifeCap) PlayerState.Life = lifeCap;
  if (owns(1)) PlayerState.Armour = rt::SaturateInt32(std::int64_t{PlayerState.Armour} + 1);
  const std::int32_t armourCap = owns(3) ? 100 : 90;
  if (PlayerState.Armour > armourCap) PlayerState.Armour = armourCap;
}

void Tmf::ApplicationEvents1Exception(std::exception_ptr E) {
  const std::string message = app::ExceptionMessage(E);
  if (Engine) {
    // The box is shown whatever happens to the log lines.
    try {
      if (const std::string fileLine = FileErrorLine(E); !fileLine.empty()) Engine->WriteLog(fileLine);
      Engine->WriteLog(CriticalErrorLine(app::PrintableText(message)));
    } catch (...) {
    }
  }
  EndedByError = true;
  app::Application->Terminate();
  app::ShowErrorBox(app::Application->Title, message);
}

void StartIntroVideo() {
  IntroPlaying = 1;
  // Every screen draws the engine's own cursor; the system's stays hidden for the whole run.
  app::ShowSystemCursor(false);
  mf->mp->FileName = rt::ProgramPath("Video\\intro.mpg");
  mf->mp->Open();
  mf->Maximize();
  mf->SetBorderless(true);
  mf->SetClientSize(app::TForm::ScreenWidth() + 4, app::TForm::ScreenHeight() + 4);
  mf->mp->SetDisplay(mf);
  mf->mp->Play();
}

void IntroWaitScreen() {
  if (mf->mp->Position() < mf->mp->Length()) return;
  IntroPlaying = 0;
  mf->mp.reset();
  InitEngine();
  StartAfterIntro();
  ScreenState = Screen::Logo;
}

void AppIdle(app::TApplication* Sender, bool& Done) {
  // Without the keyboard focus no frame runs: the application sleeps until the next message.
  if (!mf || !mf->Focused()) return;
  if (TScreenRoutine routine = ScreenRoutine(ScreenState)) routine();
  Done = false;
  Sender->ProcessMessages();
}
