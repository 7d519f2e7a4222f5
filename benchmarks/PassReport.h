#pragma once
// The render passes of the frames drawn while pass timing was on (tvtest::SetPassTimings),
// printed per frame: each pass and, where it drew more than one kind of thing, each kind, with
// milliseconds, share, draw calls, triangles, samples that passed the depth test and pixels
// shaded (the last two in frame pixels: the pixels shaded over the frame's are the overdraw).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "TestSeams.h"

namespace bench {

inline void PrintPassTimes(int timedFrames, double framePixels = 1024.0 * 768.0) {
  const auto passes = tvtest::PassTimes();
  double total = 0;
  std::uint64_t draws = 0, triangles = 0, shaded = 0;
  for (const auto& p : passes) {
    total += p.ms;
    draws += p.draws;
    triangles += p.triangles;
    shaded += p.shaded;
  }
  const double n = timedFrames;
  std::printf("  render passes, per frame over %d frames (%.2f ms in all; %.0f draw calls, %.0f triangles, "
              "%.2f pixels shaded per frame pixel):\n",
              timedFrames, total / n, double(draws) / n, double(triangles) / n, double(shaded) / n / framePixels);
  std::printf("    %-22s %7s %6s %6s %8s %8s %8s\n", "", "ms", "share", "draws", "tris", "passed", "shaded");
  auto line = [&](const char* indent, const std::string& name, double ms, std::uint64_t d, std::uint64_t t,
                  std::uint64_t passed, std::uint64_t sh) {
    std::printf("    %s%-*s %7.2f %5.1f%% %6.0f %8.0f %7.2fx %7.2fx\n", indent,
                22 - static_cast<int>(std::strlen(indent)), name.c_str(), ms / n, total > 0 ? 100.0 * ms / total : 0.0,
                double(d) / n, double(t) / n, double(passed) / n / framePixels, double(sh) / n / framePixels);
  };
  for (const auto& p : passes) {
    line("", p.name, p.ms, p.draws, p.triangles, p.samples, p.shaded);
    if (p.kinds.size() > 1)
      for (const auto& k : p.kinds) line("  ", k.kind, k.ms, k.draws, k.triangles, k.samples, k.shaded);
  }
}

}  // namespace bench
