// MissionFrame: one frame of a running mission, the screen routine of ScreenState 200, and its
// own phases: the start of the frame (0), the unowned secondary weapons (1), the glow pass (2),
// the main pass (3) and the present (6).
#include "ITVActor.h"
#include "ITVLandscape.h"
#include "ITVMesh.h"
#include "Random.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uMain.h"
#include "uMissionPhases.h"
#include "uMissionState.h"
#include "uProfiles.h"
#include "uScreens.h"

namespace {

// Secondary weapons 2..9 are owned through upgrade items 6..13 (item = weapon + 4); their
// cooldowns are entries 1..8 (entry = weapon - 1). Entry 0 belongs to no weapon and follows
// upgrade item 5.
constexpr int kFirstSecondary = 2;
constexpr int kLastSecondary = 9;
constexpr int kSecondaryItemOffset = 4;
constexpr int kEntryZeroItem = 5;
// The cooldown that the HUD shows as unavailable and that no weapon fires at.
constexpr double kUnavailable = 100;

// The beam, when shown, flickers: drawn into the glow in 8 of 10 frames, solid in 5 of 10.
constexpr int kBeamGlowChance = 8;
constexpr int kBeamSolidChance = 5;
// Slots of the tables that the passes draw.
constexpr int kLastDrawnShot = 99;
// Scenery at this distance from the ship in the ground plane or farther is switched off.
constexpr float kSceneryRange = 2000;

// An item whose piece has ended, or that holds none, reads a Duration not above its Position.
bool PieceEnded(audio::TSongListItem& item) { return item.Duration() <= item.Position(); }

bool PilotLacks(int item) { return PilotProfiles.Upgrades(PilotSlot, item) == 0; }

}  // namespace

void StartOfMissionFrame() {
  mf->Timer.SetEnabled(true);
  mf->MissionTime.SetEnabled(true);
  if (!MusicOn) return;
  audio::TSongListItem& missionMusic = mf->Music.Items(MusicItem::MissionMusic);
  if (!BossMode) {
    if (PieceEnded(missionMusic)) {
      missionMusic.Stop();
      missionMusic.Play();
    }
    return;
  }
  // In the boss fight the mission music is stopped only together with a restart of the
  // boss music.
  audio::TSongListItem& bossMusic = mf->Music.Items(MusicItem::BattleTheme);
  if (PieceEnded(bossMusic)) {
    bossMusic.Stop();
    bossMusic.Play();
    missionMusic.Stop();
  }
}

void HoldUnownedSecondaries() {
  for (int k = kFirstSecondary; k <= kLastSecondary; ++k)
    if (PilotLacks(k + kSecondaryItemOffset)) WeaponCooldowns[k - 1] = kUnavailable;
  if (PilotLacks(kEntryZeroItem)) WeaponCooldowns[0] = kUnavailable;
}

void GlowPass() {
  mf->GlowSurface->BeginSurface(0);
  // Shield and beam are hidden meshes unless their weapon shows them; a hidden mesh draws
  // nothing.
  PlayerState.ShieldMesh->Render();
  if (rt::Random(10) < kBeamGlowChance) PlayerState.BeamMesh->Render();
  for (int i = 1; i <= kLastDrawnShot; ++i)
    if (Shots[i].Active == 1) Shots[i].Mesh->Render();
  for (int i = 1; i <= kBulletSlots; ++i)
    if (PlayerState.Bullets[i].Active != 0) PlayerState.Bullets[i].Mesh->Render();
  mf->Particles->RenderParticles();
  // An invulnerable ship is seen only through its glow.
  if (Invulnerable) PlayerState.ShipMesh->Render();
  mf->GlowSurface->EndSurface();
  mf->GlowEffect->UpdateGlow();
}

void MainPass() {
  mf->Engine->ClearFrame(0);
  mf->Atmosphere->RenderSky();
  if (!MapData.SpaceMap) Landscape->Render();
  if (!Invulnerable) PlayerState.ShipMesh->Render();
  PlayerState.ShieldMesh->Render();
  if (rt::Random(10) < kBeamSolidChance) PlayerState.BeamMesh->Render();
  for (int i = 1; i <= kLastDrawnShot; ++i)
    if (Shots[i].Active == 1) Shots[i].Mesh->Render();

  // The frame's only economy: scenery far from the ship in the ground plane is switched off.
  for (int i = 1; i <= kMapObjects; ++i) {
    if (!MapData.Objects[i].Used) continue;
    ITVMesh& object = *SceneryMeshes[i];
    const TVVector ship = PlayerState.ShipMesh->GetPosition();
    const TVVector at = object.GetPosition();
    const float d = mf->MathLib->Distance2D(ship.x, ship.z, at.x, at.z);
    object.Enable(d < kSceneryRange ? -1 : 0);
    object.Render();
  }

  if (BossMode) BossActor->Render(-1);
  for (int i = 1; i <= kEnemySlots; ++i) {
    TEnemyRecord& e = Enemies[i];
    if (e.Active == 0) continue;
    e.Body->Render();
    if (e.PowerupDropped != 0) e.Powerup->Render(-1);
  }
  for (int i = 1; i <= kBulletSlots; ++i)
    if (PlayerState.Bullets[i].Active != 0) PlayerState.Bullets[i].Mesh->Render();
  mf->Particles->RenderParticles();
  if (GameConfig.ShadowsOn() == 1) mf->Scene->RenderExtraPass();
  mf->GlowEffect->DrawGlow();
  // The HUD's pictures follow in this 2D batch.
  mf->Screen2D->Begin2D();
}

void MissionFrame() {
  StartOfMissionFrame();  // 0
  HoldUnownedSecondaries();  // 1
  GlowPass();   // 2
  MainPass();   // 3
  HudPictures();  // 4
  HudTexts();     // 5
  mf->Engine->PresentFrame();  // 6: the result is of no interest
  ReadMoveInput();        // 7
  WheelZoom();            // 8
  ExhaustRates();         // 9
  FlyShip();              // 10
  KeepShipInFlightBox();  // 11
  PlaceAttachments();     // 12
  CoolingAndTrigger();    // 13
  SceneryAndTurrets();    // 14
  GroundScroll();         // 15
  BeamDamage();           // 16
  EnemyShotsPhase();      // 17
  PlayerBulletsPhase();   // 18
  EnemiesPhase();         // 19
  ExplosionLightAndParticles();  // 20
  PlaceMissionCamera();   // 21
  FireSecondary();        // 22
  EndTimedEffects();      // 23
  CooldownsAndWaves();    // 24
  ClockAndBossTrigger();  // 25
  SelectSecondaryKeys();  // 26
  MissionKeysAndEndTest();
}
