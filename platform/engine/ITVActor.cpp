/*
 * Forwards each actor call to a SceneObject shared with the scene. Transform setters change its
 * Place and then call Moved(), and look settings go into its fields. Settings with no field of
 * their own are recorded in Kept under the method's name. Animation runs through the object's
 * Clock and its Model's animation list. Calls that need the scene act through its World only when
 * Live yields the object.
 */
#include "ITVActor.h"

#include <algorithm>

#include "Scene3DHelpers.h"
#include "core/EngineCore.h"

using tvcore::Live;

ITVActor::ITVActor(std::shared_ptr<tvcore::SceneObject> object) : object_(std::move(object)) {}

void ITVActor::LoadActor(const std::string& file, TVFlag flagA, TVFlag flagB) {
  tvcore::Current();
  object_->Kept["LoadActor"] = {float(flagA), float(flagB)};
  tvcore::LoadObjectModel(*object_, file);
  // After the model loads, animation 0 starts at speed 1, so a newly loaded actor is already
  // animating.
  object_->Clock.Play(0);
  object_->Clock.SetSpeed(1.0f);
}

void ITVActor::SetPosition(float x, float y, float z) {
  object_->Place.SetPosition({x, y, z});
  // Every change to Place is followed by Moved(); a new transform setter needs the same call.
  object_->Moved();
}

TVVector ITVActor::GetPosition() { return tvcore::ToTV(object_->Place.GetPosition()); }

void ITVActor::GetPosition(float& x, float& y, float& z) {
  const glm::vec3& p = object_->Place.GetPosition();
  x = p.x;
  y = p.y;
  z = p.z;
}

void ITVActor::SetRotation(float x, float y, float z) {
  object_->Place.SetRotation({x, y, z});
  object_->Moved();
}

void ITVActor::RotateX(float angle, TVFlag) {
  object_->Place.RotateX(angle);
  object_->Moved();
}

void ITVActor::RotateY(float angle, TVFlag) {
  object_->Place.RotateY(angle);
  object_->Moved();
}

void ITVActor::RotateZ(float angle, TVFlag) {
  object_->Place.RotateZ(angle);
  object_->Moved();
}

void ITVActor::RotateA(float angle, TVFlag relative) { RotateY(angle, relative); }
void ITVActor::RotateB(float angle, TVFlag relative) { RotateY(angle, relative); }

void ITVActor::SetScale(float x, float y, float z) {
  object_->Place.SetScale({x, y, z});
  object_->Moved();
}

TVVector ITVActor::GetScale() { return tvcore::ToTV(object_->Place.GetScale()); }

void ITVActor::AttachTo(int kind, int handle, TVFlag, TVFlag, TVFlag) { tvcore::AttachObject(*object_, kind, handle); }

void ITVActor::SetTexture(int texture, TVFlag) { object_->Texture = texture; }
void ITVActor::SetMaterial(int material, TVFlag) { object_->Material = material; }

void ITVActor::SetColour(TVColour colour, TVFlag) {
  const TVColourRecord c = UnpackColour(colour);
  object_->Colour = glm::vec4(c.r, c.g, c.b, c.a);
}

void ITVActor::SetLightingMode(int mode, int a, int b) {
  object_->LightingMode = mode;
  object_->Kept["SetLightingMode"] = {float(mode), float(a), float(b)};
}

void ITVActor::SetLightingFlags(int flags, int a, int b) {
  object_->Kept["SetLightingFlags"] = {float(flags), float(a), float(b)};
}

void ITVActor::SetShadowFlags(TVFlag cast, TVFlag receive, TVFlag c) {
  // Any non-zero flag, -1 as well as 1, turns the setting on; all three values are also kept.
  object_->CastShadow = cast != 0;
  object_->ReceiveShadow = receive != 0;
  object_->Kept["SetShadowFlags"] = {float(cast), float(receive), float(c)};
}

void ITVActor::Refresh() {}
void ITVActor::SetFlagsA(int a, int b, int c) {
  object_->RayTarget = a != 0;
  object_->Kept["SetFlagsA"] = {float(a), float(b), float(c)};
}
void ITVActor::SetFlagB(int value) { object_->Kept["SetFlagB"] = {float(value)}; }
void ITVActor::SetFlagD(TVFlag flag) { object_->Kept["SetFlagD"] = {float(flag)}; }

