/*
 * Holds the shared scene-object helpers and the mesh handle. NativeModelPath resolves game paths.
 * LoadObjectModel loads a cached model and registers its material pictures as engine textures.
 * AttachObject sets the parent link. ITVMesh wraps a shared SceneObject: each setter writes its
 * fields, and placement changes call Moved. Flags with no effect of their own are recorded in
 * Kept. Render, Destroy and Duplicate first check through Live that the object is still in a
 * world.
 */
#include "ITVMesh.h"

#include <algorithm>
#include <filesystem>

#include "Paths.h"
#include "Scene3DHelpers.h"
#include "core/EngineCore.h"
#include "core/Image.h"

namespace tvcore {

World3D& CurrentWorld() { return WorldOf(Current()); }

// Backslashes become forward slashes, and a path that exists as written is used directly. A name
// starting with a slash is resolved from "/" without its first character. Any other name goes
// through CurrentPath.
std::string NativeModelPath(const std::string& file) {
  std::string f = file;
  std::replace(f.begin(), f.end(), '\\', '/');
  // The error_code form stops exists from throwing on a bad path.
  std::error_code ec;
  if (std::filesystem::exists(f, ec)) return f;
  if (!f.empty() && f[0] == '/') return rt::ResolvePath("/", std::string_view(file).substr(1));
  return rt::CurrentPath(file);
}

void LoadObjectModel(SceneObject& object, const std::string& file) {
  World3D* world = object.World;
  // An object without a world loads nothing and does not raise.
  if (!world) return;
  std::shared_ptr<const ModelData> model;
  try {
    model = LoadModelCached(NativeModelPath(file));
  } catch (const ETVError&) {
    throw;
  } catch (const std::exception& e) {
    throw ETVError(e.what());
  }
  EngineCore& core = world->Core;
  // Materials without a picture keep 0, meaning no texture.
  std::vector<int> textures(model->Materials.size(), 0);
  for (size_t i = 0; i < model->Materials.size(); ++i) {
    const ModelMaterial& m = model->Materials[i];
    if (m.TextureFile.empty() && m.TextureBytes.empty()) continue;
    // Model pictures live in the texture registry under keys no game key can take.
    const std::string key = "\x01model:" + model->File + "#" + std::to_string(i);
    int index = core.textures.Find(key);
    // Find returns 0 for an unknown key. A second object loading the same model file therefore
    // reuses the registered textures instead of decoding them again.
    if (index == 0) {
      Image img;
      try {
        // A picture embedded in the model is decoded from its bytes. Otherwise the named file is
        // loaded.
        img = m.TextureFile.empty() ? DecodeImage(m.TextureBytes.data(), m.TextureBytes.size(), model->File)
                                    : LoadImageFile(m.TextureFile);
      } catch (const std::exception& e) {
        throw ETVError("Cannot load model " + file + ": " + e.what());
      }
      index = core.textures.Put(key, Texture{std::move(img), m.TextureFile, NextGeneration()});
      core.TextureChanged(index);
    }
    textures[i] = index;
  }
  object.Model = model;
  object.MaterialTextures = std::move(textures);
  // Pose state is reset so no pose from the previous model carries over.
  object.PoseFrame = -1;
  object.Joints.reset();
  object.Moved();
}

void SetObjectTexture(SceneObject& o, int texture) { o.Texture = texture; }

void AttachObject(SceneObject& o, int kind, int handle) {
  // `kind` names what the handle refers to (1 a mesh, 8 an actor). Fastening to itself, to
  // an object that does not exist or to one of another kind leaves the object free.
  const SceneObject* target = handle != o.Index && o.World ? o.World->Find(handle) : nullptr;
  // A Parent of 0 means free. For example, attaching with kind 8 to a handle whose object is a
  // mesh (kind 1) leaves Parent at 0.
  o.Parent = target && target->Kind == kind ? handle : 0;
  o.Moved();
}

TVVector ToTV(const glm::vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace tvcore

using tvcore::Live;

ITVMesh::ITVMesh(std::shared_ptr<tvcore::SceneObject> object) : object_(std::move(object)) {}

void ITVMesh::LoadModel(const std::string& file, TVFlag flagA, TVFlag flagB) {
  tvcore::Current();
  // The flags are only recorded; loading ignores them.
  object_->Kept["LoadModel"] = {float(flagA), float(flagB)};
  tvcore::LoadObjectModel(*object_, file);
}

void ITVMesh::CreateBox(float sizeX, float sizeY, float sizeZ, TVFlag flag) {
  tvcore::Current();
  object_->Kept["CreateBox"] = {float(flag)};
  object_->Model = tvcore::MakeBoxModel(sizeX, sizeY, sizeZ);
  // A box gets one material slot with no texture.
  object_->MaterialTextures.assign(1, 0);
  object_->Moved();
}

void ITVMesh::CreateSphere(float radius, int slices, int stacks) {
  tvcore::Current();
  object_->Model = tvcore::MakeSphereModel(radius, slices, stacks);
  object_->MaterialTextures.assign(1, 0);
  object_->Moved();
}

void ITVMesh::SetPosition(float x, float y, float z) {
  object_->Place.SetPosition({x, y, z});
  object_->Moved();
}

TVVector ITVMesh::GetPosition() { return tvcore::ToTV(object_->Place.GetPosition()); }

void ITVMesh::GetPosition(float& x, float& y, float& z) {
  const glm::vec3& p = object_->Place.GetPosition();
  x = p.x;
  y = p.y;
  z = p.z;
}

void ITVMesh::SetRotation(float x, float y, float z) {
  object_->Place.SetRotation({x, y, z});
  object_->Moved();
}

TVVector ITVMesh::GetRotation() { return tvcore::ToTV(object_->Place.GetRotation()); }

void ITVMesh::RotateX(float angle, TVFlag) {
  object_->Place.RotateX(angle);
  object_->Moved();
}

void ITVMesh::RotateY(float angle, TVFlag) {
  object_->Place.RotateY(angle);
  object_->Moved();
}

void ITVMesh::RotateZ(float angle, TVFlag) {
  object_->Place.RotateZ(angle);
  object_->Moved();
}

void ITVMesh::SetScale(float x, float y, float z) {
  object_->Place.SetScale({x, y, z});
  object_->Moved();
}

TVVector ITVMesh::GetScale() { return tvcore::ToTV(object_->Place.GetScale()); }

void ITVMesh::AttachTo(int kind, int handle, TVFlag, TVFlag, TVFlag) { tvcore::AttachObject(*object_, kind, handle); }

void ITVMesh::SetTexture(int texture, TVFlag) { object_->Texture = texture; }
void ITVMesh::SetMaterial(int material, TVFlag) { object_->Material = material; }

void ITVMesh::SetColour(TVColour colour, TVFlag) {
  const TVColourRecord c = UnpackColour(colour);
  object_->Colour = glm::vec4(c.r, c.g, c.b, c.a);
}

void ITVMesh::SetAlphaTest(TVFlag on, int threshold, TVFlag, TVFlag) {
  object_->AlphaTest = on != 0;
  // The threshold is clamped to 0..255 and scaled to 0..1. For example, 128 gives about 0.502, and
  // 300 gives 1.0.
  object_->AlphaRef = static_cast<float>(std::clamp(threshold, 0, 255)) / 255.0f;
}

void ITVMesh::SetLightingMode(int mode, int a, int b) {
  object_->LightingMode = mode;
  object_->Kept["SetLightingMode"] = {float(mode), float(a), float(b)};
}

void ITVMesh::SetLightingFlags(int flags, int a, int b) {
  object_->Kept["SetLightingFlags"] = {float(flags), float(a), float(b)};
}

void ITVMesh::SetShadowFlags(TVFlag cast, TVFlag receive) {
  object_->CastShadow = cast != 0;
  object_->ReceiveShadow = receive != 0;
}

// Does nothing.
void ITVMesh::Refresh() {}
void ITVMesh::SetFlagsA(int a, int b, int c) {
  // Only `a` changes behaviour, through RayTarget. All three values are also recorded.
  object_->RayTarget = a != 0;
  object_->Kept["SetFlagsA"] = {float(a), float(b), float(c)};
}
void ITVMesh::SetFlagB(int value) { object_->Kept["SetFlagB"] = {float(value)}; }
void ITVMesh::SetFlagC(int value, TVFlag flag) { object_->Kept["SetFlagC"] = {float(value), float(flag)}; }

void ITVMesh::Enable(TVFlag on) { object_->Enabled = on != 0; }
bool ITVMesh::IsEnabled() { return object_->Enabled; }
std::string ITVMesh::GetName() { return object_->Key; }
int ITVMesh::GetHandle() { return object_->Index; }

std::shared_ptr<ITVMesh> ITVMesh::Duplicate(const std::string& key, TVFlag) {
  tvcore::World3D& world = tvcore::CurrentWorld();
  // Duplicating needs the mesh to be live and in the current engine's world. Otherwise it raises.
  if (!Live(object_) || object_->World != &world)
    throw ETVError("Duplicate: the mesh \"" + object_->Key + "\" is no longer in the scene");
  return std::make_shared<ITVMesh>(world.Duplicate(*object_, key));
}

void ITVMesh::Render() {
  if (tvcore::SceneObject* o = Live(object_)) o->World->RecordObject(*o);
}

void ITVMesh::Destroy() {
  if (tvcore::SceneObject* o = Live(object_)) o->World->Remove(o->Index);
}
