#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them. Extra arguments go to
# Google Benchmark (for example --benchmark_filter=Physics).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDM_BUILD_TESTS=OFF -DDM_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build/bench --target dm_bench
exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./build/bench/dm_bench "$@"
