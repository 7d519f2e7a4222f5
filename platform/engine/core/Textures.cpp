/*
 * Issues process-wide generation numbers from one atomic counter, starting at 1.
 */
#include "Textures.h"

#include <atomic>

namespace tvcore {

std::uint64_t NextGeneration() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

}  // namespace tvcore
