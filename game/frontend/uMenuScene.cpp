// The menu scene (BuildMenuScene): the 3D objects behind every menu screen, the two menu
// lights, the menu scene's textures, the camera and the engine cursor.
#include "uEngineInit.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMenuTextures.h"

void BuildMenuScene() {
  // The items that a mission or the start-up leave sounding: the mission music, the weapon
  // sound, item 1 and the loading jingle.
  if (MusicOn) mf->Music.Items(1).Stop();
  if (SoundOn) mf->Sound.Items(0).Stop();
  if (SoundOn) mf->Sound.Items(1).Stop();
  if (SoundOn) mf->Sound.Items(2).Stop();
  mf->Input->SetMousePosition(512, 384);
  mf->Scene->SetCamera(0, 150, 0, 20, 0, 0);
  LoadMenuTextures();
  mf->Scene->SetCursor(-1, mf->Globals->GetTexture("kursor"), 0, 0, 32, 32);
}
