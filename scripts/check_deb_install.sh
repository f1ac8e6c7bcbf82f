#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 root with apt-get, as a
# user would, and checks it from inside that root: the declared dependencies
# are enough for every installed program and library, `quarn-thermal` runs and
# describes a real camera file, the viewer starts (offscreen) on the installed
# engine and finds its installed data, and the desktop entry and AppStream
# metainfo validate.
#
# Needs root (chroot, mounts), mmdebstrap, strace and a Debian mirror: the root
# is downloaded (about 170 MB) into a scratch folder that is removed at the end.
# Not part of CI for that reason.
#
# Usage: scripts/check_deb_install.sh [PACKAGE.deb]
#   default package: the newest build-deb/quarn-thermal_*.deb (scripts/build_deb.sh)
#   QUARN_SAMPLES_DIR: folder of real camera files (default ../shared/samples);
#     one of them is bind-mounted read-only into the root while it is checked.
#   QUARN_DEB_ROOT: use this folder for the root and keep it afterwards.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
package="${1:-$(ls -t "$here"/build-deb/quarn-thermal_*.deb 2>/dev/null | head -1 || true)}"
samples="${QUARN_SAMPLES_DIR:-$here/../shared/samples}"
sample_name=e40_FLIR8565.jpg

if [ "$(id -u)" -ne 0 ]; then
  echo "check_deb_install: run as root (chroot and mounts)" >&2
  exit 2
fi
[ -n "$package" ] && [ -f "$package" ] || {
  echo "check_deb_install: no package; build one with scripts/build_deb.sh" >&2
  exit 2
}
[ -f "$samples/$sample_name" ] || {
  echo "check_deb_install: samples folder missing: $samples/$sample_name" >&2
  exit 2
}
for tool in mmdebstrap strace unshare; do
  command -v "$tool" >/dev/null || {
    echo "check_deb_install: tool not installed: $tool (apt-get install mmdebstrap strace util-linux)" >&2
    exit 2
  }
done

if [ -n "${QUARN_DEB_ROOT:-}" ]; then
  root="$QUARN_DEB_ROOT"
  [ ! -e "$root" ] || {
    echo "check_deb_install: $root exists; the root must be fresh" >&2
    exit 2
  }
else
  root="$(mktemp -d "${TMPDIR:-/tmp}/quarn-deb-root.XXXXXX")"
  rmdir "$root"
  trap 'rm -rf "$root"' EXIT
fi

echo "== fresh Debian 12 root in $root"
mmdebstrap --quiet --variant=apt bookworm "$root" \
  "deb http://deb.debian.org/debian bookworm main" \
  "deb http://deb.debian.org/debian bookworm-updates main" \
  "deb http://deb.debian.org/debian-security bookworm-security main"
cp "$package" "$root/tmp/"
mkdir -p "$root/mnt/samples"
touch "$root/mnt/samples/$sample_name"

# Everything inside runs in a mount namespace of its own, so /proc, /dev and
# the sample's bind mount vanish with it whatever happens.
export QUARN_CHECK_ROOT="$root" QUARN_CHECK_PACKAGE="/tmp/$(basename "$package")" \
  QUARN_CHECK_SAMPLE="$samples/$sample_name" QUARN_CHECK_SAMPLE_NAME="$sample_name"
unshare --mount --propagation private -- bash -euo pipefail -c '
root="$QUARN_CHECK_ROOT"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --bind -o ro "$QUARN_CHECK_SAMPLE" "$root/mnt/samples/$QUARN_CHECK_SAMPLE_NAME"
sample="/mnt/samples/$QUARN_CHECK_SAMPLE_NAME"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

echo "== apt-get install $QUARN_CHECK_PACKAGE"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$QUARN_CHECK_PACKAGE" >/dev/null
in_root dpkg-query -W -f="\${Package} \${Version}\nDepends: \${Depends}\n" quarn-thermal

echo "== every installed program and library finds its libraries"
for file in $(in_root dpkg -L quarn-thermal); do
  [ -f "$root$file" ] && head -c 4 "$root$file" | grep -q "ELF" || continue
  missing="$(in_root ldd "$file" | grep "not found" || true)"
  [ -z "$missing" ] || fail "$file: $missing"
done

echo "== quarn-thermal"
in_root quarn-thermal --version || fail "quarn-thermal --version"
info="$(in_root env LD_DEBUG=files quarn-thermal info "$sample" 2>"$root/tmp/info.trace")" || fail "quarn-thermal info"
grep -o "file=[^ ]*libatlas_c_sdk\.so " "$root/tmp/info.trace" | head -1
grep -q "file=/usr/lib/[^ ]*/quarn-thermal/engine/lib/libatlas_c_sdk\.so " "$root/tmp/info.trace" ||
  fail "quarn-thermal did not load the installed engine"
ls "$root"/usr/lib/*/quarn-thermal/engine/lib/libatlas_c_sdk_cameras.so >/dev/null ||
  fail "the camera module is not installed beside the engine"
! grep -q "file=[^ ]*libatlas_c_sdk_cameras\.so " "$root/tmp/info.trace" ||
  fail "quarn-thermal info loaded the camera module"
echo "$info" | head -c 600; echo " ..."
echo "$info" | grep -q "\"statistics\"" || fail "quarn-thermal info printed no statistics"

echo "== thermal_viewer (offscreen, 6 s, with the sample)"
set +e
strace -f -qq -e trace=%file -o "$root/tmp/viewer.strace" chroot "$root" \
  env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen LD_DEBUG=files \
  timeout 6 thermal_viewer "$sample" >"$root/tmp/viewer.out" 2>&1
status=$?
set -e
[ "$status" -eq 124 ] || { fail "thermal_viewer ended by itself (status $status)"; tail -20 "$root/tmp/viewer.out"; }
grep -o "file=[^ ]*libatlas_c_sdk\.so " "$root/tmp/viewer.out" | head -1
grep -q "file=/usr/lib/[^ ]*/quarn-thermal/engine/lib/libatlas_c_sdk\.so " "$root/tmp/viewer.out" ||
  fail "thermal_viewer did not load the installed engine"
grep -q "/usr/share/quarn-thermal/icons/thermal_viewer.png" "$root/tmp/viewer.strace" ||
  fail "thermal_viewer did not find its installed data (icons, manuals)"
grep -q "$sample" "$root/tmp/viewer.strace" || fail "thermal_viewer did not open the sample"
for language in "" _de _es _fi _fr _ja; do
  [ -s "$root/usr/share/quarn-thermal/docs/thermal_viewer_manual$language.html" ] ||
    fail "manual thermal_viewer_manual$language.html not installed"
done
grep -v "^file=\|^ *[0-9]*:" "$root/tmp/viewer.out" | grep -v "^\s*$" | head -5 || true

echo "== man pages"
for page in quarn-thermal thermal_viewer; do
  gzip -t "$root/usr/share/man/man1/$page.1.gz" || fail "man page $page"
done

echo "== desktop entry and AppStream metainfo (validators installed afterwards)"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends desktop-file-utils appstream >/dev/null
in_root desktop-file-validate /usr/share/applications/org.quarn.ThermalViewer.desktop || fail "desktop-file-validate"
in_root appstreamcli validate --no-net /usr/share/metainfo/org.quarn.ThermalViewer.metainfo.xml ||
  fail "appstreamcli validate"

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the package installs on a fresh Debian 12 and runs from there"
'
