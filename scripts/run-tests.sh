#!/usr/bin/env bash
# Installs the dependencies, builds the project and runs the whole test suite; then
# builds the parsers of outside bytes with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs their tests again. Neither build keeps full debug information: with it the
# statically linked test programs alone need well over ten gigabytes of disk.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs" -LE bench)

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DTARVO_SANITIZE=ON -DTARVO_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize -j"$jobs" --target parser-tests
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs" -L parser)
