#!/usr/bin/env bash
# Set up, build the dev preset (sanitizers, warnings as errors) and run every test; then build
# the optimized ci preset too, whose warnings only show with optimization, and run every test
# again there, since some faults only show in an optimized build.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup
cmake --preset dev >/dev/null
cmake --build --preset dev
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --preset dev -j "$(nproc)"
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci -j "$(nproc)"

# Fuzz targets (clang and libFuzzer, in the fuzz preset): a few seconds each over their corpora.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
tools/fuzz 5
