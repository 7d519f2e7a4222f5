// MissionFrame: one frame of a running mission, the screen routine of ScreenState 200.
#include "uMain.h"
#include "uMissionPhases.h"
#include "uScreens.h"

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
