#pragma once
// A private program folder for a fuzz run, and the one outcome besides a clean load that an
// input may have: the platform's input/output error.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Paths.h"

namespace fuzz {

// Creates the program folder once (with "lang" and "graphics"), points the paths at it and
// removes it when the run ends.
inline const std::string& ProgramFolder() {
  // Never destroyed, so that the exit handler can still name it.
  static const std::string* folder = [] {
    // Memory-backed where there is such a folder: every save flushes its file to disk.
    char shm[] = "/dev/shm/skvfuzz.XXXXXX";
    char tmp[] = "/tmp/skvfuzz.XXXXXX";
    char* tmpl = mkdtemp(shm) != nullptr ? shm : tmp;
    if (tmpl == tmp && mkdtemp(tmp) == nullptr) abort();
    auto* f = new std::string(std::string(tmpl) + "/");
    mkdir((*f + "lang").c_str(), 0755);
    mkdir((*f + "graphics").c_str(), 0755);
    rt::SetProgramFolder(*f);
    std::atexit([] { std::filesystem::remove_all(ProgramFolder()); });
    return f;
  }();
  return *folder;
}

inline void WriteFile(const std::string& rel, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen((ProgramFolder() + rel).c_str(), "wb");
  if (f == nullptr) abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) abort();
  std::fclose(f);
}

}  // namespace fuzz
