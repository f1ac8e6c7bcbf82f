#!/bin/sh
# Batch `info` against ExifTool over a folder of copies of the uncompressed
# 640 x 480 samples: CPU per file, files per second per core, peak memory.
# ExifTool only extracts what `info` starts from (raw data and constants),
# once in one process for all files and once as one process per file (as a
# script calling it per image does; sampled over 20 files). The run is
# repeated with only 32 file descriptors allowed, which a descriptor leak
# would exhaust. Run from the build folder:
#   ../bench/batch_info_vs_exiftool.sh [COPIES]   (default 2000)
set -eu
copies=${1:-2000}
here=$(cd "$(dirname "$0")/.." && pwd)
samples=${QUARN_SAMPLES_DIR:-$here/../shared/samples}
tool=${QUARN_TOOL:-./tools/quarn-thermal}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

for name in sc660_IR_2412.jpg a645sc_img_1.jpg; do
  [ -f "$samples/$name" ] || { echo "samples folder missing: $samples/$name" >&2; exit 0; }
done
mkdir -p "$work/survey/a" "$work/survey/b"
i=0
while [ "$i" -lt "$copies" ]; do
  if [ $((i % 2)) -eq 0 ]; then src=sc660_IR_2412.jpg; dir=a; else src=a645sc_img_1.jpg; dir=b; fi
  cp "$samples/$src" "$work/survey/$dir/IR_$i.jpg"
  i=$((i + 1))
done

calc() { awk "BEGIN { print $1 }"; }

# "user sys maxrss_kB" of a command, its output thrown away.
measure() {
  /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
    echo "failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  }
  cat "$work/time"
}

# The files' pages in the cache for both runs alike.
cat "$work"/survey/*/* >/dev/null
set -- $(measure "$tool" info -r "$work/survey" --jobs 1)
q_cpu=$(calc "$1 + $2")
q_rss=$3
if command -v exiftool >/dev/null; then
  set -- $(measure exiftool -q -b -r -RawThermalImage -PlanckR1 -PlanckB -PlanckF -PlanckO -PlanckR2 \
    -Emissivity -ObjectDistance -ReflectedApparentTemperature -AtmosphericTemperature \
    -RelativeHumidity "$work/survey")
  e_cpu=$(calc "$1 + $2")
  : >"$work/per_file"
  set -- $(measure sh -c 'for f in "$@"; do exiftool -q -b -RawThermalImage -PlanckR1 -PlanckB -PlanckF \
    -PlanckO -PlanckR2 "$f"; done' sh $(ls "$work"/survey/a/* | head -20))
  e_per_file=$(calc "($1 + $2) / 20")
else
  e_cpu=""
fi
fd_check=$( (ulimit -n 32 && "$tool" info -r "$work/survey" --jobs 1 >/dev/null 2>&1) && echo ok || echo FAILED)

printf 'files: %d (two 640x480 uncompressed samples, copied)\n' "$copies"
printf 'quarn-thermal info --jobs 1: %.2f ms CPU per file, %.0f files/s per core, peak %d MB\n' \
  "$(calc "$q_cpu * 1000 / $copies")" "$(calc "$copies / $q_cpu")" $((q_rss / 1024))
if [ -n "$e_cpu" ]; then
  printf 'exiftool (raw data and constants only): %.2f ms CPU per file\n' "$(calc "$e_cpu * 1000 / $copies")"
  printf 'ratio: %.1f x\n' "$(calc "$e_cpu / $q_cpu")"
  printf 'exiftool, one process per file: %.1f ms CPU per file (ratio %.0f x)\n' \
    "$(calc "$e_per_file * 1000")" "$(calc "$e_per_file * $copies / $q_cpu")"
else
  echo "tool not installed: exiftool (no comparison)"
fi
echo "all files with at most 32 descriptors open: $fd_check"
