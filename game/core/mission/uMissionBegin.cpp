#include "uMissionBegin.h"

#include <array>
#include <string>

#include "ITVActor.h"
#include "ITVMesh.h"
#include "Paths.h"
#include "uColourKeys.h"
#include "uConfig.h"
#include "uEndMission.h"
#include "uEnemyTypes.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMapCreate.h"
#include "uMenuBriefing.h"
#include "uMenuTextures.h"
#include "uMissionAssets.h"
#include "uMissionState.h"
#include "uPlayerShip.h"
#include "uProfiles.h"
#include "uScreens.h"

namespace {

// Language text of the loading frame ("Loading...").
constexpr int kLoadingText = 56;
// The pointer's rest position in a mission: the centre of the mouse's mission range.
constexpr std::int32_t kPointerX = 512;
constexpr std::int32_t kPointerY = 368;
constexpr float kMissionFadeInMs = 2000;
constexpr float kMissionSceneAlpha = 0.3f;
constexpr float kMenuSceneAlpha = 0.7f;

// The primary weapons by PilotProfiles.Weapon: the sound file sound\<name>.wma and the gun
// models <name>lv1 .. <name>lv4. Any other value gives the empty name.
constexpr std::array<const char*, 4> kWeaponNames{"laser", "plasma", "gauss", "machinegun"};
constexpr int kGunLevels = 4;
constexpr int kAlienShipModels = 14;

// The HUD textures of a mission, opened by their relative path alone.
struct THudTexture {
  const char* key;
  const char* file;
  std::uint32_t colourKey;
};
constexpr std::array<THudTexture, 7> kHudTextures{{
    {"lasertlo", "graphics\\lasertlo.bmp", ColourKeyNone},
    {"laser", "graphics\\laser.bmp", ColourKeyNone},
    {"pas_life", "graphics\\pas_life.dds", ColourKeyDefault},
    {"pas_armo", "graphics\\pas_armo.dds", ColourKeyDefault},
    {"pas_tlo", "graphics\\pas_tlo.dds", ColourKeyDefault},
    {"ico_life", "graphics\\ico_life.dds", ColourKeyDefault},
    {"ico_shield", "graphics\\ico_shield.dds", ColourKeyDefault},
}};

void Log(const std::string& line) { mf->Engine->WriteLog(line); }

void DisableFormTimers() {
  mf->Timer.SetEnabled(false);
  mf->MissionTime.SetEnabled(false);
}

// One frame of the loading picture with language text 56 beside it, drawn before anything
// slow. `extraPass` adds the scene's extra pass (leaving a mission).
void DrawLoadingFrame(float textAlpha, bool extraPass) {
  ITVGlobals& g = *mf->Globals;
  const float cx = static_cast<float>(GameConfig.Width()) / 2.0f;
  const float cy = static_cast<float>(GameConfig.Height()) / 2.0f;
  const TVColour white = g.MakeColour(1, 1, 1, 1);
  mf->Engine->ClearFrame(0);
  mf->Screen2D->Begin2D();
  mf->Screen2D->DrawTexture(g.GetTexture("loading"), cx - 128, cy - 32, cx + 128, cy + 32, white, white, white, white,
                            0, 0, 1, 1);
  mf->Screen2D->End2D();
  mf->Text2D->BeginText(-1);
  // The text starts at the centre; it is not centred.
  mf->Text2D->DrawText(LanguageTexts[kLoadingText].Str(), cx, cy + 30, g.MakeColour(1, 1, 1, textAlpha),
                       mf->Text2D->GetFont("Font22"));
  mf->Text2D->EndText();
  if (extraPass) mf->Scene->RenderExtraPass();
  mf->Engine->PresentFrame();
}

// Empties the scene (meshes, actors, landscapes, particle systems) and deletes the lights.
void ClearMissionScene() {
  mf->Scene->ClearSceneA();
  mf->Scene->ClearSceneB();
  mf->Scene->ClearSceneD();
  mf->Scene->ClearSceneC();
  mf->LightEngine->DeleteAllLights();
}

std::string WeaponName(std::uint8_t weapon) { return weapon < kWeaponNames.size() ? kWeaponNames[weapon] : ""; }

}  // namespace

