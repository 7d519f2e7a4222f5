/*
 * Loads the mission's textures and builds the hidden templates that the mission copies or shows:
 * particle pictures, powerup actors, the player's shield and beam meshes, player and enemy
 * projectile meshes, and the main light with the star emitter. Each loader fills one slot of
 * PowerupTemplates or ShotTemplates, or a field of PlayerState, and ends with Enable(0), so the
 * template itself stays hidden. Textures are resolved against the program folder through
 * LoadFolderTexture; only the star picture is resolved against the current directory. LoadMission
 * calls these loaders after StartMission has made the engine anew, so every template belongs to
 * the fresh scene.
 */
#include "uMissionAssets.h"

#include <array>
#include <string>

#include "ITVActor.h"
#include "ITVMesh.h"
#include "Paths.h"
#include "uColourKeys.h"
#include "uConfig.h"
#include "uMain.h"
#include "uMissionState.h"

namespace {

// A texture of this module: key, file (program folder, except where noted) and colour key.
struct TTextureFile {
  const char* key;
  const char* file;
  std::uint32_t colourKey;
};

// The particle pictures of every emitter of the mission, loaded in this order.
constexpr std::array<TTextureFile, 4> kParticleTextures{{
    {"smokeparticle", "graphics\\smoke.dds", ColourKeyDefault},
    {"fireparticle", "graphics\\fire.dds", ColourKeyDefault},
    {"tribalparticle", "graphics\\tribal.dds", ColourKeyDefault},
    {"engparticle", "graphics\\eng.dds", ColourKeyDefault},
}};

// Frames "shield1" .. "shield5" of the shield's animation.
constexpr int kShieldFrames = 5;
// The star picture is opened by its relative path alone, against the current directory.
constexpr TTextureFile kStarTexture{"starparticle", "graphics\\star.dds", ColourKeyDefault};

constexpr float kPowerupScale = 0.5f;
constexpr float kShieldScale = 0.25f;
// The first size given to the beam's CreateBox.
constexpr float kBeamLength = 620.0f;
constexpr float kRocketScale = 0.4f;
// Projectiles are drawn see-through.
constexpr float kShotAlpha = 0.7f;
constexpr int kShotAlphaRef = 40;
constexpr int kShieldAlphaRef = 20;

// These dereference mf's members without a check, so InitEngine must have made them before any
// loader runs.
ITVTextureFactory& Textures() { return *mf->TextureFactory; }
ITVGlobals& Globals() { return *mf->Globals; }

// Callers ignore the returned value and later look textures up by key through
// Globals().GetTexture.
int LoadFolderTexture(const std::string& file, const std::string& key, std::uint32_t colourKey) {
  return Textures().LoadTexture(rt::ProgramPath(file), key, -1, -1, colourKey, -1);
}

}  // namespace

void LoadParticleTextures() {
  for (const TTextureFile& t : kParticleTextures) LoadFolderTexture(t.file, t.key, t.colourKey);
}

// Assigning the slot drops any actor it held before. For k = 2, the actor key is "powerup2" and
// the model is models\powerups\powerup2.tva.
void LoadPowerupTemplate(std::int32_t k) {
  const std::string number = std::to_string(k);
  std::shared_ptr<ITVActor>& slot = PowerupTemplates[k];
  slot = mf->Scene->CreateActor("powerup" + number);
  ITVActor& powerup = *slot;
  powerup.LoadActor(rt::ProgramPath("models\\powerups\\powerup" + number + ".tva"), -1, -1);
  // Lighting option 1 gives lighting mode 4; any other value gives mode 2 with lighting flags 132.
  if (GameConfig.LightingOption() == 1) {
    powerup.SetLightingMode(4, -1, 0);
  } else {
    powerup.SetLightingMode(2, -1, -1);
    powerup.SetLightingFlags(132, 0, -1);
  }
  // Powerups cast no shadow, whatever the configuration says.
  powerup.SetShadowFlags(0, 0, 0);
  powerup.SetFlagB(1);
  powerup.SetMaterial(Globals().GetMaterial("std2"), -1);
  powerup.Refresh();
  powerup.SetFlagsA(-1, -1, 1);
  powerup.SetFlagB(1);
  powerup.SetPosition(0, 0, 0);
  powerup.SetScale(kPowerupScale, kPowerupScale, kPowerupScale);
  // Hidden: the enemy spawner copies it.
  powerup.Enable(0);
}

