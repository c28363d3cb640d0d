#!/usr/bin/env bash
# Prints how many of the machine's JACK server places are free. JACK keeps
# its servers in one registry of 8 places (/dev/shm/jack-shm-registry); a
# place is free when its process id is 0. A server that was killed keeps its
# place (with a dead process id) until a server of the same name starts
# again, so such places count as taken: no other name can have them.
# Usage: scripts/jack-free-places.sh [REGISTRY]   (prints 0..8)
set -euo pipefail
registry=${1:-/dev/shm/jack-shm-registry}
places=8
if [ ! -r "$registry" ]; then
  echo "$places"  # no server has run since the machine started
  exit 0
fi
word() { od -An -t d4 -j "$1" -N 4 "$registry" | tr -d ' '; }
# Header: magic, protocol, type, size, header length, entry length (4 bytes
# each), then the places: a process id and the server's name.
header_length=$(word 16)
place_size=$(((header_length - 24) / places))
free=0
for ((i = 0; i < places; i++)); do
  [ "$(word $((24 + i * place_size)))" = 0 ] && free=$((free + 1))
done
echo "$free"
