/*
 * Loads the numbered language texts and builds the whole engine. InitEngine creates every engine
 * object into mf, configures them from GameConfig through small option tables (a value outside a
 * table makes no call), draws the loading screen and installs the mission-picture loader.
 * StartAfterIntro then loads profiles, sounds and the menu and hands control to the idle handler.
 * The loading screen shows text 56, which stays empty unless LoadLanguage ran first.
 */
#include "uEngineInit.h"

#include <string>

#include "Application.h"
#include "Paths.h"
#include "Random.h"
#include "TextFile.h"
#include "uColourKeys.h"
#include "uConfig.h"
#include "uMain.h"
#include "uProfiles.h"

// Index 0 is left unused so that a text number addresses its entry directly.
std::array<rt::ShortString<60>, LanguageTextCount + 1> LanguageTexts;

std::string LanguageText(int k) {
  // Numbers outside the range, such as 0 or 121, give an empty string instead of indexing past the
  // array.
  if (k < 1 || k > LanguageTextCount) return {};
  return LanguageTexts[static_cast<std::size_t>(k)].Str();
}

void LoadLanguage(std::string_view language) {
  rt::CheckPathComponent(language);
  rt::TextReader file(rt::ProgramPath("Lang\\" + std::string(language) + ".dat"));
  // The first line of the file is a header.
  file.SkipLine();
  // The end test follows each text line, so at least one text is always read.
  int k = 1;
  do {
    // Each text follows a label line, which is skipped; ReadLine keeps at most
    // ShortString<60>::Capacity characters of the text line.
    file.SkipLine();
    std::string text = file.ReadLine(rt::ShortString<60>::Capacity);
    // Texts past LanguageTextCount are still read, which keeps the reader in step, but are
    // dropped; e.g. the 121st text is read and discarded.
    if (k <= LanguageTextCount) LanguageTexts[static_cast<std::size_t>(k)].Assign(text);
    ++k;
  } while (!file.Eof());
}

// ---- Engine and audio set-up ----

std::uint8_t SoundOn = 0;
std::uint8_t MusicOn = 0;
std::uint8_t JoystickOn = 0;
TVColourRecord GlowColour;
int EngineRunCount = 0;
std::function<void()> LoadMissionPicture;

void ResetEngineInitState() {
  LanguageTexts.fill({});
  SoundOn = MusicOn = JoystickOn = 0;
  GlowColour = {};
  EngineRunCount = 0;
  LoadMissionPicture = nullptr;
}

