#!/bin/sh
# Proves the Debian package on a fresh Debian 12: makes a bookworm root with
# debootstrap in a temporary folder, installs the package there with apt, and
# starts the game from / under SDL's offscreen video and dummy sound drivers.
# The game must find its resource folder, reach the main menu (its log says
# it loads the menu board) and, told to stop, close cleanly with status 0.
#
# For developers, not CI: it downloads a base system and takes a few minutes.
# Usage, as root: sh scripts/test-package.sh [mirvok_<version>_<arch>.deb]
# Without a package it builds one with scripts/package.sh. MIRROR=<url> picks
# the Debian mirror (default http://deb.debian.org/debian).
set -e
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "test-package.sh: debootstrap and chroot need root" >&2
  exit 1
fi
DEB=${1:-}
if [ -z "$DEB" ]; then
  DEB=$(sh scripts/package.sh | tail -n 1)
fi
if [ ! -f "$DEB" ]; then
  echo "test-package.sh: no package at '$DEB'" >&2
  exit 1
fi
if ! command -v debootstrap >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
fi
MIRROR=${MIRROR:-http://deb.debian.org/debian}
NAME=$(basename "$DEB")
ROOT=$(mktemp -d /tmp/mirvok-bookworm-XXXXXX)
chmod 755 "$ROOT"  # apt's own user must be able to reach its download folders
cleanup() {
  umount "$ROOT/proc" 2>/dev/null || true
  if grep -q " $ROOT/" /proc/mounts; then
    echo "test-package.sh: something is still mounted under $ROOT; it is left in place" >&2
    return
  fi
  rm -rf --one-file-system "$ROOT" "$ROOT.log"
}
trap cleanup EXIT INT TERM

echo "== a fresh Debian 12 (bookworm) in $ROOT"
if ! debootstrap --variant=minbase bookworm "$ROOT" "$MIRROR" >"$ROOT.log" 2>&1; then
  tail -n 20 "$ROOT.log"
  exit 1
fi
mount -t proc proc "$ROOT/proc"
cp "$DEB" "$ROOT/tmp/$NAME"

echo "== apt install ./$NAME"
chroot "$ROOT" sh -c "cd /tmp && apt-get update -q >/dev/null &&
  DEBIAN_FRONTEND=noninteractive apt install -y -q ./$NAME >/tmp/apt.log 2>&1; status=\$?;
  grep -E 'newly installed|^Setting up mirvok|^E:' /tmp/apt.log | grep -v 'Can not write log'; exit \$status"

echo "== what the package put where a desktop looks"
chroot "$ROOT" sh -c 'command -v mirvok; ls /usr/share/applications/mirvok.desktop \
  /usr/share/icons/hicolor/*/apps/mirvok.png; ls /usr/share/mirvok'

echo "== mirvok, started from /"
set +e
chroot "$ROOT" sh -c 'cd / && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy mirvok >/tmp/mirvok.log 2>&1 &
  pid=$!
  sleep 8
  kill -TERM $pid
  wait $pid'
STATUS=$?
set -e
cat "$ROOT/tmp/mirvok.log"
echo "== exit status $STATUS"

fail=0
if ! grep -q "Loading level levels/menu." "$ROOT/tmp/mirvok.log"; then
  echo "FAILED: the game did not reach the main menu"
  fail=1
fi
if ! grep -q "g_Game.cleanUp() starting" "$ROOT/tmp/mirvok.log"; then
  echo "FAILED: the game did not close by its own clean-up"
  fail=1
fi
if [ "$STATUS" -ne 0 ]; then
  echo "FAILED: exit status $STATUS"
  fail=1
fi
[ "$fail" -eq 0 ] && echo "PASSED: installed on a fresh Debian 12, reached the main menu and closed cleanly"
exit "$fail"
