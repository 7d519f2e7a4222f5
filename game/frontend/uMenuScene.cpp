// The menu scene (BuildMenuScene): the 3D objects behind every menu screen (background model
// with the pilot figure and three ships fastened to it, star sphere, ship-selection carousel,
// two credits logos), the two menu lights, the menu scene's textures, the camera, the pointer
// and the engine cursor.
#include <cstdint>
#include <string>

#include "ITVActor.h"
#include "ITVMesh.h"
#include "Paths.h"
#include "Random.h"
#include "uColourKeys.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uLayout.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMenuTextures.h"
#include "uProfiles.h"

TMenuScene MenuScene;
double CarouselAngle = 0;
double CarouselTurn = 0;

namespace {

constexpr int kShipTypes = 5;
constexpr int kSkins = 5;
constexpr int kAttachToMesh = 1;

int LoadTexture(const std::string& file, const std::string& key, std::uint32_t colourKey) {
  return mf->TextureFactory->LoadTexture(rt::ProgramPath(file), key, -1, -1, colourKey, -1);
}

int StdMaterial() { return mf->Globals->GetMaterial("std"); }

// Lighting of a loaded model: mode 4 with the lighting option, otherwise mode 2 with the
// lighting flags (132, 0, -1). (a, b) are the values handed with the mode.
template <class Object>
void SetModelLighting(Object& o, int a, int b) {
  if (GameConfig.LightingOption() == 1) {
    o.SetLightingMode(4, a, b);
  } else {
    o.SetLightingMode(2, a, b);
    o.SetLightingFlags(132, 0, -1);
  }
}

struct TFlagsA {
  int a, b, c;
};

// The run of calls every loaded menu model gets right after its model.
void StandardSetUp(ITVMesh& mesh, int lightA, int lightB, TVFlag castShadow, TVFlag receiveShadow, TFlagsA flags) {
  SetModelLighting(mesh, lightA, lightB);
  mesh.SetShadowFlags(castShadow, receiveShadow);
  mesh.SetMaterial(StdMaterial(), -1);
  mesh.Refresh();
  mesh.SetFlagsA(flags.a, flags.b, flags.c);
}

template <class Object>
void FastenToBackground(Object& o) {
  o.AttachTo(kAttachToMesh, MenuScene.Background->GetHandle(), -1, -1, -1);
}

std::string ShipFolder(std::int32_t type) { return "models\\ship" + std::to_string(type) + "\\"; }

std::shared_ptr<ITVMesh> MenuShip(const std::string& key, float z) {
  std::shared_ptr<ITVMesh> ship = mf->Scene->CreateMesh(key);
  const std::int32_t type = 1 + rt::Random(kShipTypes);
  ship->LoadModel(rt::ProgramPath(ShipFolder(type) + "fighter.tvm"), -1, 0);
  StandardSetUp(*ship, -1, -1, -1, -1, {-1, -1, 3});
  FastenToBackground(*ship);
  ship->SetPosition(750, 30, z);
  ship->SetScale(0.5f, 0.5f, 0.5f);
  ship->RotateZ(270, -1);
  return ship;
}

// A hidden, unlit sphere with its own picture, turned by the credits screen.
std::shared_ptr<ITVMesh> CreditsLogo(float radius, const std::string& key, const std::string& file) {
  std::shared_ptr<ITVMesh> logo = mf->Scene->CreateMesh("Credits_Logo");
  logo->CreateSphere(radius, 8, 8);
  logo->SetTexture(LoadTexture(file, key, ColourKeyDefault), -1);
  logo->SetFlagB(1);
  logo->SetPosition(0, 0, 0);
  logo->SetLightingMode(1, 1, 1);
  logo->SetMaterial(StdMaterial(), -1);
  logo->SetFlagsA(0, -1, 1);
  logo->Enable(0);
  return logo;
}

}  // namespace

