/*
 * Builds materials into the current engine's keyed registry. CreateMaterial fills the ambient and
 * diffuse colours and Puts the material under its key. The four colour setters look the material
 * up by index through Get, which raises for an unknown index, and then overwrite one RGBA channel.
 */
#include "ITVMaterialFactory.h"

#include "core/EngineCore.h"

std::shared_ptr<ITVMaterialFactory> CoTVMaterialFactory() { return std::make_shared<ITVMaterialFactory>(); }

int ITVMaterialFactory::CreateMaterial(float ambientR, float ambientG, float ambientB, float diffuseR, float diffuseG,
                                       float diffuseB, const std::string& key) {
  tvcore::Material m;
  m.ambient[0] = ambientR;
  m.ambient[1] = ambientG;
  m.ambient[2] = ambientB;
  m.diffuse[0] = diffuseR;
  m.diffuse[1] = diffuseG;
  m.diffuse[2] = diffuseB;
  // The index that Put returns is the handle the colour setters take.
  return tvcore::Current().materials.Put(key, m);
}

namespace {
// `op` names the calling setter in the error text.
tvcore::Material& Get(int material, const char* op) {
  auto* m = tvcore::Current().materials.Get(material);
  if (!m) throw ETVError(std::string(op) + ": no material with index " + std::to_string(material));
  return *m;
}
}  // namespace

// Each setter replaces all four components of its channel at once.
void ITVMaterialFactory::SetMaterialColourA(int material, float r, float g, float b, float a) {
  Get(material, "SetMaterialColourA").colourA = {r, g, b, a};
}
void ITVMaterialFactory::SetMaterialColourB(int material, float r, float g, float b, float a) {
  Get(material, "SetMaterialColourB").colourB = {r, g, b, a};
}
void ITVMaterialFactory::SetMaterialColourC(int material, float r, float g, float b, float a) {
  Get(material, "SetMaterialColourC").colourC = {r, g, b, a};
}
void ITVMaterialFactory::SetMaterialColourD(int material, float r, float g, float b, float a) {
  Get(material, "SetMaterialColourD").colourD = {r, g, b, a};
}
