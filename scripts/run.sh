#!/usr/bin/env bash
# Builds tivroset and shows the shipped sample data file.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIVRO_BUILD_TESTS=OFF -DTIVRO_BUILD_BENCH=OFF
cmake --build "$build"
exec "$build/apps/tivro-dat" show assets/tivro.dat
