#!/usr/bin/env bash
# Builds every fuzz/fuzz_*.cpp (or only the names given) as a libFuzzer binary
# in fuzz/out/, with AddressSanitizer and UndefinedBehaviorSanitizer.
#
# Usage: fuzz/build_fuzzers.sh [fuzz_name...]
# Then:  fuzz/out/fuzz_fff_parser -dict=fuzz/fuzz_fff_parser.dict -max_total_time=300 \
#          fuzz/corpus-run/fuzz_fff_parser fuzz/corpus/fuzz_fff_parser
# (the first folder collects what the fuzzer finds; fuzz/corpus keeps the seeds).
#
# Library sources (engine/src and src/fff_parser) are compiled once into
# archives under fuzz/out/obj and recompiled only when they or a header they
# include change. A library that does not compile is left out, so the
# targets that do not need it still build.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
out="$here/out"
obj="$out/obj"
CXX="${CXX:-clang++}"
JOBS="${JOBS:-$(nproc)}"

common_flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer
  -I"$root/src" -I"$root/engine/include" -I"$root/engine/src")
read -r -a charls_flags <<<"$(pkg-config --cflags charls 2>/dev/null || true)"
lib_flags=("${common_flags[@]}" "${charls_flags[@]}" -fsanitize=fuzzer-no-link,address,undefined)
link_libs=(-ljpeg -lpng -lz -lcharls -lpthread)

# True when the object is missing or older than its source or any header it included.
needs_compile() {
  local source="$1" object="$2" deps="${2%.o}.d"
  [[ -f "$object" && -f "$deps" ]] || return 0
  local dep
  for dep in $(sed -e 's/\\$//' -e 's/^[^:]*://' "$deps"); do
    [[ "$dep" -nt "$object" || ! -e "$dep" ]] && return 0
  done
  return 1
}

# Compiles the sources under a folder into one archive; prints the archive's
# path, or nothing when a source fails to compile.
build_archive() {
  local name="$1" folder="$2"
  local archive="$obj/lib$name.a" failed=0
  local -a sources objects pending=()
  mapfile -t sources < <(find "$folder" -name '*.cpp' | sort)
  for source in "${sources[@]}"; do
    local object="$obj/$name/${source#"$folder"/}"
    object="${object%.cpp}.o"
    objects+=("$object")
    needs_compile "$source" "$object" && pending+=("$source|$object")
  done
  if ((${#pending[@]})); then
    echo "compiling ${#pending[@]} source(s) of $name" >&2
    printf '%s\n' "${pending[@]}" | xargs -P "$JOBS" -I{} bash -c '
      source="${1%%|*}"; object="${1##*|}"; shift
      mkdir -p "$(dirname "$object")"
      "$@" -MMD -c "$source" -o "$object" || { rm -f "$object"; exit 1; }' _ {} "$CXX" "${lib_flags[@]}" >&2 ||
      failed=1
  fi
  if ((failed)); then
    echo "warning: $name does not compile; targets that need it will not link" >&2
    return 0
  fi
  if ((${#objects[@]})); then
    rm -f "$archive"
    ar rcs "$archive" "${objects[@]}"
    echo "$archive"
  fi
}

mkdir -p "$obj"
archives=()
for library in "fff_parser:$root/src/fff_parser" "engine:$root/engine/src"; do
  archive="$(build_archive "${library%%:*}" "${library#*:}")"
  [[ -n "$archive" ]] && archives+=("$archive")
done

targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in "$here"/fuzz_*.cpp; do targets+=("$(basename "${source%.cpp}")"); done
fi

status=0
for target in "${targets[@]}"; do
  echo "building $out/$target" >&2
  if ! "$CXX" "${common_flags[@]}" -fsanitize=fuzzer,address,undefined "$here/$target.cpp" \
    -Wl,--start-group "${archives[@]}" -Wl,--end-group "${link_libs[@]}" -o "$out/$target"; then
    echo "error: $target did not build" >&2
    status=1
  fi
done
exit "$status"
