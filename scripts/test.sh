#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then the
# sanitizer part (scripts/ci-sanitize.sh: the readers' test programs and the
# fuzz harnesses under AddressSanitizer and UndefinedBehaviorSanitizer).
# SANITIZE=0 leaves the sanitizer part out; its build runs beside the
# ordinary tests. Each part ends with a line "== part <name> <seconds> s"
# (build, tests, sanitizer-build: what it took after the tests,
# sanitizer-tests, fuzz; scripts/build-time.sh reads them); the last
# line is "N passed, N failed", after the names of what failed (CI keeps only
# the end of the output), and the exit status is non-zero on any failure.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
source "$root/scripts/counts.sh"
part_start=$(date +%s)
part() {
  echo "== part $1 $(($(date +%s) - part_start)) s"
  part_start=$(date +%s)
}

bash "$root/scripts/install-deps.sh" || { echo "0 passed, 1 failed (installing the packages failed)"; exit 1; }
if ! bash "$root/scripts/build.sh"; then
  echo "0 passed, 1 failed (the build failed)"
  exit 1
fi
part build

sanitize_build="${SANITIZE_BUILD_DIR:-$root/build-sanitize}"
if [ "${SANITIZE:-1}" != 0 ]; then
  # A sanitizer build that fails leaves no logs of its own: the last run's
  # must not be listed as this run's failures.
  rm -f "$sanitize_build/ctest.log" "$sanitize_build/fuzz.log"
  # The sanitizer build needs nothing of the ordinary tests, which leave the
  # cores idle for a third of their time (waiting on their programs, peers
  # and timers): it runs beside them at the lowest priority, so that it takes
  # what they leave and little of what they use.
  nice -n 19 bash "$root/scripts/ci-sanitize.sh" build >"$build/sanitize-build.log" 2>&1 &
  sanitize_pid=$!
fi

export QT_QPA_PLATFORM=offscreen LC_NUMERIC=C
(cd "$build" && ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300) | tee "$build/ctest.log"
status=${PIPESTATUS[0]}
read -r passed failed <<<"$(counts "$build/ctest.log" "$status")"
part tests

if [ "${SANITIZE:-1}" != 0 ]; then
  wait "$sanitize_pid"
  status=$?
  # Its own stamp counts from its start, beside the tests; this one the
  # time it took after them.
  sed '/^== part /d' "$build/sanitize-build.log"
  part sanitizer-build
  if [ "$status" -eq 0 ]; then
    bash "$root/scripts/ci-sanitize.sh" run 2>&1 | tee "$build/sanitize.log"
    status=${PIPESTATUS[0]}
  else
    cp "$build/sanitize-build.log" "$build/sanitize.log"
  fi
  read -r s_passed s_failed <<<"$(counts "$build/sanitize.log" "$status")"
  passed=$((passed + s_passed))
  failed=$((failed + s_failed))
  part_start=$(date +%s)
fi

# The last lines each failed test printed, then ctest's own list of failed
# tests and the harnesses that failed.
logs=("$build/ctest.log")
[ "${SANITIZE:-1}" = 0 ] || logs+=("$sanitize_build"/{ctest,fuzz}.log)
for log in "${logs[@]}"; do
  [ "$failed" -gt 0 ] && [ -f "$log" ] || continue
  awk '/Test +#[0-9]+: .*\*\*\*/ { show = 1; n = 0; print "---- " $0; next }
       /^ *[0-9]+\/[0-9]+ Test +#|^ +Start +[0-9]+:|^[0-9]+% tests passed/ { show = 0 }
       show { buf[n++ % 30] = $0 }
       !show && n { for (i = (n > 30 ? n - 30 : 0); i < n; i++) print buf[i % 30]; n = 0 }' "$log"
  sed -n '/^The following tests FAILED:/,/^Errors while running/p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' |
    sed "s|^[[:space:]]*|failed: |"
  grep -B1 '^   FAILED' "$log" | grep '^== ' | sed 's/^== /failed harness: /;s/: stat.*//'
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
