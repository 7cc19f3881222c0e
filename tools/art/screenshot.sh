#!/bin/sh
# Takes tools/art/screenshot.png: the game playing tools/art/showcase/level1
# (a level holding most pieces) in a private X server, with a private support
# folder.  Usage: tools/art/screenshot.sh [build folder]   (needs xvfb, xdotool
# and ImageMagick's import).
set -e
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
BUILD=${1:-build}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$TMP/game/data/levels" "$TMP/support"
cp "$BUILD/mirvok" "$TMP/game/mirvok"
ln -s "$ROOT/data/images" "$TMP/game/data/images"
ln -s "$ROOT/data/sounds" "$TMP/game/data/sounds"
cp tools/art/showcase/level1 "$TMP/game/data/levels/level1"
[ -f data/levels/menu ] && cp data/levels/menu "$TMP/game/data/levels/menu"
mkdir -p "$TMP/game/data/levels/user"
cp tools/art/showcase/level1 "$TMP/game/data/levels/user/level1"
cat > "$TMP/run.sh" <<EOS
#!/bin/sh
cd "$TMP/game"
XDG_DATA_HOME="$TMP/support" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 ./mirvok > "$TMP/log" 2>&1 &
PID=\$!
sleep 5
xdotool key p; sleep 3
xdotool key c; sleep 4
xdotool key t; sleep 3
xdotool key space; sleep 4
import -window root "$TMP/shot.png"
kill \$PID 2>/dev/null || true
EOS
chmod +x "$TMP/run.sh"
xvfb-run -a -s "-screen 0 1024x768x24" "$TMP/run.sh"
tail -5 "$TMP/log"
cp "$TMP/shot.png" tools/art/screenshot.png
echo "tools/art/screenshot.png written"
