#!/usr/bin/env bash
# Sets up, builds the test configuration (AddressSanitizer + UndefinedBehaviorSanitizer) and
# runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup
cmake --preset test
cmake --build --preset test -j "$(nproc)"
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
