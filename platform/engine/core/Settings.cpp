/*
 * The process-wide settings object, and the renderer and frame time in force, which fall back to
 * environment variables when the settings are left at their defaults.
 */
#include "Settings.h"

#include <cstdlib>
#include <string>

namespace tvcore {

Settings& GlobalSettings() {
  static Settings s;
  return s;
}

RendererKind EffectiveRenderer() {
  RendererKind k = GlobalSettings().renderer;
  if (k != RendererKind::Default) return k;
  // Only "null" is recognised; any other value gives GL.
  if (const char* env = std::getenv("SKV_RENDERER")) {
    std::string v = env;
    if (v == "null") return RendererKind::Null;
  }
  return RendererKind::GL;
}

float EffectiveFixedFrameTime() {
  float f = GlobalSettings().fixedFrameTime;
  if (f >= 0) return f;
  if (const char* env = std::getenv("SKV_FRAME_TIME")) {
    char* end = nullptr;
    float v = std::strtof(env, &end);
    // Text without a leading number, or a negative value, is ignored: "16.7" gives 16.7 and "abc"
    // gives -1.
    if (end != env && v >= 0) return v;
  }
  return -1;
}

}  // namespace tvcore
