#pragma once
// Low-poly model building and the glTF 2.0 binary writer for meshes (.tvm) and actors (.tva).
//
// Conventions shared with the engine and the game code:
// - one model unit is one world unit before the game's own SetScale;
// - +Y is up; a ship, enemy or boss model points its nose toward -Z (the game turns ships by
//   RotateY 270 and enemies and bosses by RotateY 90, which brings -Z onto the flight axis);
// - every vertex has a colour (COLOR_0), a normal and texture coordinates, so a texture set by
//   the game modulates the vertex colours;
// - an actor is a skinned mesh: every vertex follows exactly one joint; its joints are named
//   nodes and its animations (the first one plays by default) turn or move them.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include <cstdint>

namespace datagen::media {

using Bytes = std::vector<std::uint8_t>;

struct Vertex {
  glm::vec3 pos;
  glm::vec3 normal;
  glm::vec4 colour;
  glm::vec2 uv;
  int joint = 0;
};

class Mesh {
 public:
  // Colour (and joint) given to the vertices made from now on.
  void Colour(float r, float g, float b, float a = 1.0f) { colour_ = {r, g, b, a}; }
  void Colour(glm::vec4 c) { colour_ = c; }
  void Joint(int j) { joint_ = j; }
  // Transform applied to the primitives made from now on (model = current * local).
  void Push(const glm::mat4& m);
  void Pop();

  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);
  // Axis-aligned box given by its centre and full size.
  void Box(glm::vec3 centre, glm::vec3 size);
  // Frustum (cylinder, cone when r1 = 0) from a to b, with caps.
  void Cylinder(glm::vec3 a, glm::vec3 b, float r0, float r1, int segments, bool caps = true);
  // Ellipsoid with smooth normals and spherical texture coordinates.
  void Ellipsoid(glm::vec3 centre, glm::vec3 radii, int segments, int rings);
  void Sphere(glm::vec3 centre, float r, int segments, int rings) {
    Ellipsoid(centre, {r, r, r}, segments, rings);
  }
  // A flat outline in the XZ plane (counter-clockwise seen from +Y) extruded from y0 to y1.
  void Extrude(const std::vector<glm::vec2>& outline, float y0, float y1);
  // A pyramid/spike: base square of half-size h at a, apex at b.
  void Spike(glm::vec3 a, glm::vec3 b, float h);
  // Texture coordinates from a projection along Y over the mesh's bounding box.
  void ProjectUvTop();
  // Crossed quads (three planes) of size s around the centre, for glowing bolts; one face per
  // plane, so give the model a double-sided material.
  void Star3(glm::vec3 centre, glm::vec3 size);

  const std::vector<Vertex>& Vertices() const { return v_; }
  glm::vec3 Min() const;
  glm::vec3 Max() const;

 private:
  void Emit(glm::vec3 p, glm::vec3 n, glm::vec2 uv);
  std::vector<Vertex> v_;
  std::vector<glm::mat4> stack_{glm::mat4(1.0f)};
  glm::vec4 colour_{1, 1, 1, 1};
  int joint_ = 0;
};

struct SkeletonJoint {
  std::string name;
  int parent = -1;           // index of the parent joint, -1 for a root
  glm::vec3 offset{0.0f};    // rest position relative to the parent (model units)
};

struct Track {
  enum class Path { kRotation, kTranslation, kScale };
  int joint = 0;
  Path path = Path::kRotation;
  std::vector<float> times;          // seconds, ascending
  std::vector<glm::vec4> values;     // quaternions (x, y, z, w) or vectors in xyz
};

struct Animation {
  std::string name;
  std::vector<Track> tracks;
};

struct Material {
  glm::vec4 base{1, 1, 1, 1};
  float metallic = 0.1f;
  float roughness = 0.7f;
  bool doubleSided = false;
  bool blend = false;
  glm::vec3 emissive{0, 0, 0};
};

// Binary glTF of a static mesh.
Bytes WriteMeshGlb(const Mesh& mesh, const std::string& name, const Material& mat = {});
// Binary glTF of a skinned, animated actor. Every animation must have matching key counts.
Bytes WriteActorGlb(const Mesh& mesh, const std::string& name,
                    const std::vector<SkeletonJoint>& joints,
                    const std::vector<Animation>& animations, const Material& mat = {});

// Transform and colour shorthands for the model builders.
glm::mat4 Translate(glm::vec3 t);
glm::mat4 RotateDeg(glm::vec3 axis, float degrees);
glm::mat4 ScaleBy(glm::vec3 s);
// 0xRRGGBB to an opaque colour.
glm::vec4 Hex(unsigned rgb, float a = 1.0f);

// Helpers for animation keys.
glm::vec4 QuatAxisAngle(glm::vec3 axis, float degrees);
// A looping rotation track: angle(t) sampled at n+1 keys over the period.
Track SpinTrack(int joint, glm::vec3 axis, float period, float turns = 1.0f, int keys = 8);
// A sinusoidal swing of +/- amplitude degrees about an axis.
Track SwingTrack(int joint, glm::vec3 axis, float period, float amplitude, float phase = 0.0f,
                 float base = 0.0f, int keys = 8);
// A sinusoidal movement of +/- amplitude along a direction around rest.
Track BobTrack(int joint, glm::vec3 rest, glm::vec3 dir, float period, float amplitude,
               float phase = 0.0f, int keys = 8);

}  // namespace datagen::media
