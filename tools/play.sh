#!/usr/bin/env bash
# Sets up, builds, and plays: starts a local server and a client in the
# runtime folder; the server stops when the client's window is closed
# (tools/run.sh, which also says why a client could not start).
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBRINDLEMOOR_TESTS=OFF -DBRINDLEMOOR_BENCH=OFF > /dev/null
cmake --build build -j"$(nproc)"

exec ./tools/run.sh build/run
