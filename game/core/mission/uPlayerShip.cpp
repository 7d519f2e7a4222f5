// The player's ship: model, damage textures, the ship type's speed and exhausts, the damage
// emitters and the mission's engine and explosion lights.
#include "uPlayerShip.h"

#include <array>
#include <cerrno>
#include <string>

#include "Errors.h"
#include "ITVMesh.h"
#include "Paths.h"
#include "uColourKeys.h"
#include "uEmitterSetUp.h"
#include "uMain.h"
#include "uModelSetUp.h"
#include "uPlayerState.h"
#include "uProfiles.h"

namespace {

// The exhaust emitters of one ship type.
struct TShipExhaust {
  int Particles;
  TVColourRecord Colour;
  float Rate, Life;  // SetEmitterRates
  TVVector Offset;   // from the ship's position when the emitter is made
};
struct TShipType {
  // Example: type 3 has 1.0, so FlyShip clamps each velocity axis to -3..3 before adding that
  // frame's input.
  double SpeedFactor;  // the ship's speed limit is this + 2
  float ExhaustPower;  // SetEmitterPower of both exhausts
  std::array<TShipExhaust, 2> Exhausts;
};
// Alpha shared by every exhaust colour in kShipTypes.
constexpr float kExhaustAlpha = 0.1f;

// Ship types 1..5 at indexes 0..4.
constexpr std::array<TShipType, 5> kShipTypes{{
    {1.5, 5,
     {{{150, {0.5f, 0.8f, 1.0f, kExhaustAlpha}, 148, 0.2f, {-36, 4, -11}},
       {150, {0.5f, 0.8f, 1.0f, kExhaustAlpha}, 148, 0.2f, {-36, 4, 11}}}}},
    {1.15, 25,
     {{{50, {0.5f, 0.5f, 0.2f, kExhaustAlpha}, 108, 0.05f, {-19, -4, -1}},
       {10, {0.7f, 0.7f, 0.6f, kExhaustAlpha}, 108, 0.001f, {-19, -4, 1}}}}},
    {1.0, 5,
     {{{150, {0.5f, 1.0f, 0.8f, kExhaustAlpha}, 148, 0.2f, {-44, 4, 0}},
       {100, {0.6f, 1.0f, 0.6f, kExhaustAlpha}, 148, 0.2f, {-44, 4, 0}}}}},
    {0.75, 5,
     {{{150, {0.8f, 0.4f, 0.4f, kExhaustAlpha}, 148, 0.2f, {-44, 4, 0}},
       {150, {1.0f, 0.2f, 0.2f, kExhaustAlpha}, 148, 0.2f, {-44, 4, 0}}}}},
    {1.9, 15,
     {{{150, {0.6f, 0.01f, 0.01f, kExhaustAlpha}, 148, 0.2f, {-25, 0, -13}},
       {150, {0.6f, 0.01f, 0.01f, kExhaustAlpha}, 148, 0.2f, {-25, 0, 13}}}}},
}};
// The ship type whose exhausts are placed with their offsets as they are made; the others
// are made at the ship's position and moved to their offsets afterwards.
constexpr int kShipPlacedAtOnce = 5;

// The damage emitters, the same on every ship: smoke 1, smoke 2 and fire 3, with their
// offsets from the ship's position.
struct TDamageEmitter {
  // Handed unchanged to MakeMissionEmitter; the offset is applied separately when the emitter is
  // positioned.
  TEmitterSetUp Emitter;
  TVVector Offset;
};
// Every damage emitter blows along -x with a fixed extent and drift, is not additive, keeps one
// size from start to end, and is made with Enabled 0 where the exhausts pass -1; the life
// thresholds noted on SmokeEmitters switch them on.
constexpr TEmitterSetUp DamageEmitter(int particles, TVColourRecord colour, float rate, float life, float power,
                                   TVVector spread, const char* texture, float size) {
  return {.Particles = particles,
          .Colour = colour,
          .Rate = rate,
          .Life = life,
          .Power = power,
          .Extent = {0, 0, 20},
          .Direction = {-1, 0, 0},
          .Spread = spread,
          .Texture = texture,
          .Size = size,
          .Additive = 0,
          .EndSize = size,
          .Drift = {-1, 0, 0},
          .SetFlag = false,
          .Enabled = 0};
}
// Entry k-1 becomes SmokeEmitters[k], so smoke 1 and 2 sit at the same offset and the fire sits
// nearer the nose.
constexpr std::array<TDamageEmitter, 3> kDamageEmitters{{
    {DamageEmitter(20, {0, 0, 0, 1}, 80, 1.2f, 50, {-0.05f, 0.05f, 0.05f}, "smokeparticle", 60), {-24, 4, 0}},
    {DamageEmitter(60, {0, 0, 0, 1}, 120, 3.4f, 50, {-0.3f, 0.3f, 0.3f}, "smokeparticle", 60), {-24, 4, 0}},
    {DamageEmitter(10, {0.6f, 0.3f, 0.2f, 1}, 20, 2.0f / 15, 14, {-0.1f, 0.1f, 0.1f}, "fireparticle", 30), {-4, -4, 0}},
}};

// ApplyShipDamageSkin rejects skins outside 0..kDamageTextures-1.
constexpr int kDamageTextures = 5;  // "s0.dds" undamaged .. "s4.dds"
// Spawn position of the ship; exhaust and damage offsets are added to it. Example: type 1's first
// exhaust starts at (-236, 14, -11).
constexpr float kShipX = -200, kShipY = 10, kShipZ = 0;
constexpr float kShipScale = 0.18f;
constexpr float kShipTurn = 270;
// Passed to AttachEmitter together with the ship mesh's handle.
constexpr int kAttachToMesh = 1;
// CreatePointLight's last argument for the ship's lights.
constexpr int kShipLightLast = 5;

// Example: skin 2 gives "s2.dds", the key under which CreatePlayerShip loads the ship folder's
// "2.dds".
std::string DamageTextureKey(std::int32_t skin) { return "s" + std::to_string(skin) + ".dds"; }

TVVector Offset(const TVVector& at, const TVVector& by) { return {at.x + by.x, at.y + by.y, at.z + by.z}; }

// The light is created under key and then fetched back by that key to set its flags;
// PlaceAttachments finds "silniklight" the same way each frame.
void MakeLight(const TVVector& at, float r, float g, float b, float range, const std::string& key) {
  ITVLightEngine& lights = *mf->LightEngine;
  lights.CreatePointLight(mf->Globals->MakeVector(at.x, at.y, at.z), r, g, b, range, key, kShipLightLast);
  lights.SetLightFlags(lights.GetLight(key), -1, 0, -1);
}

}  // namespace

