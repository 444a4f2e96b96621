#!/usr/bin/env bash
# The sanitizer part of every test run (scripts/test.sh calls it after the
# ordinary build and tests): one clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer (float-cast-overflow included, no recovery, the
# fuzzer's coverage instrumentation on) into build-sanitize/, then
#   1. the test programs of the byte parsers and file readers (SANITIZE_PROGRAMS),
#   2. every fuzz harness that fuzz/ lists: its corpus replayed, then
#      FUZZ_SECONDS (10) of fuzzing (scripts/fuzz.sh).
# Any report fails the run. Ends with one line "N passed, N failed".
#   bash scripts/ci-sanitize.sh [all|build|run]
# "build" only builds (scripts/test.sh runs it beside the ordinary tests),
# "run" runs what the folder holds; each stamps the end of its parts
# ("== part <name> <seconds> s").
set -uo pipefail
step="${1:-all}"
case "$step" in all | build | run) ;; *) echo "usage: $0 [all|build|run]" >&2; exit 2 ;; esac
part_start=$(date +%s)
part() {
  echo "== part $1 $(($(date +%s) - part_start)) s"
  part_start=$(date +%s)
}
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SANITIZE_BUILD_DIR:-$root/build-sanitize}"
supp="$root/scripts/sanitizers"
source "$root/scripts/counts.sh"
jobs="${JOBS:-$(nproc)}"

# The test programs of the readers of outside bytes, by program. Whole
# programs only; README.md names those left out to keep CI within its time.
programs="${SANITIZE_PROGRAMS:-
  platform_core_files platform_core_strings platform_core_kernel_registry
  platform_markup_markup platform_sqlite_sqlite platform_memmap_memmap
  satwire_nmea satwire_binary satwire_sources satwire_link satwire_manager
  decoder_rtcm2 decoder_streams decoder_nmea decoder_fifo decoder_plugins decoder_epoch
  cartwell_dxf cartwell_map_core cartwell_map_points cartwell_map_shapes cartwell_raster
  cartwell_geodesy_files cartwell_geodesy_geoid cartwell_road cartwell_projections
  tiltwise_core mlexicor_model linkdial_protocol linkdial_buffer
  quillon_design quillon_project quillon_projects}"
read -r -a programs <<<"$(echo $programs)"

if [ "$step" != run ]; then
  command -v clang++ >/dev/null || { echo "clang++ is needed (scripts/install-deps.sh installs it)" >&2; exit 1; }
  # The flags are scripts/fuzz.sh's, so that it runs the harnesses of this build.
  flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer -fsanitize=fuzzer-no-link"
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSUITE_FUZZ=ON -DSUITE_BUILD_BENCH=OFF -DSUITE_LINE_TABLES=ON -DSUITE_TEST_OPTIMIZE=-O0 \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null ||
    { echo "0 passed, 1 failed (the sanitizer build did not configure)"; exit 1; }
  if ! cmake --build "$build" -j "$jobs" --target fuzz_all "${programs[@]}"; then
    echo "0 passed, 1 failed (the sanitizer build failed)"
    exit 1
  fi
  part sanitizer-build
  [ "$step" = build ] && exit 0
fi

export QT_QPA_PLATFORM=offscreen LC_NUMERIC=C
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
labels="^($(IFS='|'; echo "${programs[*]}"))\$"
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600 -L "$labels") | tee "$build/ctest.log"
status=${PIPESTATUS[0]}
read -r tests_passed tests_failed <<<"$(counts "$build/ctest.log" "$status")"
part sanitizer-tests

FUZZ_BUILD_DIR="$build" FUZZ_SKIP_BUILD=1 FUZZ_SECONDS="${FUZZ_SECONDS:-10}" bash "$root/scripts/fuzz.sh" |
  tee "$build/fuzz.log"
fuzz_status=${PIPESTATUS[0]}
fuzz_total="$(grep -c '^== ' "$build/fuzz.log")"
fuzz_failed="$(grep -c '^   FAILED' "$build/fuzz.log")"
[ "$fuzz_status" -eq 0 ] || [ "$fuzz_failed" -gt 0 ] || fuzz_failed=1
part fuzz

failed=$((tests_failed + fuzz_failed))
echo "sanitizers: $tests_passed of $((tests_passed + tests_failed)) tests and $((fuzz_total - fuzz_failed)) of $fuzz_total harnesses clean"
echo "$((tests_passed + fuzz_total - fuzz_failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
