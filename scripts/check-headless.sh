#!/bin/sh
# Fails when a program links a window, image, sound or OpenGL library: the
# headless tools (replay, solve) run the rules alone.
set -e
[ -x "$1" ] || { echo "no program: $1"; exit 2; }
libs=$(ldd "$1")
found=$(printf '%s\n' "$libs" | grep -E 'lib(SDL2|GL|OpenGL|GLX|EGL)[^ ]*\.so' || true)
if [ -n "$found" ]; then
  echo "$1 links libraries of the screen:"
  printf '%s\n' "$found"
  exit 1
fi
echo "$1 links no window, sound or OpenGL library"
