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
  libstb-dev libglm-dev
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
