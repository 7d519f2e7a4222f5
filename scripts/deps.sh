#!/usr/bin/env bash
# Every Debian package the project needs to build, test and play, listed once.
# Sourced by ./test and ./play: installs what is missing when run as root,
# otherwise names the packages to install and stops.
SKV_PACKAGES=(
  build-essential cmake ninja-build pkg-config clang
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev
  libgl1-mesa-dri libegl-mesa0 libegl1 xvfb xauth
  libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core
  libstb-dev libjpeg62-turbo-dev libglm-dev
  libavformat-dev libavcodec-dev libswresample-dev libswscale-dev libavutil-dev
  libtinygltf-dev nlohmann-json3-dev
  xdg-utils
)

skv_install_deps() {
  local missing=()
  local p
  for p in "${SKV_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || return 1
    apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
  else
    echo "Missing Debian packages. Install them with:"
    echo "  sudo apt-get install ${missing[*]}"
    return 1
  fi
}

# Configures and builds the whole tree into build/ (programs and data set in build/game/).
skv_build() {
  local top="$1"
  local gen=()
  [ -f "$top/build/CMakeCache.txt" ] || gen=(-G Ninja)
  cmake -S "$top" -B "$top/build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo || return 1
  cmake --build "$top/build" -j "$(nproc)" || return 1
}

# Configures the sanitizer tree build-asan/: the whole project built by clang with
# AddressSanitizer and UndefinedBehaviorSanitizer (any undefined behaviour ends the program),
# with the coverage hooks of libFuzzer so that the fuzz targets (SKV_FUZZ) are built in the
# same tree. The benchmarks are left out. GCC is not used here: its signed-overflow
# instrumentation miscompiles code of the music synthesiser.
skv_configure_sanitized() {
  local top="$1"
  local gen=()
  [ -f "$top/build-asan/CMakeCache.txt" ] || gen=(-G Ninja)
  cmake -S "$top" -B "$top/build-asan" "${gen[@]}" -DSKV_FUZZ=ON -DSKV_BENCHMARKS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    >/dev/null || return 1
}

# The sanitizers' settings for every program of the sanitizer tree (the build runs the test
# programs too, to list their tests). Leaks inside Mesa's EGL and fontconfig are suppressed
# by name (scripts/lsan.supp); everything else is reported.
skv_sanitizer_env() {
  local top="$1"
  export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0"
}

# Mesa's EGL library and its software GL driver stay loaded for the whole of each program of
# the sanitizer tree: unloaded at exit, the memory that their globals still hold would be
# reported as leaks of an unknown module, which no suppression can name.
skv_keep_mesa_loaded() {
  local lib
  for lib in "$(ldconfig -p | sed -n 's/^[[:space:]]*libEGL_mesa\.so\.0 .*x86-64.* => //p' | head -n 1)" \
             "$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)"; do
    if [ -n "$lib" ]; then export LD_PRELOAD="${LD_PRELOAD:+$LD_PRELOAD:}$lib"; fi
  done
}
