#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs every test; the window tests run on a virtual X display. Then builds
# the fuzzers with clang and runs each for a minute on a copy of its seed
# corpus; any finding fails the run. Ends with one line: the tests passed and
# each fuzzer's runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

./tools/setup.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DBRINDLEMOOR_SANITIZE=ON > /dev/null
cmake --build build-test -j"$(nproc)"

export ALSOFT_DRIVERS=null
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(
  cd build-test
  xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure -j"$(nproc)" --timeout 300
) 2>&1 | tee build-test/ctest.log
passed=$(sed -n 's/.* tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' build-test/ctest.log)

fuzzers=()
runs=()
for source in fuzz/*.cpp; do
  fuzzers+=("$(basename "$source" .cpp)")
done
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DBRINDLEMOOR_FUZZ=ON -DBRINDLEMOOR_SANITIZE=ON \
  -DBRINDLEMOOR_TESTS=OFF -DBRINDLEMOOR_BENCH=OFF > /dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${fuzzers[@]}"
for fuzzer in "${fuzzers[@]}"; do
  work="$root/build-fuzz/run-$fuzzer"
  rm -rf "$work"
  mkdir -p "$work/corpus"
  cp "$root/fuzz/corpus/$fuzzer/"* "$work/corpus/"
  echo "Fuzzing $fuzzer for 60 s"
  # A crash, a leak, a sanitizer report or a timeout ends it with a failure
  # and leaves the input in $work.
  # The game client's fuzzer opens a window: every fuzzer gets a display.
  (cd "$work" && xvfb-run -a -s "-screen 0 1024x768x24" \
    "$root/build-fuzz/fuzz/$fuzzer" -max_total_time=60 -timeout=10 -print_final_stats=1 corpus) 2>&1 |
    tee "$work/fuzz.log"
  runs+=("$fuzzer $(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log") runs")
done

summary=$(printf '%s, ' "${runs[@]}")
echo "All ${passed:-?} tests passed; fuzzed without a finding: ${summary%, }."
