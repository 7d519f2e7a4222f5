/*
 * Keeps the live configuration record and copies its 48 bytes whole between it and config.dat in
 * the program folder.
 */
#include "uConfig.h"

#include "Paths.h"
#include "RecordFile.h"

TGameConfig GameConfig;

void ResetConfigState() { GameConfig = TGameConfig{}; }

namespace {
std::string ConfigPath() { return rt::ProgramPath("config.dat"); }
}  // namespace

void LoadConfig() { rt::ReadRecordFile(ConfigPath(), GameConfig.Bytes.data(), TGameConfig::Size); }

void SaveConfig() { rt::WriteRecordFile(ConfigPath(), GameConfig.Bytes.data(), TGameConfig::Size); }
