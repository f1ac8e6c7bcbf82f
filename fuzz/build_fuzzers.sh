#!/usr/bin/env bash
# Builds every fuzz/fuzz_*.cpp (or only the names given) as a libFuzzer binary
# in fuzz/out/, with AddressSanitizer and UndefinedBehaviorSanitizer.
# Installs clang and its fuzzer runtime with apt-get when they are missing.
#
# Usage: fuzz/build_fuzzers.sh [fuzz_name...]
# Then:  fuzz/run_fuzzer.sh fuzz_fff_parser 300
# (fuzz/corpus keeps the seeds, fuzz/regressions the inputs that once failed;
# both are replayed by the ordinary tests).
#
# Library sources (format/core, engine/src, src/fff_parser, src/i18n and the Qt-free parts
# of src/flir_sdk) are compiled once into archives under fuzz/out/obj and
# recompiled only when they or a header they include change. A source that
# does not compile is left out with a warning, so the targets that do not
# need it still build.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
out="$here/out"
obj="$out/obj"
CXX="${CXX:-clang++}"
JOBS="${JOBS:-$(nproc)}"

# True when the compiler links a libFuzzer target.
have_libfuzzer() {
  command -v "$CXX" >/dev/null 2>&1 || return 1
  local probe
  probe="$(mktemp -d)"
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
    >"$probe/probe.cpp"
  "$CXX" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1
  local status=$?
  rm -rf "$probe"
  return "$status"
}

install_toolchain() {
  local -a sudo=()
  ((EUID == 0)) || sudo=(sudo)
  echo "installing clang and its fuzzer runtime" >&2
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq clang libclang-rt-14-dev libjpeg-dev libpng-dev zlib1g-dev \
    libcharls-dev nlohmann-json3-dev pkg-config >&2
}

if ! have_libfuzzer; then
  install_toolchain
  have_libfuzzer || {
    echo "error: $CXX cannot build libFuzzer targets" >&2
    exit 1
  }
fi

common_flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer
  -I"$root/src" -I"$root/format/core/include" -I"$root/engine/include" -I"$root/engine/src")
read -r -a charls_flags <<<"$(pkg-config --cflags charls 2>/dev/null || true)"
# The access layer's engine search path is set by CMake; the fuzz targets
# never load the engine through it.
lib_flags=("${common_flags[@]}" "${charls_flags[@]}" -DQUARN_BUILD_ENGINE_DIR='""'
  -DQUARN_INSTALL_ENGINE_DIR='""' -fsanitize=fuzzer-no-link,address,undefined)
link_libs=(-ljpeg -lpng -lz -lcharls -lpthread -ldl)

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

# Compiles the sources under a folder into one archive of the objects that
# compiled; prints the archive's path, or nothing when none did.
build_archive() {
  local name="$1" folder="$2"
  local archive="$obj/lib$name.a"
  local -a sources objects=() pending=()
  mapfile -t sources < <(find "$folder" -name '*.cpp' | sort)
  for source in "${sources[@]}"; do
    local object="$obj/$name/${source#"$folder"/}"
    object="${object%.cpp}.o"
    needs_compile "$source" "$object" && pending+=("$source|$object")
  done
  if ((${#pending[@]})); then
    echo "compiling ${#pending[@]} source(s) of $name" >&2
    printf '%s\n' "${pending[@]}" | xargs -P "$JOBS" -I{} bash -c '
      source="${1%%|*}"; object="${1##*|}"; shift
      mkdir -p "$(dirname "$object")"
      "$@" -MMD -c "$source" -o "$object" ||
        { rm -f "$object"; echo "warning: $source does not compile; left out" >&2; }' _ {} \
      "$CXX" "${lib_flags[@]}" >&2 || true
  fi
  for source in "${sources[@]}"; do
    local object="$obj/$name/${source#"$folder"/}"
    object="${object%.cpp}.o"
    [[ -f "$object" ]] && objects+=("$object")
  done
  if ((${#objects[@]})); then
    rm -f "$archive"
    ar rcs "$archive" "${objects[@]}"
    echo "$archive"
  fi
}

mkdir -p "$obj"
archives=()
for library in "format_core:$root/format/core" "fff_parser:$root/src/fff_parser" "engine:$root/engine/src" "i18n:$root/src/i18n" \
  "flir_sdk:$root/src/flir_sdk"; do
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
