// The enemy type templates of a map and the level boss.
#include "uEnemyTypes.h"

#include "ITVActor.h"
#include "ITVMesh.h"
#include "Paths.h"
#include "TextFile.h"
#include "uEmitterSetUp.h"
#include "uMain.h"
#include "uMissionAssets.h"
#include "uModelSetUp.h"
#include "uProfiles.h"

namespace {

// A hidden enemy template waits below the play field.
constexpr float kTemplateY = -10;
// The boss's models: scale and turn, and where the model and its weapon box wait, hidden,
// until the boss fight.
constexpr float kBossScale = 0.2f;
// Both boss models take this turn: the body template around Y, the actor through RotateB.
constexpr float kBossTurn = 90;
// The actor and the weapon box wait at (-1000, -1000, -1000); the body template stays at the
// origin, only disabled.
constexpr float kBossParked = -1000;
// The edge length of the cube that CreateBox makes for the boss weapon slot.
constexpr float kBossWeaponBox = 25;

// The boss's particle emitter: fire particles blown forward, off until the boss fight.
constexpr TEmitterSetUp kBossEmitter{.Particles = 10,
                                    .Colour = {0.6f, 0.3f, 0.2f, 1},
                                    .Rate = 20,
                                    .Life = 2.0f / 15,
                                    .Power = 14,
                                    .Extent = {0, 0, 20},
                                    .Direction = {1, 0, 0},
                                    .Spread = {0.1f, 0.1f, 0.1f},
                                    .Texture = "fireparticle",
                                    .Size = 2,
                                    .Additive = -1,
                                    .EndSize = 50,
                                    .Drift = {1, 0, 0},
                                    .SetFlag = true,
                                    .Enabled = 0};

// Sends a line to the engine's log through mf, so mf->Engine must exist before any caller logs.
void WriteLog(const char* line) { mf->Engine->WriteLog(line); }

}  // namespace

void LoadEnemyType(std::int32_t i, const std::string& name) {
  // The name is checked first because it goes into both the data path and the model path below.
  rt::CheckPathComponent(name);
  double scale = 0;
  std::int32_t turn = 0;
  {
    // The reader lives only in this block, so it closes as soon as the scale and the turn are
    // read.
    rt::TextReader type(rt::ProgramPath("data\\" + name + ".dat"));
    for (int line = 1; line <= 3; ++line) type.SkipLine();
    scale = type.ReadReal();
    type.SkipLine();
    turn = type.ReadInt();
  }

  // Any mesh already held in slot i is replaced by the new template.
  EnemyTemplates[i] = mf->Scene->CreateMesh(name);
  ITVMesh& mesh = *EnemyTemplates[i];
  mesh.LoadModel(rt::ProgramPath("models\\" + name + "\\" + name + ".tvm"), -1, -1);
  SetMissionLighting(mesh);
  // One shadow flag, taken from the config, serves both shadow arguments.
  const TVFlag shadows = ShadowFlagOfConfig();
  mesh.SetShadowFlags(shadows, shadows);
  mesh.SetMaterial(mf->Globals->GetMaterial("std2"), -1);
  mesh.Refresh();
  mesh.SetFlagsA(-1, -1, 1);
  mesh.SetPosition(0, kTemplateY, 0);
  // The scale is read as a double and narrowed to float, then used on all three axes.
  const auto s = static_cast<float>(scale);
  mesh.SetScale(s, s, s);
  mesh.RotateY(static_cast<float>(turn), -1);
  // The template stays disabled at y = kTemplateY; enemies show copies of it, not the template
  // itself.
  mesh.Enable(0);
}

void CreateBoss() {
  // The model number is one more than MissionIndex: MissionIndex 0 loads models\bosses\boss1.tvM
  // and boss1.tva.
  const std::string boss = "models\\bosses\\boss" + std::to_string(MissionIndex + 1);
  const int material = mf->Globals->GetMaterial("std2");
  const TVFlag shadows = ShadowFlagOfConfig();

  WriteLog("SKARVELIN: Creating level BIG BOSS....");
  // The body goes into the reserved boss template slot, where the enemy types do not reach it.
  EnemyTemplates[kBossTemplate] = mf->Scene->CreateMesh("Boss");
  ITVMesh& body = *EnemyTemplates[kBossTemplate];
  body.LoadModel(rt::ProgramPath(boss + ".tvM"), -1, -1);
  SetMissionLighting(body);
  body.SetShadowFlags(shadows, shadows);
  body.SetMaterial(material, -1);
  body.SetFlagsA(-1, -1, 1);
  body.SetPosition(0, 0, 0);
  body.SetScale(kBossScale, kBossScale, kBossScale);
  body.RotateY(kBossTurn, -1);
  body.Enable(0);

  BossActor = mf->Scene->CreateActor("Boss");
  ITVActor& actor = *BossActor;
  actor.LoadActor(rt::ProgramPath(boss + ".tva"), -1, -1);
  SetMissionLighting(actor, 1, 0);
  actor.SetShadowFlags(shadows, shadows, shadows);
  actor.SetMaterial(material, -1);
  actor.SetFlagsA(-1, -1, 1);
  actor.SetPosition(kBossParked, kBossParked, kBossParked);
  actor.SetScale(kBossScale, kBossScale, kBossScale);
  actor.RotateB(kBossTurn, -1);
  actor.SetFlagD(-1);
  actor.SetAnimationSpeed(1.0f);
  actor.Enable(0);

  WriteLog("SKARVELIN: Creating level BIG BOSS weapon slot....");
  BossWeaponMesh = mf->Scene->CreateMesh("BossWeapon");
  BossWeaponMesh->CreateBox(kBossWeaponBox, kBossWeaponBox, kBossWeaponBox, 0);
  BossWeaponMesh->SetPosition(kBossParked, kBossParked, kBossParked);

  WriteLog("SKARVELIN: Creating level BIG BOSS visual effects...");
  // The emitter is built with Enabled 0, so it stays dark until something turns it on.
  BossEmitter = MakeMissionEmitter(kBossEmitter);
}
