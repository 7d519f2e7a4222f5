#pragma once
// Particle emitters, simulated on the CPU.
//
// Emitter parameters as the game sets them:
//   rates (a, b)    a particles per second are emitted, each living b seconds;
//   power p         start speed of p x 10 units per second along the emission direction;
//   vector v        emission box: particles start at the emitter position + random in [-v, v];
//   direction d, spread s   each particle flies along d + random in [-|s|, |s|] (normalised);
//   drift w         constant velocity in units per second added to every particle;
//   colour          RGBA; alpha fades to 0 over a particle's life;
//   texture, size, flag, end size   billboards grow from size to end size; flag -1 adds
//                   light (additive blend), 0 blends normally;
//   capacity        the most particles alive at once.
// Emitter numbers start at 1; 0 is never an emitter, and every operation on a number that
// is not a live emitter does nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace tvcore {

struct Particle {
  glm::vec3 Position;
  glm::vec3 Velocity;
  float Age;   // seconds
  float Life;  // seconds
};

struct Emitter {
  bool Alive = false;
  int Capacity = 0;
  float Rate = 0.0f;
  float Life = 1.0f;
  float Power = 0.0f;
  int Mode = 0;
  glm::vec3 Extent{0.0f};
  bool DirectionFlag = false;
  glm::vec3 Direction{0.0f, 1.0f, 0.0f};
  glm::vec3 Spread{0.0f};
  glm::vec4 Colour{1.0f};
  int Texture = 0;
  float Size = 1.0f;
  float EndSize = 1.0f;
  bool Additive = false;
  bool DriftFlag = false;
  glm::vec3 Drift{0.0f};
  bool Flag = false;
  bool Enabled = true;
  glm::vec3 Position{0.0f};
  // Attachment: the object followed, and the emitter's place in that object's frame.
  int AttachedObject = 0;
  glm::vec3 AttachOffset{0.0f};
  float Pending = 0.0f;  // fractional particles owed to the rate
  std::vector<Particle> Particles;
};

class ParticleSystem {
public:
  explicit ParticleSystem(uint32_t seed = 12345u) : Rng(seed) {}

  // New emitter holding at most `capacity` particles; returns its number (1, 2, ...).
  int CreateEmitter(int capacity);
  void DeleteEmitter(int emitter);
  // The live emitter with that number, or nullptr.
  Emitter* Get(int emitter);
  const Emitter* Get(int emitter) const;

  // Places attached emitters (the resolver gives an object's current world matrix, or
  // false once it is gone, which detaches the emitter), ages, moves and removes particles,
  // then emits for enabled emitters over `ms` of frame time.
  using ObjectResolver = std::function<bool(int object, glm::mat4& world)>;
  void Update(float ms, const ObjectResolver& resolve);

  const std::vector<Emitter>& Emitters() const { return List; }
  size_t LiveParticleCount() const;

private:
  float Random01();
  std::vector<Emitter> List;  // slot i holds emitter number i + 1
  uint32_t Rng;
};

}  // namespace tvcore
