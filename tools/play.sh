#!/usr/bin/env bash
# Installs what the game needs, builds it optimised and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDM_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target dunmarch
exec ./build/release/dunmarch "$@"
