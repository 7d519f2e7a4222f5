#pragma once
// CPU time for the benchmarks, in seconds: of the whole process (every thread, the driver's
// shading threads included) and of the calling thread. With llvmpipe the thread that issues
// the GL calls also runs the vertex stage and sorts triangles into screen tiles, while the
// driver's own threads shade.
#include <ctime>

namespace bench {

inline double CpuSeconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}
inline double ProcessCpuSeconds() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }
inline double ThreadCpuSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

}  // namespace bench
