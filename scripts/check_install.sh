#!/usr/bin/env bash
# Installs a built tree into a scratch prefix and checks what a desktop
# installation needs: programs, engine, manuals, man pages, desktop entry,
# AppStream metainfo, MIME types and hicolor icons; that the desktop files
# validate; and that the installed programs load the installed engine, and
# not its camera module, which only camera commands load.
# Usage: scripts/check_install.sh BUILD_DIR SOURCE_DIR   (run by ctest)
set -euo pipefail
build_dir="$1"
source_dir="$2"
app_id=org.quarn.ThermalViewer

skip() {
  # The form scripts/check_skips.py reads from a test's output.
  printf '%s:0: Skipped\ntool not installed: %s\n[  SKIPPED ]\n' "$0" "$1"
  exit 77
}
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || skip "$tool"
done

# Outside the build tree: a program inside it may load the build's engine.
prefix="$(mktemp -d "${TMPDIR:-/tmp}/quarn-install.XXXXXX")"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

# The engine a program loaded, from the loader's trace, as a real path.
loaded_engine() {
  local path
  path="$(grep -o 'file=[^ ]*libatlas_c_sdk\.so ' <<<"$1" | head -1 | sed 's/^file=//; s/ $//')"
  [ -n "$path" ] && realpath "$path"
}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

engine="$(find "$prefix" -path '*/quarn-thermal/engine/lib/libatlas_c_sdk.so' | head -1)"
[ -n "$engine" ] || fail "engine library not installed under <libdir>/quarn-thermal/engine/lib"
[ -n "$engine" ] && { [ -s "$(dirname "$engine")/libatlas_c_sdk_cameras.so" ] ||
  fail "camera module not installed beside the engine"; }
expected=(
  bin/quarn-thermal
  bin/thermal_viewer
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/mime/packages/$app_id.xml
  share/man/man1/quarn-thermal.1.gz
  share/man/man1/thermal_viewer.1.gz
  share/quarn-thermal/icons/thermal_viewer.png
)
for size in 16 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for language in "" _de _es _fi _fr _ja; do
  expected+=("share/quarn-thermal/docs/thermal_viewer_manual$language.html")
done
for file in "${expected[@]}"; do
  [ -s "$prefix/$file" ] || fail "missing or empty: $file"
done
for program in quarn-thermal thermal_viewer; do
  [ -x "$prefix/bin/$program" ] || fail "not executable: bin/$program"
done
# Nothing from the build machine: no test programs, no build paths in the tree's names.
unexpected="$(cd "$prefix" && find . -type f | grep -Ev '^\./(bin|lib[^/]*|include|share)/' || true)"
[ -z "$unexpected" ] || fail "unexpected files: $unexpected"
for page in quarn-thermal thermal_viewer; do
  gzip -t "$prefix/share/man/man1/$page.1.gz" || fail "man page $page is not valid gzip"
done

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate"
grep -q '^Exec=thermal_viewer %f$' "$prefix/share/applications/$app_id.desktop" || fail "Exec line"
# Offered for radiometric images and recordings only, never as a JPEG viewer.
grep -q '^MimeType=image/x-flir-radiometric-jpeg;image/x-flir-fff;video/x-flir-seq;video/x-flir-csq;$' \
  "$prefix/share/applications/$app_id.desktop" || fail "MimeType line"
if command -v xmllint >/dev/null; then
  xmllint --noout "$prefix/share/mime/packages/$app_id.xml" || fail "MIME XML is not well formed"
fi

# The installed tool finds the installed engine with no help from the environment.
trace="$(env -u ATLAS_C_SDK_DIR LD_DEBUG=files "$prefix/bin/quarn-thermal" info /no/such/file.jpg 2>&1 || true)"
[ "$(loaded_engine "$trace")" = "$(realpath "$engine")" ] || fail "quarn-thermal did not load the installed engine"
grep -q 'quarn-thermal: /no/such/file.jpg: file not found' <<<"$trace" || fail "quarn-thermal did not run: $trace"
! grep -q 'file=[^ ]*libatlas_c_sdk_cameras\.so ' <<<"$trace" || fail "quarn-thermal info loaded the camera module"
"$prefix/bin/quarn-thermal" --version | grep -q '^quarn-thermal ' || fail "quarn-thermal --version"

# The installed viewer starts (offscreen) on the installed engine and keeps running.
set +e
viewer_trace="$(env -u ATLAS_C_SDK_DIR QT_QPA_PLATFORM=offscreen LD_DEBUG=files \
  timeout 4 "$prefix/bin/thermal_viewer" 2>&1)"
viewer_status=$?
set -e
[ "$viewer_status" -eq 124 ] || fail "thermal_viewer ended by itself (status $viewer_status)"
[ "$(loaded_engine "$viewer_trace")" = "$(realpath "$engine")" ] ||
  fail "thermal_viewer did not load the installed engine"
! grep -q 'file=[^ ]*libatlas_c_sdk_cameras\.so ' <<<"$viewer_trace" || fail "thermal_viewer loaded the camera module"

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install tree complete: ${#expected[@]} files checked, desktop files valid, engine found"
