#!/usr/bin/env bash
# Sets up, builds the game (Release) and starts it: a window when a display exists, otherwise
# the headless demo with its log on the terminal. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup
cmake --preset release
cmake --build --preset release -j "$(nproc)"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/skylark "$@"
else
  exec ./build/release/app/skylark --headless --demo "$@"
fi
