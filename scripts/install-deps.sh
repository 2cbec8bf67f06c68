#!/usr/bin/env bash
# Installs the Debian packages Patchora needs to build, test and run. Run as root.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  build-essential cmake ninja-build pkg-config ccache git python3 dpkg-dev \
  qt6-base-dev qt6-base-dev-tools libqt6svg6 libgl-dev \
  libsqlite3-dev libsqlitecpp-dev \
  librtmidi-dev libasound2-dev libjack-jackd2-dev jackd2 \
  googletest libgtest-dev libgmock-dev libbenchmark-dev \
  clang libclang-rt-14-dev \
  xvfb xauth x11-utils imagemagick fonts-dejavu-core \
  dbus dbus-x11 at-spi2-core python3-pyatspi openbox \
  poppler-utils
