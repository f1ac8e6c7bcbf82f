#!/usr/bin/env bash
# Builds a Debian package (quarn-thermal_<version>_<arch>.deb) of the viewer,
# the command-line tool and the engine, with cpack; its dependencies come
# from dpkg-shlibdeps. Installs missing build packages like setup.sh.
# Usage: scripts/build_deb.sh [build-dir]   (default: build-deb)
# Install the result with: sudo apt-get install ./quarn-thermal_*.deb
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$here/build-deb}"

# A release build for /usr, without tests or benchmarks: the programs look
# for the engine and their data under the prefix they were built for.
"$here/scripts/setup.sh" "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQUARN_BUILD_TESTS=OFF -DQUARN_BUILD_BENCH=OFF -DQUARN_SANITIZE=OFF
(cd "$build_dir" && cpack -G DEB)
package="$(ls -t "$build_dir"/quarn-thermal_*.deb | head -1)"
echo "Built $package"
dpkg-deb --field "$package" Package Version Architecture Depends
