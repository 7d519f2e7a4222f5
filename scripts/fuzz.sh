#!/usr/bin/env bash
# Builds the libFuzzer targets in the sanitizer tree build-asan/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer; see scripts/deps.sh) and runs each for a bounded time within a
# memory limit of 512 MB. Every input must end in a clean load or the loader's error; any
# crash, sanitizer report, other exception or excess memory fails the run.
# SKV_FUZZ_SECONDS sets the time per target (default 10).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
source "$top/scripts/deps.sh"
build="$top/build-asan"
seconds="${SKV_FUZZ_SECONDS:-10}"
# A fixed random seed keeps a run repeatable; SKV_FUZZ_SEED=0 lets libFuzzer pick one.
fuzz_seed="${SKV_FUZZ_SEED:-1}"
# target:max_len
targets=(fuzz_language:4096 fuzz_mission:4096 fuzz_records:4096 fuzz_mapfiles:98304
         fuzz_picture:8192 fuzz_model:16384 fuzz_audio:16384 fuzz_video:32768)

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed" >&2
  exit 1
fi
skv_sanitizer_env "$top"
skv_configure_sanitized "$top"
cmake --build "$build" -j "$(nproc)" --target "${targets[@]%%:*}"

# Working corpora live in the build folder; the committed seeds are only read. Seeds of the
# binary formats come from the data set that the main build generated (build/game), the
# smallest files of each kind.
run="$build/fuzz-run"
data="$top/build/game"
mkdir -p "$run"
for t in "${targets[@]%%:*}"; do
  mkdir -p "$run/$t"
  seeds="$top/tests/fuzz/corpus/${t#fuzz_}"
  if [ -d "$seeds" ]; then cp -n "$seeds"/* "$run/$t/" 2>/dev/null || true; fi
done
# Copies the `count` smallest files under the data set whose names match `pattern` into the
# corpus of `target`, each after the selector bytes `prefix` (printf format).
seed() {
  local target="$1" prefix="$2" count="$3" pattern="$4" f n=0
  [ -d "$data" ] || return 0
  while IFS= read -r f; do
    n=$((n + 1))
    { printf "$prefix"; cat "$f"; } > "$run/$target/seed-$(basename "$f")-$n"
  done < <(find "$data" -type f -iname "$pattern" -printf '%s %p\n' | sort -n | head -n "$count" | cut -d' ' -f2-)
}
# Record seeds: a selector byte (0 configuration, 1 profiles, 2 high scores) then a record.
printf '\x00\x07english' > "$run/fuzz_records/config" && head -c 40 /dev/zero >> "$run/fuzz_records/config"
{ printf '\x01'; head -c 716 /dev/zero; } > "$run/fuzz_records/profiles"
{ printf '\x02'; head -c 528 /dev/zero; } > "$run/fuzz_records/scores"
# Map file seeds: a selector byte (0 map.dat, 1 lista.dat, 2 ships.dat, 3 an enemy type) then the file.
seed fuzz_mapfiles '\x00' 1 map.dat
seed fuzz_mapfiles '\x01' 1 lista.dat
seed fuzz_mapfiles '\x02' 1 ships.dat
if [ -d "$data/data" ]; then
  f="$(find "$data/data" -maxdepth 1 -type f -iname '*.dat' | sort | head -n 1)"
  [ -n "$f" ] && { printf '\x03'; cat "$f"; } > "$run/fuzz_mapfiles/seed-enemy-type"
fi
for kind in '*.dds' '*.bmp' '*.jpg'; do seed fuzz_picture '' 2 "$kind"; done
for kind in '*.tvm' '*.tva'; do seed fuzz_model '' 2 "$kind"; done
for kind in '*.wav' '*.wma' '*.mp2' '*.mp3' '*.ogg'; do seed fuzz_audio '' 1 "$kind"; done
for kind in '*.mpg' '*.avi'; do seed fuzz_video '' 1 "$kind"; done

for entry in "${targets[@]}"; do
  t="${entry%%:*}"
  echo "fuzz.sh: $t for ${seconds}s"
  (cd "$run" && "$build/fuzz/$t" -max_total_time="$seconds" -seed="$fuzz_seed" -max_len="${entry##*:}" -rss_limit_mb=512 \
      -print_final_stats=0 "$run/$t" 2>"$run/$t.log") || { tail -n 40 "$run/$t.log" >&2; echo "fuzz.sh: $t FAILED" >&2; exit 1; }
  grep -E '^(Done|#[0-9]+ +DONE)' "$run/$t.log" | tail -n 1 || true
done
echo "fuzz.sh: all targets clean"
