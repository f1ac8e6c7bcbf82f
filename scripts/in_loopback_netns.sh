#!/usr/bin/env bash
# Runs COMMAND in a network namespace of its own whose only interface is
# loopback. Everything that discovers or opens network cameras (tests, manual
# runs of `quarn-thermal cameras` or `live`) goes through here: GigE Vision
# discovery broadcasts on every interface, and in this namespace the only one
# is `lo`.
#
# The emulated cameras listen on 127.0.0.2 and up (one address per device),
# so those addresses are put on `lo` first; they never leave 127.0.0.0/8.
#
# Usage: scripts/in_loopback_netns.sh COMMAND [ARGS...]
set -euo pipefail

if [ "$#" -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
for tool in unshare ip; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "tool not installed: $tool (util-linux, iproute2)" >&2
    exit 1
  fi
done

# Root gets a plain network namespace; anyone else also needs a user
# namespace to be allowed to make one.
unshare_args=(-n)
if [ "$(id -u)" -ne 0 ]; then unshare_args=(-r -n); fi

# Keep in step with the emulator's address range (engine/src/emulator/emulator_addresses.h).
exec unshare "${unshare_args[@]}" -- sh -c '
  set -e
  ip link set lo up
  i=2
  while [ "$i" -le 33 ]; do
    ip addr add "127.0.0.$i/8" dev lo
    i=$((i + 1))
  done
  for link in $(ip -o link show | cut -d: -f2); do
    if [ "${link%@*}" != lo ]; then
      echo "in_loopback_netns: interface $link exists in the namespace; refusing to run" >&2
      exit 1
    fi
  done
  exec "$@"
' in_loopback_netns "$@"
