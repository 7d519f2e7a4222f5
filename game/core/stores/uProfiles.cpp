/*
 * Keeps the pilot profiles, the current pilot and the current mission, and moves the profile
 * record whole to and from its file. Loading also turns ship type 0 into the default type and
 * takes the current pilot's stored mission.
 */
#include "uProfiles.h"

#include <string>

#include "Paths.h"
#include "Random.h"
#include "RecordFile.h"

TPilotProfiles PilotProfiles;
std::int32_t PilotSlot = 1;
std::int32_t MissionIndex = 0;

void ResetProfilesState() {
  PilotProfiles = TPilotProfiles{};
  PilotSlot = 1;
  MissionIndex = 0;
}

namespace {
constexpr std::string_view kFillerHead =
    "@QX.SKARVELIN.PROFILES->@##@RR#@P%%!!^!^^%_V_C%_OXC_%_VO_HCH^L$_!_OT_!V OXLLGERTCKH";
constexpr std::string_view kFillerTail = "^KH^K@VCKSP3%#^^^#^@";
constexpr std::int32_t kDefaultShip = 3;
}  // namespace

void LoadProfiles() {
  rt::ReadRecordFile(rt::ProgramPath("Graphics\\i_spec7.dds"), PilotProfiles.Bytes.data(), TPilotProfiles::Size);
  for (int p = 1; p <= TPilotProfiles::Slots; ++p) {
    // Only the copy in memory changes here; the file keeps 0 until the next SaveProfiles writes
    // the record back.
    if (PilotProfiles.Ship(p) == 0) PilotProfiles.Ship(p) = kDefaultShip;
  }
  // MissionIndex follows the slot current at load time; changing PilotSlot later does not update
  // it.
  MissionIndex = PilotProfiles.MissionStore(PilotSlot);
}

void SaveProfiles() {
  rt::WriteRecordFile(rt::ProgramPath("Graphics\\i_spec7.dds"), PilotProfiles.Bytes.data(), TPilotProfiles::Size);
  std::string line;
  line += kFillerHead;
  line += std::to_string(rt::Random(100));
  line += kFillerTail;
  line += "\r\n";
  rt::WriteTextFile(rt::ProgramPath("profiles.dat"), line);
}
