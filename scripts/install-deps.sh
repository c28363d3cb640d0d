#!/usr/bin/env bash
# Installs every Debian package the program, its tests and its benchmarks need.
# Non-interactive and idempotent: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  g++ cmake pkg-config make
  libwxgtk3.2-dev portaudio19-dev librtmidi-dev libsndfile1-dev libmpg123-dev
  libglu1-mesa-dev libsamplerate0-dev libsodium-dev libgtest-dev libgmock-dev libbenchmark-dev
  libasound2-dev libmp3lame-dev libfreetype-dev fonts-dejavu-core
  xvfb xauth x11-utils libx11-dev libxtst-dev jackd2 libjack-jackd2-dev imagemagick
  gdb openbox
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "Installing: ${missing[*]}"
# jackd2 asks whether to enable realtime limits; answer it up front.
echo "jackd2 jackd/tweak_rt_limits boolean false" | $SUDO debconf-set-selections
$SUDO apt-get update -q </dev/null
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends \
  "${missing[@]}" </dev/null
