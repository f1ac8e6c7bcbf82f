#!/usr/bin/env bash
# Builds everything and runs every test headless.
# BUILD_DIR and QUARN_SANITIZE=ON select a sanitizer build (used by CI).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh" "$build_dir" -DQUARN_SANITIZE="${QUARN_SANITIZE:-OFF}"
export QT_QPA_PLATFORM=offscreen
export QUARN_SAMPLES_DIR="${QUARN_SAMPLES_DIR:-$here/../shared/samples}"
export ATLAS_C_SDK_DIR="${ATLAS_C_SDK_DIR:-$build_dir/engine}"
export QUARN_TEST_TMP="$build_dir/test-tmp"
mkdir -p "$QUARN_TEST_TMP"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "$@"