void ITVActor::SetAnimationID(int animation) {
  // Checked only when a model is loaded: with 3 animations, 0..2 play and 3 or -1 throws. Without
  // a model the number goes to Clock.Play unchecked.
  if (object_->Model && (animation < 0 || animation >= static_cast<int>(object_->Model->Animations.size())))
    throw ETVError("SetAnimationID: actor \"" + object_->Key + "\" has no animation " + std::to_string(animation));
  object_->Clock.Play(animation);
}

void ITVActor::SetAnimationByName(const std::string& name) {
  // This is a linear search in model order, so with duplicate names the lowest index wins. No
  // model, or no match, throws.
  if (object_->Model)
    for (size_t i = 0; i < object_->Model->Animations.size(); ++i)
      if (object_->Model->Animations[i].Name == name) {
        object_->Clock.Play(static_cast<int>(i));
        return;
      }
  throw ETVError("SetAnimationByName: actor \"" + object_->Key + "\" has no animation \"" + name + "\"");
}

int ITVActor::GetAnimationID() { return object_->Clock.Animation; }

int ITVActor::GetAnimationCount() {
  return object_->Model ? static_cast<int>(object_->Model->Animations.size()) : 0;
}

void ITVActor::SetAnimationSpeed(float speed) {
  // When the actor is in a world, that world's animations are advanced before the speed changes;
  // PauseAnimation keeps the same order.
  if (tvcore::SceneObject* o = Live(object_)) o->World->AdvanceAnimations();
  object_->Clock.SetSpeed(speed);
}

void ITVActor::PauseAnimation() {
  if (tvcore::SceneObject* o = Live(object_)) o->World->AdvanceAnimations();
  object_->Clock.Pause();
}

int ITVActor::GetBoneCount() {
  return object_->Model ? static_cast<int>(object_->Model->Skin.Joints.size()) : 0;
}

TVVector ITVActor::GetBonePosition(int bone, TVFlag) {
  // GetBoneCount is 0 without a model, so every bone throws there, and the Model dereferences
  // below always have a model.
  const int count = GetBoneCount();
  if (bone < 0 || bone >= count)
    throw ETVError("GetBonePosition: actor \"" + object_->Key + "\" has no bone " + std::to_string(bone));
  tvcore::SceneObject* o = Live(object_);
  tvcore::Pose detached;
  const tvcore::Pose* pose = &detached;
  glm::mat4 world = object_->Place.LocalMatrix();
  // In the scene, the world supplies the current pose and world matrix. Otherwise the pose is
  // evaluated from the clock's animation and seconds, and the local Place matrix stands in.
  if (o) {
    pose = &o->World->ActorPose(*o);
    world = o->World->WorldMatrix(*o);
  } else {
    tvcore::EvaluatePose(*object_->Model, object_->Clock.Animation, object_->Clock.Seconds, detached);
  }
  // The bone position is carried to world space with w = 1, so translation applies.
  const glm::vec3 p = glm::vec3(world * glm::vec4(tvcore::BonePosition(*object_->Model, *pose, bone), 1.0f));
  return tvcore::ToTV(p);
}

void ITVActor::Enable(TVFlag on) { object_->Enabled = on != 0; }
bool ITVActor::IsEnabled() { return object_->Enabled; }
std::string ITVActor::GetName() { return object_->Key; }
int ITVActor::GetHandle() { return object_->Index; }

std::shared_ptr<ITVActor> ITVActor::Duplicate(const std::string& key, TVFlag) {
  tvcore::World3D& world = tvcore::CurrentWorld();
  // The copy is made in the current world, so the actor must be live and in that same world.
  if (!Live(object_) || object_->World != &world)
    throw ETVError("Duplicate: the actor \"" + object_->Key + "\" is no longer in the scene");
  return std::make_shared<ITVActor>(world.Duplicate(*object_, key));
}

void ITVActor::Render(TVFlag) {
  // This does nothing for an actor that is no longer in a world; Destroy behaves the same.
  if (tvcore::SceneObject* o = Live(object_)) o->World->RecordObject(*o);
}

void ITVActor::Destroy() {
  if (tvcore::SceneObject* o = Live(object_)) o->World->Remove(o->Index);
}
