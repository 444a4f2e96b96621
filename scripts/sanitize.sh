#!/usr/bin/env bash
# The pre-release checks under the sanitizers, each in its own build folder:
#   bash scripts/sanitize.sh asan   clang, AddressSanitizer + UndefinedBehaviorSanitizer
#                                   (with float-cast-overflow), no recovery; the whole suite
#   bash scripts/sanitize.sh tsan   ThreadSanitizer; the groups that run threads
#   bash scripts/sanitize.sh        both
# Reports inside Debian's (uninstrumented) Qt are suppressed by
# scripts/sanitizers/*.supp, each with its reason; never a frame of ours.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
supp="$root/scripts/sanitizers"
jobs="${JOBS:-$(nproc)}"
bash "$root/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen LC_NUMERIC=C

# The test programs whose code runs a second thread (their tests are named by
# suite, so they are picked by program, not by a name pattern): the platform's
# threads, messages, ports and sockets; the receiver, correction-source and
# radio links; the decoder, which the receiver's thread feeds; the map groups
# that draw on the drawing thread; Quillon's groups that connect a receiver
# (its port's thread), open sockets (NTRIP, UDP, file sharing), speak (the
# sound thread) or import DXF or JPEG (their reader threads); the programs'
# runs under X, whose programs are built with the same instrumentation.
threaded="${TSAN_PROGRAMS:-platform_core_kernel_threads platform_core_kernel_messages platform_core_kernel_serial
  platform_core_kernel_sockets platform_core_kernel_shared platform_ui_controls platform_ui_dialogs platform_ui_gdi
  platform_ui_windows satwire_link satwire_manager satwire_sources satwire_commands satwire_commands_e2e
  decoder_epoch decoder_exports decoder_fifo decoder_lock decoder_nmea decoder_plugins decoder_rtcm2
  decoder_streams decoder_time decoder_transform decoder_writers
  cartwell_map_view cartwell_map_points cartwell_map_shapes cartwell_raster cartwell_dxf
  quillon_common quillon_common_ui quillon_common_ui_b quillon_common_ui_c quillon_common_ui_d quillon_shell
  quillon_receiver quillon_sharing quillon_gislayers quillon_maplayers mlexicor_xrun linkdial_port linkdial_dialog linkdial_xrun
  quillon_shell2 quillon_shell3 quillon_shell4 quillon_xrun quillon_datalink quillon_workmode quillon_receiver_status
  quillon_record_ui quillon_stakeout quillon_stakeout_road quillon_stakeout_tower quillon_localisation quillon_giscollect
  quillon_gisfeatures quillon_entityfiles quillon_project quillon_rtkfiles_ui quillon_camera portscrub_xrun}"
# The programs those tests start themselves (the shell's run-script test starts Quillon).
started="${TSAN_STARTED_PROGRAMS:-quillon mlexicor linkdial portscrub}"

# The ctest numbers of the tests of the given programs, as "-I 0,0,0,n,..." wants them.
test_numbers() {
  ctest --show-only=json-v1 | /usr/bin/python3 -c '
import json, os, sys
programs = set(sys.argv[1].split())
tests = json.load(sys.stdin)["tests"]
print(",".join(str(i + 1) for i, t in enumerate(tests)
               if os.path.basename((t.get("command") or [""])[0]) in programs))' "$1"
}

run_asan() {
  local build="${ASAN_BUILD_DIR:-$root/build-asan}"
  local flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
  command -v clang++ >/dev/null || { echo "clang++ is needed (package clang)" >&2; exit 1; }
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_BUILD_BENCH=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
  cmake --build "$build" -j "$jobs"
  (cd "$build" && UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp" \
     LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0" \
     ctest --output-on-failure -j "$jobs" --timeout 600)
}

run_tsan() {
  local build="${TSAN_BUILD_DIR:-$root/build-tsan}"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_BUILD_BENCH=OFF -DSUITE_TSAN=ON >/dev/null
  # shellcheck disable=SC2086
  cmake --build "$build" -j "$jobs" --target $threaded $started
  local numbers
  numbers="$(cd "$build" && test_numbers "$threaded")"
  [ -n "$numbers" ] || { echo "no tests found for: $threaded" >&2; exit 1; }
  (cd "$build" && TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp" \
     ctest --output-on-failure -j "$jobs" --timeout 600 -I "0,0,0,$numbers")
}

case "${1:-all}" in
  asan) run_asan ;;
  tsan) run_tsan ;;
  all) run_asan; run_tsan ;;
  *) echo "usage: $0 [asan|tsan]" >&2; exit 2 ;;
esac
