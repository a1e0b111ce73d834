#!/usr/bin/env bash
# Installs what the game needs, builds it with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDM_SANITIZE=ON >/dev/null
cmake --build build/debug
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build/debug --output-on-failure -j "$jobs"
# A short run of every fuzz target (tools/fuzz.sh runs them longer).
tools/fuzz.sh "${DM_FUZZ_SECONDS:-25}"