// Does nothing for a skin outside 0..4, so no key that was never loaded is asked for.
void ApplyShipDamageSkin() {
  const std::int32_t skin = PilotProfiles.Skin(PilotSlot);
  if (skin < 0 || skin >= kDamageTextures) return;
  PlayerState.ShipMesh->SetTexture(mf->Globals->GetTexture(DamageTextureKey(skin)), -1);
}

void CreatePlayerShip() {
  const std::int32_t type = PilotProfiles.Ship(PilotSlot);
  // Ship types outside 1..5 raise ENOENT before any mesh, texture or emitter is made.
  if (type < 1 || type > static_cast<std::int32_t>(kShipTypes.size())) rt::RaiseIOError(ENOENT);
  const TShipType& ship = kShipTypes[static_cast<std::size_t>(type - 1)];
  // Example: type 3 gives "models\ship3\", the folder of both the model and its damage textures.
  const std::string folder = "models\\ship" + std::to_string(type) + "\\";

  PlayerState.ShipMesh = mf->Scene->CreateMesh("Statek_TVM");
  ITVMesh& mesh = *PlayerState.ShipMesh;
  mesh.LoadModel(rt::ProgramPath(folder + "fighter.tvm"), 0, -1);
  SetMissionLighting(mesh);
  // The five damage textures must be loaded under s0..s4 before the two SetTexture calls below
  // look them up by key.
  for (int k = 0; k < kDamageTextures; ++k)
    mf->TextureFactory->LoadTexture(rt::ProgramPath(folder + std::to_string(k) + ".dds"), DamageTextureKey(k), -1, -1,
                                    ColourKeyDefault, -1);
  // The ship casts and receives shadows whatever the configuration says.
  mesh.SetShadowFlags(-1, -1);
  mesh.SetMaterial(mf->Globals->GetMaterial("std2"), -1);
  mesh.Refresh();
  mesh.SetFlagsA(-1, -1, 1);
  mesh.SetPosition(kShipX, kShipY, kShipZ);
  mesh.SetScale(kShipScale, kShipScale, kShipScale);
  mesh.RotateY(kShipTurn, -1);
  mesh.SetTexture(mf->Globals->GetTexture(DamageTextureKey(PilotProfiles.Skin(PilotSlot))), -1);
  ApplyShipDamageSkin();

  ITVParticleSystem& particles = *mf->Particles;
  ITVGlobals& g = *mf->Globals;
  // FlyShip reads the speed limit from this copy, not from kShipTypes.
  PlayerState.SpeedFactor = ship.SpeedFactor;
  // Both paths end with each exhaust at the ship's position plus its offset; only the order of
  // placement differs.
  const bool placedAtOnce = type == kShipPlacedAtOnce;
  for (int k = 1; k <= 2; ++k) {
    const TShipExhaust& exhaust = ship.Exhausts[static_cast<std::size_t>(k - 1)];
    const TEmitterSetUp setUp{.Particles = exhaust.Particles,
                            .Colour = exhaust.Colour,
                            .Rate = exhaust.Rate,
                            .Life = exhaust.Life,
                            .Power = ship.ExhaustPower,
                            .Extent = {0, 0, 2},
                            .Direction = {-1, 0, 0},
                            .Spread = {-1, 0, 0},
                            .Texture = "engparticle",
                            .Size = 20,
                            .Additive = -1,
                            .EndSize = 20,
                            .Drift = {-1, 0, 0},
                            .SetFlag = true,
                            .Enabled = -1};
    // ExhaustEmitters[1] and [2] take Exhausts[0] and [1].
    PlayerState.ExhaustEmitters[k] = MakeMissionEmitter(setUp);
    const TVVector at = placedAtOnce ? Offset(mesh.GetPosition(), exhaust.Offset) : mesh.GetPosition();
    particles.SetEmitterPosition(PlayerState.ExhaustEmitters[k].Index, g.MakeVector(at.x, at.y, at.z));
  }
  if (!placedAtOnce) {
    for (int k = 1; k <= 2; ++k) {
      const TVVector at = Offset(mesh.GetPosition(), ship.Exhausts[static_cast<std::size_t>(k - 1)].Offset);
      particles.SetEmitterPosition(PlayerState.ExhaustEmitters[k].Index, g.MakeVector(at.x, at.y, at.z));
    }
  }
  // Attachment comes only after every exhaust has its final position.
  for (int k = 1; k <= 2; ++k)
    particles.AttachEmitter(PlayerState.ExhaustEmitters[k].Index, kAttachToMesh, mesh.GetHandle(), -1, -1);

  // Each damage emitter is made, placed at its offset and attached in one pass, in SmokeEmitters
  // order 1 smoke, 2 smoke, 3 fire.
  for (int k = 1; k <= 3; ++k) {
    const TDamageEmitter& damage = kDamageEmitters[static_cast<std::size_t>(k - 1)];
    PlayerState.SmokeEmitters[k] = MakeMissionEmitter(damage.Emitter);
    const TVVector at = Offset(mesh.GetPosition(), damage.Offset);
    particles.SetEmitterPosition(PlayerState.SmokeEmitters[k].Index, g.MakeVector(at.x, at.y, at.z));
    particles.AttachEmitter(PlayerState.SmokeEmitters[k].Index, kAttachToMesh, mesh.GetHandle(), -1, -1);
  }

  // Made at the origin; PlaceAttachments moves it kEngineLightBehind units behind the ship and
  // sets a new range every frame.
  MakeLight({0, 0, 0}, 0.8f, 0.8f, 1.0f, 50, "silniklight");
  // A red light with range 0 at a distant point, kept under the key "boomlight" so it can be
  // looked up by that key.
  MakeLight({-10000, 10000, 10000}, 1, 0, 0, 0, "boomlight");
}
