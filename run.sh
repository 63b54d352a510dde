#!/usr/bin/env bash
# Set up, build the release preset and start the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup
cmake --preset release >/dev/null
# The debug panel shows the build's commit.
git rev-parse --short HEAD >content/gitshorthash 2>/dev/null || rm -f content/gitshorthash
cmake --build --preset release --target ordwyn
# A plain start opens the game window (offscreen when there is no display);
# `./run.sh --headless --frames 600` runs ten seconds without one.
exec build/release/app/ordwyn "$@"
