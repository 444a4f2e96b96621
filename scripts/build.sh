#!/usr/bin/env bash
# Configures and builds the whole suite into build/ (Ninja, RelWithDebInfo).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
# CI compiles a new build folder with clang where it is installed
# (install-deps.sh installs it): it builds the suite in about half of g++'s
# time. A developer's build, the one the program runs from and the benchmarks
# measure, keeps the system's compiler: g++'s code is the faster on the
# coordinate conversions. CC/CXX choose otherwise; a folder keeps the
# compiler it was made with.
if [ -n "${CI:-}" ] && [ -z "${CXX:-}" ] && [ ! -f "$build/CMakeCache.txt" ] && command -v clang++ >/dev/null; then
  export CC=clang CXX=clang++
fi
# Under CI the objects carry line tables only (backtraces need no more); a
# developer's build keeps full debug information. The benchmarks are run by
# hand and built by a developer's build, not by CI's.
# Its tests, compiled once to run once, are compiled without optimisation.
lines=OFF
bench=ON
test_opt=-O1
[ -n "${CI:-}" ] && lines=ON && bench=OFF && test_opt=-O0
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DSUITE_LINE_TABLES="$lines" \
  -DSUITE_BUILD_BENCH="$bench" -DSUITE_TEST_OPTIMIZE="$test_opt" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