// ShieldFrame restarts at 1, so the animation begins at "shield1".
void CreateShield() {
  PlayerState.ShieldFrame = 1.0;
  // The file number is zero-padded but the key is not: k = 3 loads shield03.dds under the key
  // "shield3".
  for (int k = 1; k <= kShieldFrames; ++k)
    LoadFolderTexture("models\\powerups\\shield0" + std::to_string(k) + ".dds", "shield" + std::to_string(k),
                      ColourKeyDefault);

  // Both meshes carry the key "Gracz_Shield", which the bullet hit test passes over.
  PlayerState.ShieldMesh = mf->Scene->CreateMesh("Gracz_Shield");
  ITVMesh& shield = *PlayerState.ShieldMesh;
  shield.LoadModel(rt::ProgramPath("models\\powerups\\shield.tvm"), -1, -1);
  shield.SetLightingMode(0, -1, -1);
  shield.SetShadowFlags(0, 0);
  shield.SetMaterial(Globals().GetMaterial("std2"), -1);
  shield.Refresh();
  shield.SetFlagsA(-1, -1, 1);
  shield.SetPosition(0, 0, 0);
  shield.SetScale(kShieldScale, kShieldScale, kShieldScale);
  shield.SetFlagC(1, -1);
  shield.SetAlphaTest(-1, kShieldAlphaRef, -1, -1);
  shield.Enable(0);
  shield.SetFlagsA(0, -1, 1);

  // The beam has no model file; its geometry is a box built in code.
  PlayerState.BeamMesh = mf->Scene->CreateMesh("Gracz_Shield");
  ITVMesh& beam = *PlayerState.BeamMesh;
  beam.CreateBox(kBeamLength, 1, 1, 0);
  beam.SetLightingMode(0, -1, -1);
  beam.SetShadowFlags(0, 0);
  beam.SetMaterial(Globals().GetMaterial("std2"), -1);
  beam.Refresh();
  beam.SetFlagsA(0, -1, 1);
  beam.SetPosition(0, 0, 0);
  beam.Enable(0);
}

// Slot kRocketTemplate (5) gets scale 0.4, lighting mode 4, an extra 90° turn about X and material
// "std2". Any other slot gets scale 1 and mode 1. The name supplies both the key and the file:
// "laserlv2" gives key "naboj_laserlv2" and models\guns\laserlv2.tvm.
void LoadGunTemplate(std::int32_t index, const std::string& name) {
  const bool rocket = index == kRocketTemplate;
  std::shared_ptr<ITVMesh>& slot = ShotTemplates[index];
  slot = mf->Scene->CreateMesh("naboj_" + name);
  ITVMesh& gun = *slot;
  gun.LoadModel(rt::ProgramPath("models\\guns\\" + name + ".tvm"), -1, -1);
  gun.SetFlagsA(-1, -1, 1);
  gun.SetPosition(0, 0, 0);
  gun.SetLightingMode(rocket ? 4 : 1, -1, -1);
  gun.SetFlagB(1);
  const float scale = rocket ? kRocketScale : 1.0f;
  gun.SetScale(scale, scale, scale);
  gun.SetColour(Globals().MakeColour(1, 1, 1, kShotAlpha), -1);
  gun.SetAlphaTest(-1, kShotAlphaRef, -1, -1);
  gun.SetFlagC(1, -1);
  // Every gun template is turned 90° about Y, the rocket included.
  gun.RotateY(90, -1);
  if (rocket) {
    gun.RotateX(90, -1);
    gun.SetMaterial(Globals().GetMaterial("std2"), -1);
  }
  gun.Enable(0);
}

