/*
 * Keeps lights in the current engine's keyed registry. The create calls fill a Light and Put it
 * under the key, returning its index. Every other call finds the light by index through the local
 * Get helper, which raises if no light has that index.
 */
#include "ITVLightEngine.h"

#include "core/EngineCore.h"

std::shared_ptr<ITVLightEngine> CoTVLightEngine() { return std::make_shared<ITVLightEngine>(); }

namespace {
// `op` names the calling operation in the error text.
tvcore::Light& Get(int light, const char* op) {
  auto* l = tvcore::Current().lights.Get(light);
  if (!l) throw ETVError(std::string(op) + ": no light with index " + std::to_string(light));
  return *l;
}
}  // namespace

int ITVLightEngine::CreatePointLight(const TVVector& position, float r, float g, float b, float range,
                                     const std::string& key, int last) {
  tvcore::Light l;
  l.kind = 0;
  l.position = position;
  l.r = r;
  l.g = g;
  l.b = b;
  l.range = range;
  l.last = last;
  return tvcore::Current().lights.Put(key, l);
}

int ITVLightEngine::CreateDirectionalLight(const TVVector& direction, float r, float g, float b,
                                           const std::string& key, float intensity) {
  tvcore::Light l;
  l.kind = 1;
  l.direction = direction;
  l.r = r;
  l.g = g;
  l.b = b;
  // A directional light keeps its intensity in the range field.
  l.range = intensity;
  return tvcore::Current().lights.Put(key, l);
}

int ITVLightEngine::GetLight(const std::string& key) { return tvcore::Current().lights.Find(key); }

void ITVLightEngine::ApplyLight(int light) { Get(light, "ApplyLight").applied = true; }

void ITVLightEngine::SetLightFlags(int light, TVFlag a, TVFlag b, TVFlag c) {
  auto& l = Get(light, "SetLightFlags");
  l.flags[0] = a;
  l.flags[1] = b;
  l.flags[2] = c;
}

void ITVLightEngine::SetLightFlagsB(int light, TVFlag a, TVFlag b) {
  auto& l = Get(light, "SetLightFlagsB");
  l.flagsB[0] = a;
  l.flagsB[1] = b;
}

void ITVLightEngine::SetLightColour(int light, float r, float g, float b) {
  auto& l = Get(light, "SetLightColour");
  l.r = r;
  l.g = g;
  l.b = b;
}

void ITVLightEngine::SetLightPosition(int light, float x, float y, float z) {
  Get(light, "SetLightPosition").position = {x, y, z};
}

void ITVLightEngine::SetLightRange(int light, float range) { Get(light, "SetLightRange").range = range; }

// After Clear, setters that pass an earlier index raise whenever the registry holds no light at
// that index.
void ITVLightEngine::DeleteAllLights() { tvcore::Current().lights.Clear(); }
