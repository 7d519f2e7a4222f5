#pragma once
// Draw commands of the 3D scene (meshes, actors, landscape, sky, particles, glow), recorded
// into the frame's draw list in call order and drawn by the renderer at PresentFrame.
// Owned by the 3D part of the engine (SceneCommands.h); the 2D core only carries them.
#include "SceneCommands.h"
