// The menu scene (BuildMenuScene): the 3D objects behind every menu screen, the two menu
// lights, the menu scene's textures, the camera and the engine cursor.
#include "uMenu.h"

void BuildMenuScene() {}
