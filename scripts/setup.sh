#!/usr/bin/env bash
# Installs missing Debian packages, then configures and builds.
# Usage: scripts/setup.sh [build-dir] [extra cmake args...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$here/build}"
shift || true

packages=(build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libjpeg62-turbo-dev libpng-dev zlib1g-dev libcharls-dev
  libgtest-dev libgmock-dev libbenchmark-dev libimage-exiftool-perl strace nlohmann-json3-dev libcli11-dev
  libaravis-dev libusb-1.0-0-dev libssl-dev iproute2 util-linux libtiff-dev gdal-bin python3-gdal
  python3-dev pybind11-dev python3-pybind11 python3-numpy python3-pytest python3-dask python3-distributed
  desktop-file-utils appstream)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$here" -B "$build_dir" -G Ninja "$@" >/dev/null
# QUARN_BUILD_TARGETS (space-separated) builds only those targets.
read -r -a targets <<<"${QUARN_BUILD_TARGETS:-all}"
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]}"
