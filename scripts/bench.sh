#!/bin/sh
# Builds the benchmarks in release mode and runs them all, one report each.
# Drawing is measured with Mesa's software OpenGL in a private X server.
set -e
cd "$(dirname "$0")/.."
sh scripts/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMIRVOK_TESTS=OFF
cmake --build build-bench -j"$(nproc)"
for src in bench/*.cpp; do
  name=$(basename "$src" .cpp)
  echo "== $name"
  LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
    "./build-bench/$name" --benchmark_min_time=0.2
done