// m selects the folder models\alienship<m>\. The texture key depends only on m: m = 3 loads
// models\alienship3\shot1.bmp as "txtnaboj_3", with black as the colour key.
void LoadEnemyShotTemplate(std::int32_t m, std::int32_t index, const std::string& name) {
  const std::string folder = "models\\alienship" + std::to_string(m) + "\\";
  std::shared_ptr<ITVMesh>& slot = ShotTemplates[index];
  slot = mf->Scene->CreateMesh("naboj_" + name);
  ITVMesh& shot = *slot;
  shot.LoadModel(rt::ProgramPath(folder + name + ".tvm"), 0, -1);
  // The picture is always shot1.bmp of the model's folder, whatever the model's name.
  const std::string textureKey = "txtnaboj_" + std::to_string(m);
  LoadFolderTexture(folder + "shot1.bmp", textureKey, ColourKeyBlack);
  shot.SetTexture(Globals().GetTexture(textureKey), -1);
  shot.SetFlagsA(-1, -1, 1);
  shot.SetPosition(0, 0, 0);
  shot.SetLightingMode(1, -1, -1);
  shot.SetFlagB(1);
  shot.SetScale(1.5f, 1.5f, 1.6f);
  shot.SetColour(Globals().MakeColour(1, 1, 1, kShotAlpha), -1);
  shot.SetAlphaTest(-1, kShotAlphaRef, -1, -1);
  shot.SetFlagC(1, -1);
  // The three turns are applied in the order X, Y, Z.
  shot.RotateX(90, -1);
  shot.RotateY(180, -1);
  shot.RotateZ(90, -1);
  shot.SetMaterial(Globals().GetMaterial("std2"), -1);
  shot.Enable(0);
}

void CreateAmbient() {
  ITVLightEngine& lights = *mf->LightEngine;
  // The directional light is found again by its key "mainlight" to set its flags.
  lights.CreateDirectionalLight(Globals().MakeVector(0.2f, -1, 0.5f), 0.9f, 0.9f, 0.9f, "mainlight", 1.0f);
  lights.SetLightFlags(lights.GetLight("mainlight"), -1, -1, -1);

  // The star emitter is made the same way on every map and stays off; the boss trigger
  // turns its power down again.
  ITVParticleSystem& particles = *mf->Particles;
  // The index is stored so that later code can address this emitter. The colour record is kept in
  // StarEmitter so the same value is given to SetEmitterColour.
  StarEmitter.Index = particles.CreateEmitter(0, 1);
  StarEmitter.Colour = Globals().MakeColourRecord(1, 1, 1, 0.1f);
  // Unlike the module's other textures, the star picture is resolved with CurrentPath.
  Textures().LoadTexture(rt::CurrentPath(kStarTexture.file), kStarTexture.key, -1, -1, kStarTexture.colourKey, -1);
  const int e = StarEmitter.Index;
  particles.SetEmitterRates(e, 80, 30);
  particles.SetEmitterPower(e, 0);
  particles.SetEmitterMode(e, 2);
  particles.SetEmitterVector(e, Globals().MakeEmitterVector(1, 1, 1));
  particles.SetEmitterDirection(e, -1, Globals().MakeVector(-1, 0, 0), Globals().MakeVector(0, 0, 0));
  particles.SetEmitterColour(e, StarEmitter.Colour);
  particles.SetEmitterTexture(e, Globals().GetTexture(kStarTexture.key), 1.0f, -1,
                              Globals().MakeVector(0.01f, 0.01f, 0.01f));
  // The drift of -100 along X moves the particles toward negative X, away from the emitter's
  // position at X = 1800.
  particles.SetEmitterDrift(e, -1, Globals().MakeVector(-100, 0, 0));
  particles.SetEmitterFlag(e, -1);
  // The emitter is left disabled, and its power was set to 0 above.
  particles.EnableEmitter(e, 0);
  particles.SetEmitterPosition(e, Globals().MakeVector(1800, -50, 0));
}
