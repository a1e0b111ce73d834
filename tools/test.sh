#!/usr/bin/env bash
# Installs what the game needs, builds it with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test: one process per test under
# ctest, then the whole test program as one process.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDM_SANITIZE=ON >/dev/null
cmake --build build/debug
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build/debug --output-on-failure -j "$jobs"
# Once more as one process: no test may depend on another's class-wide state.
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy build/debug/dm_tests --gtest_brief=1
# A short run of every fuzz target (tools/fuzz.sh runs them longer).
tools/fuzz.sh "${DM_FUZZ_SECONDS:-25}"
