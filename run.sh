#!/usr/bin/env bash
# Set up, build the release preset and start the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup
cmake --preset release >/dev/null
cmake --build --preset release --target ordwyn
# Until the window lands, a plain start runs the headless game for ten seconds.
if [ $# -eq 0 ]; then set -- --headless --frames 600; fi
exec build/release/app/ordwyn "$@"
