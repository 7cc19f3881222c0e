#!/bin/sh
# Regenerates every picture and sound of the game into data/images and data/sounds.
# Needs python3 with PIL and numpy (Debian: python3-pil python3-numpy) and
# fonts-dejavu-core.  The output is committed, so the build never runs this.
set -e
cd "$(dirname "$0")/../.."
PY=python3
for p in /usr/bin/python3 python3; do
  if "$p" -c "import PIL, numpy" 2>/dev/null; then PY="$p"; break; fi
done
exec "$PY" tools/art/generate.py
