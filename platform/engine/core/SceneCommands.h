#pragma once
// Draw steps of the 3D scene, recorded into the frame's draw list in call order and drawn
// by the renderer at PresentFrame. Each step carries a snapshot of what it draws (placement,
// pose, material), so that objects may move after the call without changing the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "Model.h"
#include "Terrain.h"

namespace tvcore {

// Camera, projection, fog, lights and scene colours in force when a step was recorded.
struct ViewSetup {
  std::uint64_t Serial = 0;     // unique per view made (renderers cache by it)
  glm::vec3 Eye{0.0f};
  glm::mat4 View{1.0f};
  glm::mat4 Projection{1.0f};   // for the display's aspect
  float Near = 1.0f, Far = 8000.0f, FieldOfView = 45.0f;
  glm::vec4 Ambient{0.0f};      // the scene colour
  bool Fog = false;
  glm::vec4 FogColour{0.0f};
  float FogStart = 0.0f, FogEnd = 0.0f, FogDensity = 0.0f;
  int FogMode = 0;
  struct LightInfo {
    bool Directional = false;
    glm::vec3 Position{0.0f};
    glm::vec3 Direction{0.0f, -1.0f, 0.0f};
    glm::vec3 Colour{1.0f};
    float Range = 0.0f;
  };
  std::vector<LightInfo> Lights;
  int TextureFilter = 0;
};

// Surface colours of a material: diffuse (channel A), ambient (B), specular (C) and
// emissive (D).
struct MaterialColours {
  glm::vec4 Diffuse{1.0f};
  glm::vec4 Ambient{1.0f};
  glm::vec4 Specular{0.0f};
  glm::vec4 Emissive{0.0f};
};

// One mesh, actor or landscape.
struct DrawObjectStep {
  enum Kind { Mesh, Actor, Landscape };
  Kind ObjectKind = Mesh;
  int Object = 0;               // the object's index
  std::string Key;
  std::shared_ptr<const ModelData> Model;      // meshes and actors
  std::shared_ptr<const TerrainData> Terrain;  // landscapes
  glm::mat4 World{1.0f};
  std::shared_ptr<const std::vector<glm::mat4>> Joints;  // the actor's pose; null: rest pose
  std::vector<int> MaterialTextures;  // engine texture of each model material (0: none)
  int Texture = 0;              // texture set on the whole object (0: the model's own)
  glm::vec2 TextureScale{1.0f}; // landscape tiling
  glm::vec4 Colour{1.0f};       // colour and alpha set on the object
  bool HasMaterial = false;     // MaterialColours from a material set on the object
  MaterialColours Material;
  bool Lit = true;              // lighting mode: modes 0 and 1 draw unlit
  bool AlphaTest = false;
  float AlphaRef = 0.5f;        // 0..1
  bool CastShadow = false;
  bool ReceiveShadow = false;
};

// The sky box: six textures (front, back, left, right, top, bottom) around the camera.
struct SkyStep {
  int Textures[6] = {0, 0, 0, 0, 0, 0};
  glm::vec3 Scale{1.0f};
};

struct Billboard {
  glm::vec3 Position;
  float Size;
  glm::vec4 Colour;
};
// The particles of one emitter: camera-facing textured squares.
struct ParticleBatch {
  int Texture = 0;
  bool Additive = true;
  std::vector<Billboard> Particles;
};
struct ParticlesStep {
  std::vector<ParticleBatch> Batches;
};

// Rendering into a render surface: Begin redirects the following steps into the surface
// (cleared first), End returns to the frame.
struct SurfaceStep {
  bool Begin = true;
  int Surface = 0;
  int Width = 0, Height = 0;
};

// Update: the glow is built from the surface's picture; Draw: it is added over the frame.
struct GlowStep {
  bool Draw = false;
  int Surface = 0;
  glm::vec4 Colour{1.0f};
  float Strength = 0.0f;
  float Spread = 0.0f;
};

// The extra (shadow) pass: the objects drawn since the frame was cleared that receive
// shadows (landscapes always do) are darkened where the shadow casters drawn since then hide
// them from the main light (the first directional light, else the first point light).
struct ShadowStep {
  bool Directional = true;
  glm::vec3 LightDirection{0.2f, -1.0f, 0.5f};
  glm::vec3 LightPosition{0.0f};  // point light
  std::vector<DrawObjectStep> Casters;
  std::vector<DrawObjectStep> Receivers;
};

using SceneStep = std::variant<DrawObjectStep, SkyStep, ParticlesStep, SurfaceStep, GlowStep, ShadowStep>;

struct SceneCmd {
  std::shared_ptr<const ViewSetup> View;
  SceneStep Step;
};

}  // namespace tvcore
