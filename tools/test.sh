#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs every test; the window tests run on a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/setup.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DBRINDLEMOOR_SANITIZE=ON > /dev/null
cmake --build build-test -j"$(nproc)"

export ALSOFT_DRIVERS=null
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-test
xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure -j"$(nproc)" --timeout 300
