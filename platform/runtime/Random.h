#pragma once
// The shared random generator and the rounding rules.
#include <cstdint>

namespace rt {

// Uniform integer in 0..n-1; 0 for n <= 0. A chance of k in n is Random(n) < k.
std::int32_t Random(std::int32_t n);
// Uniform real in [0, 1).
double RandomReal();
// Seeds from a clock (the game re-seeds at every engine set-up).
void Randomize();
// Fixed seed, for tests and deterministic runs.
void RandSeed(std::uint32_t seed);
// Tests: while a fixed seed is set (seed >= 0), Randomize seeds with it instead of the clock,
// so a run that re-seeds at every engine set-up stays repeatable. A negative value restores
// the clock. The environment variable SKV_RANDOM_SEED sets it at start-up too.
void SetRandomizeSeed(std::int64_t seed);

// Nearest integer, halves to the even one.
std::int64_t RoundHalfEven(double x);
// Integer part, toward zero.
std::int64_t Trunc(double x);

}  // namespace rt
