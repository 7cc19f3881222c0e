#!/bin/sh
# Builds the Debian package of the game, mirvok_<version>_<arch>.deb, in a
# build folder of its own (default build-package/; a first argument names
# another) and prints its path. The package installs the game under /usr with
# its desktop entry and icon; its library dependencies are worked out from the
# program by dpkg-shlibdeps. Install it with: apt install ./mirvok_*.deb
set -e
cd "$(dirname "$0")/.."
BUILD=${1:-build-package}
for tool in cmake cpack dpkg-shlibdeps dpkg-deb file; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "package.sh: $tool is missing (sh scripts/setup.sh installs it)" >&2
    exit 1
  fi
done
LAUNCHER=""
command -v ccache >/dev/null 2>&1 && LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DMIRVOK_TESTS=OFF $LAUNCHER >/dev/null
cmake --build "$BUILD" --target mirvok -j"${JOBS:-4}"
rm -f "$BUILD"/mirvok_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
ls "$BUILD"/mirvok_*.deb
