#!/usr/bin/env bash
# Builds the whole-game test (with the data set and the submitter it runs) in the sanitizer
# tree build-asan/ (clang, AddressSanitizer and UndefinedBehaviorSanitizer; see scripts/deps.sh)
# and runs it there: the whole campaign played by its scripted pilot. Any sanitizer report
# fails the run.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
source "$top/scripts/deps.sh"
build="$top/build-asan"

if ! command -v clang++ >/dev/null; then
  echo "whole-game.sh: clang++ is not installed" >&2
  exit 1
fi
skv_sanitizer_env "$top"
skv_configure_sanitized "$top"
cmake --build "$build" -j "$(nproc)" --target whole_game_tests
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
skv_keep_mesa_loaded
"$build/tests/whole_game_tests"
echo "whole-game.sh: the whole game is clean under the sanitizers"
