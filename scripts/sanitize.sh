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
skv_keep_mesa_loaded
ctest --test-dir "$top/build-asan" --output-on-failure -j "$(nproc)"
