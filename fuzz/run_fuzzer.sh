#!/usr/bin/env bash
# Runs one libFuzzer target built by fuzz/build_fuzzers.sh, at low priority,
# until SECONDS have passed or RUNS inputs were tried (default 30 minutes or
# 10 million). New inputs collect in $FUZZ_WORK/<target>/corpus (outside the
# project by default); failing inputs land in $FUZZ_WORK/<target>/artifacts:
# keep each as fuzz/regressions/<target>/<what-it-shows> once understood.
#
# Usage: fuzz/run_fuzzer.sh TARGET [SECONDS] [RUNS] [-- extra libFuzzer options or seed folders]
# Extra seed folders (for example a folder of links to a few small camera
# files) are read, never written.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
target="${1:?usage: fuzz/run_fuzzer.sh TARGET [SECONDS] [RUNS] [-- extra...]}"
seconds="${2:-1800}"
runs="${3:-10000000}"
shift $(($# < 3 ? $# : 3))
[[ "${1:-}" == "--" ]] && shift

binary="$here/out/$target"
[[ -x "$binary" ]] || "$here/build_fuzzers.sh" "$target"
work="${FUZZ_WORK:-/tmp/quarn-fuzz}/$target"
mkdir -p "$work/corpus" "$work/artifacts"

options=(-max_total_time="$seconds" -runs="$runs" -timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=1024
  -artifact_prefix="$work/artifacts/" -print_final_stats=1)
[[ -f "$here/$target.dict" ]] && options+=(-dict="$here/$target.dict")
seeds=("$here/corpus/$target")
[[ -d "$here/regressions/$target" ]] && seeds+=("$here/regressions/$target")

exec nice -n 10 "$binary" "${options[@]}" "$work/corpus" "${seeds[@]}" "$@"
