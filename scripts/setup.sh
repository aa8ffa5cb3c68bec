#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the window tests need (clang
# and its sanitizer and libFuzzer runtimes for scripts/sanitize.sh and scripts/fuzz.sh;
# the JACK server and jack_capture, a paced sound device and its recorder for the tests
# on a machine with no sound card; the X test extension's headers for the end-to-end
# run's key sender; xwininfo for where a window stands).
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  juce-modules-source
  libgtest-dev libgmock-dev libbenchmark-dev
  libasound2-dev libfreetype-dev libfontconfig1-dev
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev libxtst-dev
  libpng-dev libjpeg-dev
  libflac-dev libvorbis-dev libogg-dev zlib1g-dev
  libjack-jackd2-dev jackd2 jack-capture
  xvfb xauth x11-utils xdotool wmctrl openbox imagemagick fonts-dejavu-core
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
