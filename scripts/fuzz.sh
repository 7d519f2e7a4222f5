#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a bounded time.
# Every input must end in a clean load or the input/output error; any crash, sanitizer report
# or other exception fails the run. SKV_FUZZ_SECONDS sets the time per target (default 10).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-fuzz"
seconds="${SKV_FUZZ_SECONDS:-10}"
targets=(fuzz_language fuzz_mission fuzz_records)

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed; skipping the fuzz targets" >&2
  exit 0
fi

cmake -S "$top" -B "$build" -G Ninja -DSKV_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer -Wno-unknown-warning-option" >/dev/null
cmake --build "$build" -j4 --target "${targets[@]}"

# Working corpora live in the build folder; the committed seeds are only read.
run="$build/fuzz-run"
mkdir -p "$run"
for t in "${targets[@]}"; do
  mkdir -p "$run/$t"
  seeds="$top/tests/fuzz/corpus/${t#fuzz_}"
  if [ -d "$seeds" ]; then cp -n "$seeds"/* "$run/$t/" 2>/dev/null || true; fi
done
# Record seeds: a selector byte (0 configuration, 1 profiles, 2 high scores) then a record.
printf '\x00\x07english' > "$run/fuzz_records/config" && head -c 40 /dev/zero >> "$run/fuzz_records/config"
{ printf '\x01'; head -c 716 /dev/zero; } > "$run/fuzz_records/profiles"
{ printf '\x02'; head -c 528 /dev/zero; } > "$run/fuzz_records/scores"

for t in "${targets[@]}"; do
  echo "fuzz.sh: $t for ${seconds}s"
  (cd "$run" && "$build/fuzz/$t" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 \
      "$run/$t" 2>"$run/$t.log") || { tail -n 40 "$run/$t.log" >&2; echo "fuzz.sh: $t FAILED" >&2; exit 1; }
  grep -E '^(Done|#[0-9]+ +DONE)' "$run/$t.log" | tail -n 1 || true
done
echo "fuzz.sh: all targets clean"
