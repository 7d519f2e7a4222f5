/*
 * Restores every module's globals to their program-start values by calling each module's own reset
 * in turn. The mission-wide reset runs last with its program-start mode, followed by reseeding the
 * shared random generator.
 */
#include "uRunState.h"

#include "Random.h"
#include "uConfig.h"
#include "uEngineInit.h"
#include "uLogo.h"
#include "uMain.h"
#include "uMenu.h"
#include "uMenuBriefing.h"
#include "uMenuShop.h"
#include "uMenuFrame.h"
#include "uMissionState.h"
#include "uProfile.h"
#include "uProfiles.h"
#include "uScores.h"
#include "uSelectShip.h"
#include "uTopScore.h"

// Resets only globals; no rendering, files or engine objects are touched.
void ResetRunState() {
  ResetMainState();
  ResetConfigState();
  ResetProfilesState();
  ResetScoresState();
  ResetEngineInitState();
  ResetLogoState();
  ResetMenuState();
  ResetMenuFrameState();
  ResetProfileState();
  ResetBriefingState();
  ResetShopState();
  ResetShipSelectState();
  ResetTopScoreState();
  ResetMissionState(TMissionReset::ProgramStart);
  // The generator's state at program start, before any engine set-up seeds it.
  rt::RandSeed(0);
}
