#pragma once
// Helpers shared by the engine's 3D classes (not for the game).
#include <memory>
#include <string>

#include "TVTypes.h"
#include "core/World3D.h"

namespace tvcore {

// The scene of the current engine; raises ETVError when no engine exists.
World3D& CurrentWorld();
// A game path (backslashes, any case) as a native path.
std::string NativeModelPath(const std::string& file);
// Reads a model for an object: geometry shared through the model cache, material textures
// registered with the object's engine. Raises ETVError naming the file on failure.
void LoadObjectModel(SceneObject& object, const std::string& file);
// The live object of a handle, or nullptr once it left the scene.
inline SceneObject* Live(const std::shared_ptr<SceneObject>& o) { return o && o->Attached() ? o.get() : nullptr; }

// Shared placement operations of meshes, actors and landscapes.
void SetObjectTexture(SceneObject& o, int texture);
void AttachObject(SceneObject& o, int kind, int handle);
TVVector ToTV(const glm::vec3& v);

}  // namespace tvcore
