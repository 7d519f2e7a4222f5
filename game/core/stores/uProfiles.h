#pragma once
// The pilot profile store: five pilots in one 716-byte record, `PilotProfiles`, stored whole
// in "Graphics\i_spec7.dds" (no picture despite its name). Every save also rewrites the
// one-line filler file "profiles.dat". The record is kept as its stored bytes, so padding and
// stale name characters are written back exactly.
//
// Slots are numbered 1..5 and upgrade items 0..14; an index outside those ranges is a
// programming error and raises std::out_of_range.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "RecordFields.h"
#include "ShortString.h"

struct TPilotProfiles {
  static constexpr std::size_t Size = 716;
  static constexpr int Slots = 5;
  static constexpr int UpgradeItems = 15;
  std::array<std::uint8_t, Size> Bytes{};

  // 0 = slot free, anything else = taken (written as 1).
  std::uint8_t& Used(int p) { return Bytes[ByteAt(0, p)]; }
  std::uint8_t Used(int p) const { return Bytes[ByteAt(0, p)]; }
  // Pilot name, string[40]; characters after the length are not significant.
  rt::ShortString<40> Name(int p) const { return rt::GetShortString<40>(Bytes.data() + NameAt(p)); }
  // Copies the length byte and the used characters only; stale bytes after them stay.
  void SetName(int p, std::string_view name) {
    auto s = Name(p);
    s.Assign(name);
    rt::PutShortString(Bytes.data() + NameAt(p), s);
  }
  rt::Int32Ref Score(int p) { return Int32(212, p); }
  rt::Int32Ref Money(int p) { return Int32(232, p); }
  rt::Int32Ref PlayTime(int p) { return Int32(252, p); }
  // Primary weapon 0..3, one byte per slot.
  std::uint8_t& Weapon(int p) { return Bytes[ByteAt(272, p)]; }
  rt::Int32Ref Upgrades(int p, int j) {
    if (j < 0 || j >= UpgradeItems) throw std::out_of_range("upgrade item");
    return rt::Int32Ref(Bytes.data() + 280 + 60 * (Slot(p) - 1) + 4 * j);
  }
  rt::Int32Ref Spare1(int p) { return Int32(580, p); }
  rt::Int32Ref Spare2(int p) { return Int32(600, p); }
  rt::Int32Ref Spare3(int p) { return Int32(620, p); }
  rt::Int32Ref Spare4(int p) { return Int32(640, p); }
  rt::Int32Ref Ship(int p) { return Int32(660, p); }
  rt::Int32Ref Skin(int p) { return Int32(680, p); }
  std::uint8_t& CampaignDone(int p) { return Bytes[ByteAt(700, p)]; }
  std::uint8_t& MissionStore(int p) { return Bytes[ByteAt(705, p)]; }
  std::uint8_t& Completions(int p) { return Bytes[ByteAt(710, p)]; }

  std::int32_t Score(int p) const { return GetInt(212, p); }
  std::int32_t Money(int p) const { return GetInt(232, p); }
  std::int32_t PlayTime(int p) const { return GetInt(252, p); }
  std::uint8_t Weapon(int p) const { return Bytes[ByteAt(272, p)]; }
  std::int32_t Upgrades(int p, int j) const { return const_cast<TPilotProfiles*>(this)->Upgrades(p, j); }
  std::int32_t Spare1(int p) const { return GetInt(580, p); }
  std::int32_t Spare2(int p) const { return GetInt(600, p); }
  std::int32_t Spare3(int p) const { return GetInt(620, p); }
  std::int32_t Spare4(int p) const { return GetInt(640, p); }
  std::int32_t Ship(int p) const { return GetInt(660, p); }
  std::int32_t Skin(int p) const { return GetInt(680, p); }
  std::uint8_t CampaignDone(int p) const { return Bytes[ByteAt(700, p)]; }
  std::uint8_t MissionStore(int p) const { return Bytes[ByteAt(705, p)]; }
  std::uint8_t Completions(int p) const { return Bytes[ByteAt(710, p)]; }

private:
  static int Slot(int p) {
    if (p < 1 || p > Slots) throw std::out_of_range("pilot slot");
    return p;
  }
  static std::size_t ByteAt(std::size_t offset, int p) { return offset + static_cast<std::size_t>(Slot(p) - 1); }
  static std::size_t NameAt(int p) { return 5 + 41 * static_cast<std::size_t>(Slot(p) - 1); }
  rt::Int32Ref Int32(std::size_t offset, int p) { return rt::Int32Ref(Bytes.data() + offset + 4 * (Slot(p) - 1)); }
  std::int32_t GetInt(std::size_t offset, int p) const {
    return rt::GetInt32(Bytes.data() + offset + 4 * (Slot(p) - 1));
  }
};

// The live profiles: zero until LoadProfiles.
extern TPilotProfiles PilotProfiles;
// The current pilot, 1..5.
extern std::int32_t PilotSlot;
// The current pilot's mission, counted from 0.
extern std::int32_t MissionIndex;
// The three globals as at program start: zero profiles, pilot 1, mission 0.
void ResetProfilesState();

// Replaces PilotProfiles with the first 716 bytes of "Graphics\i_spec7.dds" (opened for
// reading and writing), turns every ship type 0 into 3 and sets MissionIndex from the
// MissionStore of slot PilotSlot. Raises rt::EInOutError; a short file has already copied its
// bytes and changes nothing else.
void LoadProfiles();
// Writes PilotProfiles unchanged as the whole new content of "Graphics\i_spec7.dds", then
// rewrites the filler line of "profiles.dat" (one random number from the shared generator).
// A failed save leaves the old file whole.
void SaveProfiles();
