/*
 * Keeps the high-score table, moves its record whole to and from its file, and enters new results
 * in rank order. Each save also writes a one-line filler file built from literals and random
 * numbers.
 */
#include "uScores.h"

#include <string>

#include "Paths.h"
#include "Random.h"
#include "RecordFile.h"

TTopScoreTable TopScoreTable;

void ResetScoresState() { TopScoreTable = TTopScoreTable{}; }

namespace {

// The filler line: literals and random numbers by turns; a piece with a range is a number.
struct FillerPiece {
  std::string_view Literal;
  std::int32_t Range;
};
// Range-0 pieces add their literal and the others add rt::Random(Range). That is eight numbers per
// save: three with range 100 and five with range 10.
constexpr FillerPiece kScoresFiller[] = {
    {"@QX.SKARVELIN.SCORES->#)%E%_", 0},
    {"", 100},
    {"(%%%", 0},
    {"", 100},
    {"K%%K%%%)((V (%V)(V%%!%)(%!)", 0},
    {"", 10},
    {"CKOPOKZK!)%!I)", 0},
    {"", 10},
    {"IC)I)%IC)%CI)", 0},
    {"", 10},
    {"C)", 0},
    {"", 10},
    {"ART#)IV)^$V^V:L", 0},
    {"", 100},
    {"V^:L@$)IV)", 0},
    {"", 10},
    {"$@", 0},
};

}  // namespace

std::string TopScoresPath() { return rt::ProgramPath("Graphics\\i_spec6.dds"); }

void LoadTopScores() { rt::ReadRecordFile(TopScoresPath(), TopScoreTable.Bytes.data(), TTopScoreTable::Size); }

void SaveTopScores() {
  rt::WriteRecordFile(TopScoresPath(), TopScoreTable.Bytes.data(), TTopScoreTable::Size);
  std::string line;
  for (const auto& piece : kScoresFiller) {
    if (piece.Range > 0) {
      line += std::to_string(rt::Random(piece.Range));
    } else {
      line += piece.Literal;
    }
  }
  line += "\r\n";
  rt::WriteTextFile(rt::ProgramPath("scores.dat"), line);
}

bool InsertTopScore(bool checkOnly, std::string_view name, std::int32_t score) {
  int place = 0;
  // The place is the first entry, from the top, with fewer points than score, so a tie ranks below
  // the older entry. E.g. points 500, 400, 300 and score 400 give place 3.
  for (int i = 1; i <= TTopScoreTable::Entries; ++i) {
    if (TopScoreTable.Points(i) < score) {
      place = i;
      break;
    }
  }
  if (place == 0) return false;
  if (checkOnly) return true;
  // Copying runs from the bottom up, so each entry is copied before it is overwritten. Entry 15
  // drops out and entry `place` is left for the new result.
  for (int k = TTopScoreTable::Entries - 1; k >= place; --k) {
    TopScoreTable.SetName(k + 1, TopScoreTable.Names(k).Str());
    TopScoreTable.Points(k + 1) = TopScoreTable.Points(k);
  }
  TopScoreTable.SetName(place, name);
  TopScoreTable.Points(place) = score;
  // Only a real insertion saves; checkOnly and a score that places nowhere leave the file
  // untouched.
  SaveTopScores();
  return true;
}
