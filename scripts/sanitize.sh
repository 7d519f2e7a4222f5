#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer (clang, in
# build-asan/) and runs every test under them. Any sanitizer report fails its test.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
source "$top/scripts/deps.sh"

if ! command -v clang++ >/dev/null; then
  echo "sanitize.sh: clang++ is not installed" >&2
  exit 1
fi
skv_sanitizer_env "$top"
skv_configure_sanitized "$top"
cmake --build "$top/build-asan" -j "$(nproc)"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# Mesa's EGL library and its software GL driver stay loaded for the whole of each test:
# unloaded at exit, the memory that their globals still hold would be reported as leaks of an
# unknown module, which no suppression can name.
for lib in "$(ldconfig -p | sed -n 's/^[[:space:]]*libEGL_mesa\.so\.0 .*x86-64.* => //p' | head -n 1)" \
           "$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)"; do
  if [ -n "$lib" ]; then export LD_PRELOAD="${LD_PRELOAD:+$LD_PRELOAD:}$lib"; fi
done
ctest --test-dir "$top/build-asan" --output-on-failure -j "$(nproc)"
