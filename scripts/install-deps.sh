#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing. Safe to run twice.
set -euo pipefail

PACKAGES=(
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libbox2d-dev nlohmann-json3-dev
  libtomlplusplus-dev libfmt-dev libpcg-cpp-dev libtweeny-dev libfontconfig1-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-noto-cjk fonts-noto-core
  libgl1-mesa-dri libegl-mesa0 xvfb xauth
  cmake ninja-build g++ pkg-config clang-format clang-tidy ccache
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