namespace {

// GameConfig.AntialiasLevel -> ITVEngine::SetAntialiasing (flag, samples); other levels make
// no call.
struct TAntialiasOption {
  TVFlag on;
  int samples;
};
// Indexed by AntialiasLevel. Level 0 passes flag 0 with 0 samples (off), and levels 1..4 pass -1
// with 2, 4, 8 or 16 samples; e.g. level 3 asks for 8 samples.
constexpr std::array<TAntialiasOption, 5> kAntialiasOptions{{{0, 0}, {-1, 2}, {-1, 4}, {-1, 8}, {-1, 16}}};

// GameConfig.FilterLevel 0..4 goes to ITVScene::SetTextureFilter; other values go unchanged.
constexpr std::uint8_t kMaxFilterLevel = 4;

// GameConfig.DetailLevel -> ITVScene::SetDetailLevel; other levels make no call.
constexpr std::array<float, 3> kDetailLevels{1.0f, 0.0f, -1.0f};

// bold is 0 for Arial22 and -1 for every other font.
struct TFontDef {
  const char* key;
  const char* face;
  int size;
  TVFlag bold;
};
// Each font is created under its key, and later calls look it up by that key; the loading text
// uses Font22.
constexpr std::array<TFontDef, 9> kFonts{{
    {"Arial22", "Arial", 12, 0},
    {"Arial42", "Arial", 14, -1},
    {"Arial62", "Arial", 24, -1},
    {"Font62", "Astron Boy", 62, -1},
    {"Font42", "Astron Boy", 42, -1},
    {"Font32", "Astron Boy", 32, -1},
    {"Font22", "Astron Boy", 22, -1},
    {"Font16", "Astron Boy", 16, -1},
    {"Font14", "Astron Boy", 14, -1},
}};

// A default material's four colour channels, set in the order B, C, D, A.
struct TMaterialDef {
  const char* key;
  TVColourRecord b, c, d, a;
};
// The four colour calls look each material up again through Globals by key, so they rely on
// CreateMaterial having registered m.key.
constexpr std::array<TMaterialDef, 2> kMaterials{{
    {"std", {0.08f, 0.08f, 0.08f, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}},
    {"std2", {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {0.9f, 0.9f, 0.9f, 1}, {1, 1, 1, 1}},
}};

// Usable only after InitEngine has created mf->Engine and set its log file.
void Log(const std::string& line) { mf->Engine->WriteLog(line); }

// A level of antialiasing or texture filtering as the settings screen names it.
std::string LevelName(int samples) { return samples > 0 ? std::to_string(samples) + "x" : "off"; }

// The mission picture of the current mission under the key "loa1", replacing the one before.
void LoadCurrentMissionPicture() {
  // The texture under "loa1" is deleted before the new one is loaded under the same key.
  mf->TextureFactory->DeleteTexture(mf->Globals->GetTexture("loa1"));
  // MissionIndex counts from 0 and the files from 1, so MissionIndex 0 loads graphics\loa1.dds.
  mf->TextureFactory->LoadTexture(rt::ProgramPath("graphics\\loa" + std::to_string(MissionIndex + 1) + ".dds"), "loa1",
                                  -1, -1, ColourKeyDefault, -1);
}

// Sound items and their files, loaded in this order after the loading jingle.
struct TAudioFile {
  int item;
  const char* file;
};
// The item constants choose the slot in the Music list; the array order is only the loading order.
constexpr std::array<TAudioFile, 4> kMusicFiles{{
    {MusicItem::MenuTheme, "music\\menutheme.wma"},
    {MusicItem::CreditsTheme, "music\\creditstheme.wma"},
    {MusicItem::MissionEnd, "music\\missionend.wma"},
    {MusicItem::BattleTheme, "music\\battletheme.wma"},
}};
constexpr std::array<TAudioFile, 26> kSoundFiles{{
    {SoundItem::Shot, "sound\\laser.wav"},
    {SoundItem::Velmuk, "sound\\velmuk.wav"},
    {SoundItem::Powerup, "sound\\powerup.wav"},
    {SoundItem::Explosion0, "sound\\exp0.wav"},
    {SoundItem::Explosion1, "sound\\exp1.wav"},
    {SoundItem::Explosion2, "sound\\exp2.wav"},
    {SoundItem::Explosion3, "sound\\exp3.wav"},
    {SoundItem::ExitSound, "sound\\exit.wav"},
    {SoundItem::EndMission, "sound\\endmis.wav"},
    {SoundItem::Alarm, "sound\\alarm.wav"},
    {SoundItem::RamHit, "sound\\exphit.wav"},
    {SoundItem::Hit1, "sound\\hit.wav"},
    {SoundItem::Hit2, "sound\\hit2.wav"},
    {SoundItem::Hit3, "sound\\hit3.wav"},
    {SoundItem::Hit4, "sound\\hit4.wav"},
    {SoundItem::OptionClick, "sound\\click1.wav"},
    {SoundItem::Back, "sound\\flash.wav"},
    {SoundItem::Confirm, "sound\\click3.wav"},
    {SoundItem::Click, "sound\\click2.wav"},
    {SoundItem::HomingRocket, "sound\\rocket1.wav"},
    {SoundItem::Rocket, "sound\\rocket2.wav"},
    {SoundItem::SpecialBegin, "sound\\inv_bgn.wav"},
    {SoundItem::SpecialEnd, "sound\\inv_end.wav"},
    {SoundItem::EnemyShot, "sound\\enemyshoot.wav"},
    {SoundItem::PlayerHit, "sound\\playerhit.wav"},
    {SoundItem::Cannon, "sound\\cannon.wav"},
}};
// Loaded and played before the other files, so it is already playing while they load.
constexpr TAudioFile kLoadingJingle{SoundItem::LoadingJingle, "sound\\load.wma"};

}  // namespace

void InitEngine() {
  // The display size is read once and used both for InitDisplay and for centring the loading
  // screen.
  const int W = GameConfig.Width();
  const int H = GameConfig.Height();

  mf->Engine = CoTVEngine();
  ITVEngine& engine = *mf->Engine;
  engine.SetStartFlags(-1, -1, -1, -1);
  engine.SetLogFile(rt::ProgramFolder() + "debugfile.txt");
  engine.SetModeA(2, 0.1f);

  const std::uint8_t antialias = GameConfig.AntialiasLevel();
  // Only levels 0..4 make a call; a larger stored byte leaves the engine's own setting.
  if (antialias < kAntialiasOptions.size())
    engine.SetAntialiasing(kAntialiasOptions[antialias].on, kAntialiasOptions[antialias].samples);

  const std::uint8_t displayFlag = GameConfig.DisplayFlag();
  // DisplayFlag 0 passes 0 as the fifth argument and 1 passes -1. Any other value skips
  // InitDisplay and also skips the antialias and filter checks below.
  if (displayFlag <= 1)
    engine.InitDisplay(W, H, GameConfig.ColourDepth(), -1, displayFlag == 0 ? 0 : -1, 4,
                       static_cast<float>(GameConfig.DisplayValue()), mf->Handle());
  // A machine without the samples asked for gets the nearest it has: the stored option then
  // still starts the game, and the log says what it got.
  std::string antialiasNote;
  // Compares the samples asked for with what the engine reports after InitDisplay. E.g. level 4
  // with the engine reporting 8 gives "Antialiasing 16x not supported, using 8x..."; the note is
  // logged only after the banner.
  if (displayFlag <= 1 && antialias < kAntialiasOptions.size() &&
      engine.GetAntialiasing() != kAntialiasOptions[antialias].samples)
    antialiasNote = "SKARVELIN : Antialiasing " + LevelName(kAntialiasOptions[antialias].samples) +
                    " not supported, using " + LevelName(engine.GetAntialiasing()) + "...";

  engine.ClearFrame(0);

  mf->Scene = CoTVScene();
  mf->TextureFactory = CoTVTextureFactory();

  engine.GetViewport()->SetFlagA(-1);
  engine.SetModeB(0, 0);
  engine.SetModeC(1);

  mf->Globals = CoTVGlobals();
  mf->Text2D = CoTVScreen2DText();
  mf->Screen2D = CoTVScreen2DImmediate();
  mf->Atmosphere = CoTVAtmosphere();
  mf->Input = CoTVInputEngine();
  mf->LightEngine = CoTVLightEngine();
  mf->FadeEffect = CoTVGraphicEffect();
  mf->MathLib = CoTVMathLibrary();
  mf->MaterialFactory = CoTVMaterialFactory();
  mf->PickResult = CoTVCollisionResult();

  // The scene creates the particle system, so mf->Scene must already exist.
  mf->Particles = mf->Scene->CreateParticleSystem("psys");
  // GlowEffect must exist before SetupGlow hands it the glow surface.
  mf->GlowEffect = CoTVGraphicEffect();
  mf->Scene->SetFlagA(-1);

  SetupGlow();

  if (EngineRunCount == 0) {
    SoundOn = 1;
    MusicOn = 1;
  }

  mf->Input->InitInput(-1, -1);
  // The mouse starts at (512, 360) whatever the display size.
  mf->Input->SetMousePosition(512, 360);

  const std::string rule(44, '-');
  Log(rule);
  Log("s k a r v e l I n");
  Log(rule);
  Log("Game Version : 1.0");
  Log("SKARVELIN : Initializing game engine...");
  if (!antialiasNote.empty()) Log(antialiasNote);

  const int joysticks = mf->Input->GetJoystickManager()->JoystickCount();
  // The logged count is one less than JoystickCount; e.g. 2 logs "found 1 controlers".
  Log("SKARVELIN : Initializing joystick (found " + std::to_string(joysticks - 1) + " controlers)...");
  // Joystick 0 is opened only while JoystickOn is set; otherwise mf->Joystick is not assigned
  // here.
  if (JoystickOn) {
    mf->Joystick = mf->Input->GetJoystickManager()->GetJoystick(0);
    mf->Joystick->InitDevice();
  }

  mf->Scene->SetSceneColour(mf->Globals->MakeColour(0, 0, 0, 0.7f), -1);
  // Levels 1..4 filter like 2x .. 16x; a machine that lacks a level gets the nearest it has.
  std::uint8_t filter = GameConfig.FilterLevel();
  // A level above GetMaxTextureFilter is lowered to that maximum. E.g. level 4 on an engine
  // reporting 2 logs "Texture filter 16x not supported, using 4x..." and passes 2.
  if (displayFlag <= 1 && filter <= kMaxFilterLevel && filter > engine.GetMaxTextureFilter()) {
    const int usable = engine.GetMaxTextureFilter();
    Log("SKARVELIN : Texture filter " + LevelName(1 << filter) + " not supported, using " +
        LevelName(usable > 0 ? 1 << usable : 0) + "...");
    filter = static_cast<std::uint8_t>(usable);
  }
  // A level above 4, or any level when DisplayFlag is above 1, reaches SetTextureFilter unchanged.
  mf->Scene->SetTextureFilter(filter);
  mf->Scene->SetViewFrustum(45.0f, 8000.0f);

  const std::uint8_t detail = GameConfig.DetailLevel();
  // Levels 0, 1 and 2 pass 1, 0 and -1; a larger byte makes no call.
  if (detail < kDetailLevels.size()) mf->Scene->SetDetailLevel(kDetailLevels[detail]);

  engine.GetViewport()->SetFlagA(-1);
  engine.SetModeC(1);
  mf->TextureFactory->SetFlagsA(-1, -1);
  mf->TextureFactory->SetModeA(3);
  mf->Scene->SetModeA(3);

  // The fonts must exist before the loading text below looks up Font22.
  for (const TFontDef& f : kFonts) mf->Text2D->CreateFont(f.key, f.face, f.size, f.bold, 0, 0);

  // The loading picture has no colour key; the logo uses the default key.
  mf->TextureFactory->LoadTexture(rt::ProgramPath("graphics\\loading.dds"), "loading", -1, -1, ColourKeyNone, -1);
  mf->TextureFactory->LoadTexture(rt::ProgramPath("graphics\\skarvlogo.dds"), "skarvlogo", -1, -1, ColourKeyDefault,
                                  -1);

  // The loading screen, over the frame cleared above. The text starts at the centre.
  ITVGlobals& g = *mf->Globals;
  const TVColour white = g.MakeColour(1, 1, 1, 1);
  const TVColour halfWhite = g.MakeColour(1, 1, 1, 0.5f);
  // E.g. at 1024 x 768 the 256 x 64 picture spans x 384..640 and y 352..416, and the text starts
  // at (512, 414).
  const float cx = static_cast<float>(W) / 2.0f;
  const float cy = static_cast<float>(H) / 2.0f;
  mf->Screen2D->Begin2D();
  mf->Screen2D->DrawTexture(g.GetTexture("loading"), cx - 128, cy - 32, cx + 128, cy + 32, white, white, halfWhite,
                            white, 0, 0, 1, 1);
  mf->Screen2D->End2D();
  mf->Text2D->BeginText(-1);
  // Text 56 of the current language; it is empty if no language has been loaded.
  mf->Text2D->DrawText(LanguageTexts[56].Str(), cx, cy + 30, halfWhite, mf->Text2D->GetFont("Font22"));
  mf->Text2D->EndText();
  // Presents the loading screen now, before the rest of the set-up runs.
  engine.PresentFrame();

  // Seeds the shared random generator that the profile and score saves also draw from.
  rt::Randomize();

  mf->Atmosphere->SetFogColour(0.2f, 0.2f, 0.3f);
  mf->Atmosphere->SetFogMode(3, 1);
  mf->Atmosphere->SetFogRange(2500, 19000, 0);
  mf->Atmosphere->EnableFog(-1);

  // The ship type is read from PilotProfiles as it stands: zero profiles give graphics\ship0.dds,
  // and a slot above 5 raises std::out_of_range.
  if (PilotSlot > 0) {
    // Opened relative to the current directory, as the ship pictures of the pilot screens are.
    const std::string file = "graphics\\ship" + std::to_string(PilotProfiles.Ship(PilotSlot)) + ".dds";
    mf->TextureFactory->LoadTexture(rt::CurrentPath(file), "shiplogo", -1, -1, ColourKeyDefault, -1);
  }

  Log("SKARVELIN : Creating default materials...");
  for (const TMaterialDef& m : kMaterials) {
    ITVMaterialFactory& mat = *mf->MaterialFactory;
    mat.CreateMaterial(0, 0, 0, 1, 1, 1, m.key);
    mat.SetMaterialColourB(g.GetMaterial(m.key), m.b.r, m.b.g, m.b.b, m.b.a);
    mat.SetMaterialColourC(g.GetMaterial(m.key), m.c.r, m.c.g, m.c.b, m.c.a);
    mat.SetMaterialColourD(g.GetMaterial(m.key), m.d.r, m.d.g, m.d.b, m.d.a);
    mat.SetMaterialColourA(g.GetMaterial(m.key), m.a.r, m.a.g, m.a.b, m.a.a);
  }

  // The mission-record loader replaces the mission picture through these engine objects.
  LoadMissionPicture = LoadCurrentMissionPicture;

  // Counted only once every step has succeeded. If set-up throws during a first run, the count
  // stays 0, and the next run switches sound and music on again.
  ++EngineRunCount;
}

void SetupGlow() {
  mf->GlowSurface = mf->Scene->CreateRenderSurface(1024, 1024, -1, 0);
  mf->GlowEffect->SetGlowSurface(mf->GlowSurface);
  // GlowColour keeps the same record that is passed to SetGlowParams.
  GlowColour = mf->Globals->MakeColourRecord(0.8f, 0.8f, 0.8f, 1.0f);
  mf->GlowEffect->SetGlowParams(GlowColour, 0, 0);
}

void StartAfterIntro() {
  // PilotSlot is reset to 1 before LoadProfiles, so MissionIndex comes from pilot 1's stored
  // mission.
  ScreenState = Screen::Logo;
  PilotSlot = 1;
  Log("SKARVELIN : Loading profiles...");
  LoadProfiles();
  LoadSounds();
  Log("SKARVELIN : Loading main menu...");
  BuildMenuScene();
  // From here on, the application's idle handler runs the game through AppIdle.
  app::Application->OnIdle = [](bool& done) { AppIdle(app::Application, done); };
  mf->FadeEffect->FadeIn(3000);
}

void LoadSounds() {
  Log("SOUND ENGINE : Initializing...");
  // The Sound items are prepared before the jingle loads, and the Music items only after it has
  // started playing.
  mf->Sound.PrepareAll();
  mf->Sound.Items(kLoadingJingle.item).LoadFromFile(rt::ProgramPath(kLoadingJingle.file));
  mf->Sound.Items(kLoadingJingle.item).Play();
  mf->Music.PrepareAll();
  Log("SKARVELIN : Loading music...");
  for (const TAudioFile& f : kMusicFiles) mf->Music.Items(f.item).LoadFromFile(rt::ProgramPath(f.file));
  Log("SKARVELIN : Loading sounds...");
  for (const TAudioFile& f : kSoundFiles) mf->Sound.Items(f.item).LoadFromFile(rt::ProgramPath(f.file));
}

void PlaySoundEffect(std::uint8_t n) {
  // Only SoundOn gates effects; MusicOn plays no part here.
  if (SoundOn == 0) return;
  audio::TSongListItem& item = mf->Sound.Items(n);
  // Stopping first makes an item that is already playing start again from its beginning.
  item.Stop();
  item.Play();
}
