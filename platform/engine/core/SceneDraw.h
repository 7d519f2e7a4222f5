#pragma once
// Draw commands of the 3D scene (meshes, actors, landscape, sky, particles, glow), recorded
// into the frame's draw list in call order and drawn by the renderer at PresentFrame.
// Owned by the 3D part of the engine; the 2D core only carries them through the frame.
#include <variant>

namespace tvcore {

// One 3D draw step. Empty until the scene renderer defines its steps.
struct SceneCmd {};

}  // namespace tvcore
