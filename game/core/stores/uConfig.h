#pragma once
// The configuration store: one 48-byte record, `GameConfig`, stored whole in "config.dat" in
// the program folder. The record is kept as its stored bytes (padding and the unused language
// characters included) so that a load followed by a save writes the same bytes back.
#include <array>
#include <cstdint>
#include <string_view>

#include "RecordFields.h"
#include "ShortString.h"

struct TGameConfig {
  static constexpr std::size_t Size = 48;
  std::array<std::uint8_t, Size> Bytes{};

  // Language name, string[15] at offset 0 ("polish" or "english").
  rt::ShortString<15> Language() const { return rt::GetShortString<15>(Bytes.data()); }
  // Copies the name's length byte and characters over the start of the field; the characters
  // after the new length keep what they held.
  void SetLanguage(std::string_view name) {
    auto s = Language();
    s.Assign(name);
    rt::PutShortString(Bytes.data(), s);
  }
  // Option bytes; each is used as read, even outside its range.
  std::uint8_t& DisplayFlag() { return Bytes[16]; }
  std::uint8_t& AntialiasLevel() { return Bytes[17]; }
  std::uint8_t& FilterLevel() { return Bytes[18]; }
  std::uint8_t& ShadowsOn() { return Bytes[19]; }
  std::uint8_t& LightingOption() { return Bytes[20]; }
  std::uint8_t& DetailLevel() { return Bytes[21]; }
  std::uint8_t DisplayFlag() const { return Bytes[16]; }
  std::uint8_t AntialiasLevel() const { return Bytes[17]; }
  std::uint8_t FilterLevel() const { return Bytes[18]; }
  std::uint8_t ShadowsOn() const { return Bytes[19]; }
  std::uint8_t LightingOption() const { return Bytes[20]; }
  std::uint8_t DetailLevel() const { return Bytes[21]; }
  // Display fields, set by the outside configuration program; the game only reads them.
  std::int32_t Width() const { return rt::GetInt32(Bytes.data() + 24); }
  std::int32_t Height() const { return rt::GetInt32(Bytes.data() + 28); }
  std::uint8_t ColourDepth() const { return Bytes[32]; }
  double DisplayValue() const { return rt::GetFloat64(Bytes.data() + 40); }
  void SetWidth(std::int32_t v) { rt::PutInt32(Bytes.data() + 24, v); }
  void SetHeight(std::int32_t v) { rt::PutInt32(Bytes.data() + 28, v); }
  void SetColourDepth(std::uint8_t v) { Bytes[32] = v; }
  void SetDisplayValue(double v) { rt::PutFloat64(Bytes.data() + 40, v); }
};

// The live configuration: zero until LoadConfig, read directly by every other module.
extern TGameConfig GameConfig;
// GameConfig as at program start (all zero).
void ResetConfigState();

// Replaces the whole of GameConfig with the first 48 bytes of "config.dat" (opened for
// reading and writing). Raises rt::EInOutError; a short file has already copied its bytes.
void LoadConfig();
// Writes GameConfig unchanged as the whole new content of "config.dat". A failed save leaves
// the old file whole.
void SaveConfig();
