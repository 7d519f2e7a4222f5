#pragma once
// The high-score store: the 15 best results in one 528-byte record, `TopScoreTable`, stored
// whole in "Graphics\i_spec6.dds" (no picture despite its name). Every save also rewrites the
// one-line filler file "scores.dat". The score submitter reads the same file through this
// module, so it depends on the runtime helpers only.
//
// Entries are numbered 1..15, entry 1 the best; an index outside that range is a programming
// error and raises std::out_of_range.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "RecordFields.h"
#include "ShortString.h"

struct TTopScoreTable {
  static constexpr std::size_t Size = 528;
  static constexpr int Entries = 15;
  std::array<std::uint8_t, Size> Bytes{};

  // Name of entry i, string[30]; characters after the length are stale and not significant.
  rt::ShortString<30> Names(int i) const { return rt::GetShortString<30>(Bytes.data() + NameAt(i)); }
  // Copies the length byte and the used characters only (at most 30).
  void SetName(int i, std::string_view name) {
    auto s = Names(i);
    s.Assign(name);
    rt::PutShortString(Bytes.data() + NameAt(i), s);
  }
  rt::Int32Ref Points(int i) { return rt::Int32Ref(Bytes.data() + PointsAt(i)); }
  std::int32_t Points(int i) const { return rt::GetInt32(Bytes.data() + PointsAt(i)); }

private:
  static int Entry(int i) {
    if (i < 1 || i > Entries) throw std::out_of_range("score entry");
    return i;
  }
  static std::size_t NameAt(int i) { return 31 * static_cast<std::size_t>(Entry(i) - 1); }
  static std::size_t PointsAt(int i) { return 468 + 4 * static_cast<std::size_t>(Entry(i) - 1); }
};

// The live table: zero until LoadTopScores.
extern TTopScoreTable TopScoreTable;
// TopScoreTable as at program start (all zero).
void ResetScoresState();

// The table file's path: the program folder + "Graphics\i_spec6.dds".
std::string TopScoresPath();
// Replaces TopScoreTable with the first 528 bytes of the table file (opened for reading and
// writing). Raises rt::EInOutError; a short file has already copied its bytes.
void LoadTopScores();
// Writes TopScoreTable unchanged as the whole new content of the table file, then rewrites
// the filler line of "scores.dat" (eight random numbers from the shared generator).
// A failed save leaves the old file whole.
void SaveTopScores();
// True when `score` beats an entry (strictly more points, entries compared from the top).
// Unless `checkOnly`, enters it there under the name cut to 30 characters, moving the
// entries below down by one (the last one drops out), and saves the table.
bool InsertTopScore(bool checkOnly, std::string_view name, std::int32_t score);
