/*
 * Keeps emitters in a list whose slot number plus one is the handle, with 0 never valid. Deleting
 * resets a slot, and CreateEmitter reuses the lowest free one, so an old handle can name a newer
 * emitter. Update follows attached objects, moves and ages particles, drops expired ones and emits
 * new ones, drawing randomness from the shared Rng state.
 */
#include "Particles.h"

#include <algorithm>
#include <cmath>

namespace tvcore {

int ParticleSystem::CreateEmitter(int capacity) {
  size_t slot = 0;
  while (slot < List.size() && List[slot].Alive) ++slot;
  if (slot == List.size()) List.emplace_back();
  Emitter e;
  e.Alive = true;
  e.Capacity = std::max(capacity, 0);
  List[slot] = std::move(e);
  // Slot 0 becomes handle 1.
  return static_cast<int>(slot) + 1;
}

void ParticleSystem::DeleteEmitter(int emitter) {
  if (Emitter* e = Get(emitter)) *e = Emitter{};
}

Emitter* ParticleSystem::Get(int emitter) {
  if (emitter < 1 || emitter > static_cast<int>(List.size())) return nullptr;
  Emitter& e = List[emitter - 1];
  return e.Alive ? &e : nullptr;
}

const Emitter* ParticleSystem::Get(int emitter) const {
  return const_cast<ParticleSystem*>(this)->Get(emitter);
}

float ParticleSystem::Random01() {
  // xorshift32: fast, and the same sequence on every run for a given seed.
  Rng ^= Rng << 13;
  Rng ^= Rng >> 17;
  Rng ^= Rng << 5;
  // The top 24 bits give a value in [0, 1). A state of 0 would stay 0 forever.
  return static_cast<float>(Rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Update(float ms, const ObjectResolver& resolve) {
  const float dt = std::max(ms, 0.0f) * 0.001f;
  for (Emitter& e : List) {
    if (!e.Alive) continue;
    if (e.AttachedObject != 0) {
      glm::mat4 world;
      // When the object cannot be resolved, the emitter detaches for good and stays at its last
      // position.
      if (resolve && resolve(e.AttachedObject, world))
        e.Position = glm::vec3(world * glm::vec4(e.AttachOffset, 1.0f));
      else
        e.AttachedObject = 0;
    }
    for (Particle& p : e.Particles) {
      p.Age += dt;
      p.Position += (p.Velocity + e.Drift) * dt;
    }
    e.Particles.erase(std::remove_if(e.Particles.begin(), e.Particles.end(),
                                     [](const Particle& p) { return p.Age >= p.Life; }),
                      e.Particles.end());
    if (!e.Enabled || e.Rate <= 0.0f || e.Life <= 0.0f) {
      // Clearing Pending stops a burst of saved-up births when the emitter is turned back on.
      e.Pending = 0.0f;
      continue;
    }
    e.Pending += e.Rate * dt;
    // At 30 per second and 16 ms steps, Pending goes 0.48, 0.96, 1.44. The third step emits one
    // particle and keeps 0.44.
    const int want = static_cast<int>(e.Pending);
    e.Pending -= static_cast<float>(want);
    const glm::vec3 spread = glm::abs(e.Spread);
    for (int k = 0; k < want; ++k) {
      // Births past Capacity are lost, not kept in Pending.
      if (static_cast<int>(e.Particles.size()) >= e.Capacity) break;
      Particle p;
      glm::vec3 jitter(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
      p.Position = e.Position + jitter * e.Extent;
      glm::vec3 dir = e.Direction + glm::vec3(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1) * spread;
      const float len = glm::length(dir);
      // A zero direction gives a particle that moves only with Drift.
      dir = len > 1e-6f ? dir / len : glm::vec3(0.0f);
      p.Velocity = dir * e.Power * 10.0f;
      // Spread the births over the step so that a burst does not bunch up.
      p.Age = dt * static_cast<float>(k) / static_cast<float>(std::max(want, 1));
      p.Life = e.Life;
      p.Position += (p.Velocity + e.Drift) * p.Age;
      e.Particles.push_back(p);
    }
  }
}

size_t ParticleSystem::LiveParticleCount() const {
  size_t n = 0;
  for (const Emitter& e : List)
    if (e.Alive) n += e.Particles.size();
  return n;
}

}  // namespace tvcore
