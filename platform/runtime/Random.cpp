#include "Random.h"

#include <chrono>
#include <cstdlib>
#include <cmath>

namespace rt {

namespace {
// The classic 32-bit linear congruential generator: repeatable runs from a fixed seed.
std::uint32_t g_seed = 0;

std::uint32_t NextSeed() {
  g_seed = g_seed * 134775813u + 1u;
  return g_seed;
}
}  // namespace

std::int32_t Random(std::int32_t n) {
  std::uint32_t s = NextSeed();
  if (n <= 0) return 0;
  return static_cast<std::int32_t>((static_cast<std::uint64_t>(s) * static_cast<std::uint32_t>(n)) >> 32);
}

double RandomReal() { return static_cast<double>(NextSeed()) / 4294967296.0; }

namespace {
std::int64_t FixedRandomizeSeed() {
  static std::int64_t seed = [] {
    const char* env = std::getenv("SKV_RANDOM_SEED");
    return env && *env ? static_cast<std::int64_t>(std::strtoul(env, nullptr, 10)) : std::int64_t(-1);
  }();
  return seed;
}
std::int64_t g_fixedRandomize = -2;  // -2: not set by a call, use the environment
}  // namespace

void SetRandomizeSeed(std::int64_t seed) { g_fixedRandomize = seed < 0 ? -1 : seed; }

void Randomize() {
  std::int64_t fixed = g_fixedRandomize == -2 ? FixedRandomizeSeed() : g_fixedRandomize;
  if (fixed >= 0) {
    g_seed = static_cast<std::uint32_t>(fixed);
    return;
  }
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  g_seed = static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

void RandSeed(std::uint32_t seed) { g_seed = seed; }

// llrint rounds in the current rounding mode, which is to nearest with ties to even.
std::int64_t RoundHalfEven(double x) { return std::llrint(x); }

std::int64_t Trunc(double x) { return std::llrint(std::trunc(x)); }

}  // namespace rt
