#!/usr/bin/env bash
# Builds everything and starts the viewer, optionally with an image.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build"
exec "$here/build/thermal_viewer/thermal_viewer" "$@"
