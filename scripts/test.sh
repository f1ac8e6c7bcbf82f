#!/usr/bin/env bash
# Builds everything and runs every test headless.
# BUILD_DIR and QUARN_SANITIZE=ON select a sanitizer build (used by CI).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh" "$build_dir" -DQUARN_SANITIZE="${QUARN_SANITIZE:-OFF}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "$@"