void StartMission() {
  DisableFormTimers();
  CameraZoom = 0;
  DrawLoadingFrame(0.5f, false);

  // The table of mission-wide resets, life and armour by the pilot's upgrades, the
  // undamaged ship; the profile is not saved here.
  ResetMissionState(TMissionReset::Start);

  mf->Scene->SetCursor(0, mf->Globals->GetTexture("kursor"), 0, 0, 32, 32);
  PlaySoundEffect(SoundItem::LoadingJingle);
  if (MusicOn) mf->Music.Items(MusicItem::MenuTheme).Stop();

  // The engine is made anew for every mission.
  ClearMissionScene();
  mf->TextureFactory->DeleteAllTextures();
  mf->Engine.reset();
  InitEngine();
  mf->Particles = mf->Scene->CreateParticleSystem("psys");

  LoadMission();
  LoadMenuTextures();
  mf->Scene->SetCursor(0, mf->Globals->GetTexture("kursor"), 0, 0, 50, 50);

  ITVLightEngine& lights = *mf->LightEngine;
  lights.CreatePointLight(mf->Globals->MakeVector(0.2f, -1, 0.2f), 0.7f, 0.65f, 0.65f, 500, "menulight", 0);
  lights.ApplyLight(lights.GetLight("menulight"));

  mf->Input->SetMousePosition(kPointerX, kPointerY);
  MoveInputX = kPointerX;
  MoveInputY = kPointerY;
  MissionSeconds = 0;

  if (MusicOn) {
    // The map's music name becomes part of a path: one component only.
    const std::string music = MapData.Music.Str();
    rt::CheckPathComponent(music);
    mf->Music.Items(MusicItem::MissionMusic).LoadFromFile(rt::ProgramPath("music\\" + music));
  }

  GlowColour = mf->Globals->MakeColourRecord(1, 1, 1, 1);
  mf->GlowEffect->SetGlowParams(GlowColour, 1.4f, 0.8f);
  mf->Scene->SetSceneColour(mf->Globals->MakeColour(0, 0, 0, kMissionSceneAlpha), -1);
  mf->Scene->SetBackgroundColour(0, 0, 0, 1);

  // The mission camera without shake, from the ship's starting place.
  CameraZoom = 0;
  float sx = 0, sy = 0, sz = 0;
  PlayerState.ShipMesh->GetPosition(sx, sy, sz);
  const float zoom = static_cast<float>(CameraZoom);
  mf->Scene->SetCamera(-500, zoom + 800, -0.05f * sz, 0, 0.3f * sx + zoom / 2 - 50, 0.23f * sz);

  mf->FadeEffect->FadeIn(kMissionFadeInMs);
  if (MusicOn) mf->Music.Items(MusicItem::MissionMusic).Play();
  ScreenState = Screen::MissionFrame;
}

void LoadMission() {
  PlayerState.WeaponLevel = 1;

  Log("SKARVELIN : Loading particles...");
  LoadParticleTextures();

  Log("SKARVELIN : Loading map...");
  LoadMap();

  Log("SKARVELIN : Generating landscape...");
  BuildLandscape();

  Log("SKARVELIN : Creating powerups...");
  for (int k = 1; k <= 3; ++k) LoadPowerupTemplate(k);

  Log("SKARVELIN : Creating shield...");
  CreateShield();

  Log("SKARVELIN : Creating weapons...");
  const std::string weapon = WeaponName(PilotProfiles.Weapon(PilotSlot));
  // The weapon's sound replaces the shot sound whether or not sound effects are on.
  mf->Sound.Items(SoundItem::Shot).LoadFromFile(rt::ProgramPath("sound\\" + weapon + ".wma"));
  for (int level = 1; level <= kGunLevels; ++level) LoadGunTemplate(level, weapon + "lv" + std::to_string(level));
  LoadGunTemplate(kRocketTemplate, "rakieta");
  for (TPlayerBullet& b : PlayerState.Bullets) {
    b.Active = 0;
    b.VX = 0;
    b.Mesh.reset();
  }
  for (int m = 1; m <= kAlienShipModels; ++m) LoadEnemyShotTemplate(m, m + kEnemyShotTemplateBase, "shot1");

  Log("SKARVELIN : Loading textures...");
  for (const THudTexture& t : kHudTextures)
    mf->TextureFactory->LoadTexture(rt::CurrentPath(t.file), t.key, -1, -1, t.colourKey, -1);

  CreateBoss();

  Log("SKARVELIN : Creating ambient...");
  CreateAmbient();

  Log("SKARVELIN : Creating players ship...");
  CreatePlayerShip();

  MoveInputX = kPointerX;
  if (MusicOn) mf->Music.Items(MusicItem::MissionMusic).Stop();
  ScreenState = Screen::MissionFrame;
}

void LeaveMission() {
  DisableFormTimers();
  mf->TextureFactory->LoadTexture(rt::ProgramPath("graphics\\arrow_right.dds"), "kursor", -1, -1, ColourKeyDefault,
                                  -1);
  DrawLoadingFrame(1.0f, true);

  ResetMissionState(TMissionReset::Leave);
  // The frame that called this returns at once.
  MissionLeft = 1;
  // The briefing reveals its lines again from the first.
  BriefRevealFade = 0;
  BriefRevealLine = 0;

  if (BossActor) BossActor->Destroy();
  mf->Scene->SetCursor(0, mf->Globals->GetTexture("kursor"), 0, 0, 32, 32);

  PlaySoundEffect(SoundItem::LoadingJingle);
  if (MusicOn) mf->Music.Items(MusicItem::MissionMusic).Stop();
  if (MusicOn) mf->Music.Items(MusicItem::MenuTheme).Play();

  // The ground texture that BuildLandscape loaded; the mission record may already name the
  // next mission's map. Nothing when no ground was loaded.
  if (!GroundTextureKey.empty()) {
    mf->TextureFactory->DeleteTexture(mf->Globals->GetTexture(GroundTextureKey));
    GroundTextureKey.clear();
  }

  // The engine and the other textures stay.
  ClearMissionScene();
  mf->Particles = mf->Scene->CreateParticleSystem("psys");
  BuildMenuScene();
  mf->Scene->SetCursor(-1, mf->Globals->GetTexture("kursor"), 0, 0, 32, 32);

  GlowColour = mf->Globals->MakeColourRecord(1, 1, 1, 1);
  mf->GlowEffect->SetGlowParams(GlowColour, 0, 0);
  mf->Scene->SetSceneColour(mf->Globals->MakeColour(0, 0, 0, kMenuSceneAlpha), -1);

  DisableFormTimers();
  mf->FadeEffect->FadeIn(kMissionFadeInMs);
  ScreenState = Screen::Briefing;
}
