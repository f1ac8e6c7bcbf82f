#!/bin/sh
# The drone-survey outputs over copies of the 640 x 512 samples (a DJI
# Zenmuse XT2 JPEG and a Duo Pro R FFF frame, alternating): temperature
# TIFFs of COPIES files and hotspots over SURVEY files, both with --jobs 2.
# Prints wall time, files per second and CPU per file (the wall time counts
# whatever else runs on the machine; the CPU time does not). Targets: TIFFs
# at 200 files/s or more, hotspots over 1,000 files within 3 s.
# Run from the build folder:
#   ../bench/survey_outputs.sh [COPIES] [SURVEY]   (default 200 and 1000)
set -eu
copies=${1:-200}
survey=${2:-1000}
here=$(cd "$(dirname "$0")/.." && pwd)
samples=${QUARN_SAMPLES_DIR:-$here/../shared/samples}
tool=${QUARN_TOOL:-./tools/quarn-thermal}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

for name in xt2_DJI_XT2.jpg duopror_frame_000000.fff; do
  [ -f "$samples/$name" ] || { echo "samples folder missing: $samples/$name" >&2; exit 0; }
done
mkdir -p "$work/flight"
i=0
while [ "$i" -lt "$survey" ] || [ "$i" -lt "$copies" ]; do
  if [ $((i % 2)) -eq 0 ]; then cp "$samples/xt2_DJI_XT2.jpg" "$work/flight/DJI_$i.jpg"
  else cp "$samples/duopror_frame_000000.fff" "$work/flight/DUO_$i.fff"; fi
  i=$((i + 1))
done
mkdir -p "$work/tiff_in"
ls "$work/flight" | head -n "$copies" | while read -r name; do ln "$work/flight/$name" "$work/tiff_in/$name"; done

calc() { awk "BEGIN { print $1 }"; }

# "real user sys" seconds of a command, its output thrown away.
measure() {
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
    echo "failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  }
  cat "$work/time"
}

report() {  # WHAT FILES REAL USER SYS
  printf '%s: %d files in %.2f s wall, %.0f files/s, %.2f ms CPU per file\n' "$1" "$2" "$3" \
    "$(calc "$2 / $3")" "$(calc "($4 + $5) * 1000 / $2")"
}

cat "$work"/flight/* >/dev/null  # the inputs' pages in the cache for every run
set -- $(measure "$tool" temps "$work/tiff_in" --format tiff --jobs 2 -o "$work/tiff_out")
report "temps --format tiff --jobs 2" "$copies" "$@"
printf '  %d KiB per TIFF\n' $(($(du -sk "$work/tiff_out" | cut -f1) / copies))
set -- $(measure "$tool" hotspots "$work/flight" --jobs 2 -o "$work/spots.geojson")
report "hotspots --jobs 2" "$survey" "$@"
set -- $(measure "$tool" hotspots "$work/flight" --jobs 2 --above 40 --top 3 -o "$work/spots.geojson")
report "hotspots --above 40 --top 3 --jobs 2" "$survey" "$@"
