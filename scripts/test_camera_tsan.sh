#!/usr/bin/env bash
# Builds what the threaded suites need with ThreadSanitizer and runs them:
# the camera group (ctest label `camera`: discovery, connections, live
# streams, recording, each test program in a loopback-only network
# namespace) and the recordings indexed behind their first frame (label
# `threads`). A data race or a lock
# order inversion fails the test that met it. Reports that come from inside
# GLib and Aravis, which are not built with the sanitizer, are suppressed in
# tests/support/tsan.supp; our own code is never suppressed there.
# Usage: scripts/test_camera_tsan.sh [ctest args...]   (BUILD_DIR, default build-tsan)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$here/build-tsan}"
QUARN_BUILD_TARGETS="test_engine test_flir_sdk test_tools" "$here/scripts/setup.sh" "$build_dir" \
  -DQUARN_SANITIZE=thread -DQUARN_BUILD_VIEWER=OFF -DQUARN_BUILD_BENCH=OFF
export QUARN_SAMPLES_DIR="${QUARN_SAMPLES_DIR:-$here/../shared/samples}"
export ATLAS_C_SDK_DIR="${ATLAS_C_SDK_DIR:-$build_dir/engine}"
export QUARN_TEST_TMP="$build_dir/test-tmp"
export TSAN_OPTIONS="suppressions=$here/tests/support/tsan.supp halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
mkdir -p "$QUARN_TEST_TMP"
ctest --test-dir "$build_dir" -L "camera|threads" --output-on-failure -j "$(nproc)" "$@"
