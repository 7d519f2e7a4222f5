#include "uMenu.h"

#include "Paths.h"
#include "TextFile.h"
#include "uConfig.h"
#include "uEngineInit.h"

TMissionRecord MissionRecord;

void ReadMissionText(std::int32_t n) {
  std::string name = GameConfig.Language().Str() + "_m" + std::to_string(n) + ".dat";
  rt::CheckPathComponent(name);
  rt::TextReader file(rt::ProgramPath("Lang\\" + name));
  file.SkipLine();
  MissionRecord.Title.Assign(file.ReadLine(rt::ShortString<40>::Capacity));
  for (std::size_t k = 1; k <= 8; ++k) {
    file.SkipLine();
    MissionRecord.Lines[k].Assign(file.ReadLine(rt::ShortString<150>::Capacity));
  }
  file.SkipLine();
  MissionRecord.WaveMinutes = file.ReadInt();
  file.SkipLine();
  MissionRecord.RequiredPercent = file.ReadInt();
  file.SkipLine();
  // The map folder names a folder under "models\": one path component, or empty when the file
  // ends early (the mission then finds no map).
  std::string mapFolder = file.ReadLine();
  if (!mapFolder.empty()) rt::CheckPathComponent(mapFolder);
  MissionRecord.MapFolder = std::move(mapFolder);
}

void LoadMissionRecord(std::int32_t n) {
  if (LoadMissionPicture) LoadMissionPicture();
  ReadMissionText(n);
}
