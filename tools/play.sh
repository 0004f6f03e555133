#!/usr/bin/env bash
# Sets up, builds, and plays: starts a local server and a client in the
# runtime folder; the server stops when the client's window is closed.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBRINDLEMOOR_TESTS=OFF -DBRINDLEMOOR_BENCH=OFF > /dev/null
cmake --build build -j"$(nproc)"

cd build/run
./brindlemoor-server "${BRINDLEMOOR_PORT:-9876}" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
./brindlemoor
