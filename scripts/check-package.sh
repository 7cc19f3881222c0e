#!/bin/sh
# A quick check of the Debian package that a build folder makes: cpack into a
# temporary folder, then the package's Depends (worked out from the program),
# its contents (program, resource folder, desktop entry, icons), the desktop
# entry through desktop-file-validate when that is installed, and the unpacked
# game started from / to see that it finds its resource folder beside itself
# and reaches the main menu.
# Usage: sh scripts/check-package.sh <build folder>. Exits 77 (skipped) where
# the Debian packaging tools are missing.
set -e
BUILD=$(cd "${1:?usage: check-package.sh <build folder>}" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "check-package.sh: $tool is missing; skipped"
    exit 77
  fi
done
TMP=$(mktemp -d /tmp/mirvok-package-XXXXXX)
trap 'rm -rf "$TMP"' EXIT INT TERM
fail=0
bad() {
  echo "FAILED: $*"
  fail=1
}

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$TMP/out" >"$TMP/cpack.log" 2>&1 || {
  cat "$TMP/cpack.log"
  exit 1
}
DEB=$(ls "$TMP"/out/mirvok_*.deb)
echo "package: $(basename "$DEB")"

DEPENDS=$(dpkg-deb --field "$DEB" Depends)
echo "Depends: $DEPENDS"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libboost-serialization libboost-filesystem \
  libstdc++6 libc6 libgl1 libegl1; do
  echo "$DEPENDS" | grep -q "$lib" || bad "Depends lacks $lib"
done

dpkg-deb --contents "$DEB" | awk '{print $6}' >"$TMP/contents"
for f in ./usr/bin/mirvok ./usr/share/applications/mirvok.desktop ./usr/share/mirvok/levels/level1 \
  ./usr/share/mirvok/levels/menu ./usr/share/mirvok/levels/secret ./usr/share/mirvok/levels/user/level1 \
  ./usr/share/mirvok/images/images32/tiles/sea.png ./usr/share/mirvok/images/images32_winter/tiles/sea.png \
  ./usr/share/mirvok/sounds/death.wav; do
  grep -qx "$f" "$TMP/contents" || bad "the package lacks $f"
done
if grep -q '\.gitkeep$' "$TMP/contents"; then
  bad "the package carries .gitkeep files (a stray file in levels/ would count as a level)"
fi

dpkg-deb -x "$DEB" "$TMP/root"
for size in 48 64 128 256; do
  icon="$TMP/root/usr/share/icons/hicolor/${size}x${size}/apps/mirvok.png"
  file "$icon" 2>/dev/null | grep -q "PNG image data, $size x $size" || bad "no $size x $size icon"
done
DESKTOP="$TMP/root/usr/share/applications/mirvok.desktop"
for line in "Exec=mirvok" "Icon=mirvok" "Type=Application"; do
  grep -qx "$line" "$DESKTOP" || bad "the desktop entry lacks $line"
done
grep -q "^Categories=.*Game;" "$DESKTOP" || bad "the desktop entry is not in the Game category"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$DESKTOP" || bad "desktop-file-validate refuses the desktop entry"
else
  echo "desktop-file-validate is not installed; the entry is not validated"
fi

# The unpacked game, started from /, must find share/mirvok beside its bin/.
# The shell writes its own id, then becomes the game: that id is the game's.
RUN="cd / && echo \$\$ >'$TMP/game.pid' && exec '$TMP/root/usr/bin/mirvok' >'$TMP/game.log' 2>&1"
mkdir -p "$TMP/support"
if command -v xvfb-run >/dev/null 2>&1; then
  XDG_DATA_HOME="$TMP/support" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a -s "-screen 0 1280x1024x24" sh -c "$RUN" &
else
  XDG_DATA_HOME="$TMP/support" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy sh -c "$RUN" &
fi
waited=0
while [ "$waited" -lt 30 ] && ! grep -q "Loading level levels/menu." "$TMP/game.log" 2>/dev/null; do
  sleep 1
  waited=$((waited + 1))
done
[ -s "$TMP/game.pid" ] && kill -TERM "$(cat "$TMP/game.pid")" 2>/dev/null || true
wait || true
if grep -q "Loading level levels/menu." "$TMP/game.log" 2>/dev/null; then
  echo "the unpacked game started from / and reached the main menu"
else
  cat "$TMP/game.log" 2>/dev/null
  bad "the unpacked game did not reach the main menu"
fi
grep -q "g_Game.cleanUp() starting" "$TMP/game.log" 2>/dev/null || bad "the game did not close by its clean-up"

[ "$fail" -eq 0 ] && echo "package checked"
exit "$fail"
