#!/bin/sh
# Installs the Debian/Ubuntu packages the game needs to build, run and test.
# Does nothing when everything is already present; uses sudo only when not root.
set -e
PACKAGES="build-essential cmake pkg-config python3
 libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
 libboost-dev libboost-serialization-dev libboost-filesystem-dev libboost-thread-dev
 libboost-system-dev libboost-date-time-dev
 libgl-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0
 libgtest-dev libgmock-dev libbenchmark-dev
 xvfb xauth xdotool
 file desktop-file-utils"
# (file and desktop-file-utils serve the package check, scripts/check-package.sh.)
# Needed only to regenerate art (tools/art/generate.sh; its output is committed):
#  python3-pil python3-numpy fonts-dejavu-core
missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "Installing:$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
