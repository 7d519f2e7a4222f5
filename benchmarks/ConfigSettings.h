#pragma once
// The graphics settings a benchmark measures with: --antialias N (0..4: off, 2x .. 16x),
// --filter N (the texture filter level, 0..4) and --shadows N (0, 1), laid over the
// configuration the game reads (-1: as the configuration has it).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "uConfig.h"

namespace bench {

struct ConfigSettings {
  int antialias = -1, filter = -1, shadows = -1;

  // Takes one of the three options with its value; false for any other option.
  bool Take(const std::string& option, const char* value) {
    int* field = option == "--antialias" ? &antialias
                 : option == "--filter"  ? &filter
                 : option == "--shadows" ? &shadows
                                         : nullptr;
    if (!field) return false;
    *field = std::atoi(value);
    return true;
  }

  void ApplyTo(TGameConfig& c) const {
    if (antialias >= 0) c.AntialiasLevel() = static_cast<std::uint8_t>(antialias);
    if (filter >= 0) c.FilterLevel() = static_cast<std::uint8_t>(filter);
    if (shadows >= 0) c.ShadowsOn() = static_cast<std::uint8_t>(shadows);
  }
};

}  // namespace bench