void BuildMenuScene() {
  const std::int32_t ship = PilotProfiles.Ship(PilotSlot);
  const std::int32_t skin = PilotProfiles.Skin(PilotSlot);
  const TVFlag shadows = GameConfig.ShadowsOn() == 1 ? -1 : 0;

  LoadTexture("graphics\\selection_panel.dds", "okno2", ColourKeyDefault);

  MenuScene.Background = mf->Scene->CreateMesh("Menu_Tlo_TVM");
  ITVMesh& background = *MenuScene.Background;
  background.LoadModel(rt::ProgramPath("models\\mainmenu\\mainmenu.tvm"), -1, -1);
  StandardSetUp(background, -1, -1, -1, -1, {-1, -1, 3});
  background.SetPosition(0, 0, 0);
  background.SetScale(0.9f, 0.9f, 0.9f);
  background.RotateX(90, -1);
  background.RotateY(180, -1);
  background.RotateZ(90, -1);

  MenuScene.PilotFigure = mf->Scene->CreateActor("Spawacz");
  ITVActor& figure = *MenuScene.PilotFigure;
  figure.LoadActor(rt::ProgramPath("models\\mainmenu\\Spawacz_anim" + std::to_string(ship) + ".tva"), -1, -1);
  SetModelLighting(figure, -1, -1);
  figure.SetMaterial(StdMaterial(), -1);
  figure.Refresh();
  FastenToBackground(figure);
  figure.SetPosition(-190, -105, 370);
  figure.RotateA(270, -1);
  figure.SetScale(0.25f, 0.25f, 0.25f);

  for (int k = 0; k < kSkins; ++k)
    LoadTexture(ShipFolder(ship) + std::to_string(k) + ".dds", "s" + std::to_string(k) + ".dds", ColourKeyDefault);

  MenuScene.MenuShip1 = MenuShip("Menu_Statek1_TVM", 300);
  MenuScene.MenuShip2 = MenuShip("Menu_Statek2_TVM", -170);

  MenuScene.HangarShip = mf->Scene->CreateMesh("Menu_Statek3_TVM");
  ITVMesh& hangar = *MenuScene.HangarShip;
  hangar.LoadModel(rt::ProgramPath(ShipFolder(ship) + "fighter.tvm"), 0, -1);
  hangar.SetTexture(mf->Globals->GetTexture("s" + std::to_string(skin) + ".dds"), -1);
  StandardSetUp(hangar, -1, -1, -1, -1, {-1, -1, 3});
  FastenToBackground(hangar);
  hangar.SetPosition(-180, -80, 400);
  hangar.RotateZ(270, -1);
  hangar.SetScale(0.5f, 0.5f, 0.5f);

  MenuScene.Stars = mf->Scene->CreateMesh("Menu_Tlo_Stars");
  ITVMesh& stars = *MenuScene.Stars;
  stars.CreateSphere(5000, 8, 8);
  stars.SetTexture(LoadTexture("graphics\\night.dds", "night", ColourKeyNone), -1);
  stars.SetFlagB(1);
  stars.SetPosition(0, 0, 0);
  stars.SetLightingMode(1, 1, 1);
  stars.RotateX(90, -1);
  stars.SetMaterial(StdMaterial(), -1);

  MenuScene.CreditsLogo1 = CreditsLogo(200, "crlogo", "graphics\\crlogo.dds");
  MenuScene.CreditsLogo2 = CreditsLogo(160, "crlogo2", "graphics\\crlogo2.dds");

  // The carousel differs from the standard set-up: lighting values (1, 1) in mode 2, shadows
  // only with the shadow option, flags A (-1, -1, 1).
  MenuScene.Carousel = mf->Scene->CreateMesh("Sel_Tlo_TVM");
  ITVMesh& carousel = *MenuScene.Carousel;
  carousel.LoadModel(rt::ProgramPath("models\\selection\\selection.tvm"), -1, -1);
  const int carouselLight = GameConfig.LightingOption() == 1 ? -1 : 1;
  StandardSetUp(carousel, carouselLight, carouselLight, shadows, shadows, {-1, -1, 1});
  carousel.SetPosition(0, 40, 0);
  carousel.SetScale(0.06f, 0.06f, 0.06f);
  carousel.RotateZ(-50, -1);
  carousel.RotateY(20, -1);
  carousel.Enable(0);

  CarouselTurn = 0;
  CarouselAngle = 0;

  ITVLightEngine& lights = *mf->LightEngine;
  lights.CreatePointLight(mf->Globals->MakeVector(200, 100, 10), 0.6f, 0.6f, 0.7f, 3000, "menulight2", 0);
  lights.CreatePointLight(mf->Globals->MakeVector(250, -100, -10), 0.8f, 0, 0, 3000, "menulight", 0);
  lights.SetLightFlagsB(lights.GetLight("menulight"), -1, -1);
  lights.SetLightFlags(lights.GetLight("menulight"), shadows, shadows, shadows);
  lights.SetLightFlags(lights.GetLight("menulight2"), 0, 0, 0);

  if (GameConfig.Width() > DesignWidth) LoadTexture("graphics\\t1280.bmp", "t", ColourKeyRed);

  // Music and sound items left sounding by a mission or by the start-up.
  if (MusicOn) mf->Music.Items(MusicItem::MissionMusic).Stop();
  if (SoundOn) mf->Sound.Items(SoundItem::Shot).Stop();
  if (SoundOn) mf->Sound.Items(SoundItem::Unloaded).Stop();
  if (SoundOn) mf->Sound.Items(SoundItem::LoadingJingle).Stop();

  mf->Input->SetMousePosition(512, 384);
  mf->Scene->SetCamera(0, 150, 0, 20, 0, 0);
  LoadMenuTextures();
  mf->Scene->SetCursor(-1, mf->Globals->GetTexture("kursor"), 0, 0, 32, 32);
  figure.SetAnimationSpeed(0.7f);
}
