#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer, no recovery) and runs each one: first over its
# corpus (seeds and regression inputs), then fuzzing for FUZZ_SECONDS (20 by
# default). A failing harness is reported and the run goes on with the next;
# the exit status says whether any failed. A crash input is kept in
# <build>/crashes/ and, once minimised, belongs in fuzz/corpus/<harness>/ as a
# regression seed.
#   bash scripts/fuzz.sh [harness...]
# FUZZ_BUILD_DIR (build-fuzz), FUZZ_JOBS (harnesses at once, JOBS or the core
# count), FUZZ_TIMEOUT (seconds one input may take, 10), FUZZ_SKIP_BUILD=1
# (run what that folder holds; scripts/ci-sanitize.sh builds it).
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
export FUZZ_SECONDS="${FUZZ_SECONDS:-20}" FUZZ_TIMEOUT="${FUZZ_TIMEOUT:-10}"
fuzz_jobs="${FUZZ_JOBS:-${JOBS:-$(nproc)}}"

if [ "${FUZZ_SKIP_BUILD:-0}" != 1 ]; then
  bash "$root/scripts/install-deps.sh" || exit 1
  command -v clang++ >/dev/null || { echo "clang++ is needed (package clang)" >&2; exit 1; }
  flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer -fsanitize=fuzzer-no-link"
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSUITE_FUZZ=ON -DSUITE_BUILD_BENCH=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null || exit 1
  # Named harnesses build only themselves.
  targets=(fuzz_all)
  [ $# -gt 0 ] && targets=("${@/#/fuzz_}")
  cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]}" || exit 1
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" LC_NUMERIC=C
export FUZZ_BUILD="$build"
mkdir -p "$build/crashes" "$build/corpus" "$build/tmp"
export TMPDIR="$build/tmp"

# fuzz_one <name> <corpus> <seeds;...>: replay, then fuzz; prints one line
# (two when it fails) and returns non-zero on a finding.
fuzz_one() {
  local name="$1" corpus="$2" seeds="$3" b="$FUZZ_BUILD"
  local work="$b/corpus/$name" links="$b/seeds/$name" log="$b/crashes/$name.log"
  mkdir -p "$work"
  # libFuzzer takes folders: the shared data files are linked into one, not copied.
  rm -rf "$links" && mkdir -p "$links"
  local s
  for s in ${seeds//;/ }; do [ -f "$s" ] && ln -s "$s" "$links/"; done
  local limits=(-rss_limit_mb=4096 -malloc_limit_mb=2048 -timeout="$FUZZ_TIMEOUT")
  # A temporary folder of the harness's own: a harness removes its scratch
  # folders when it ends, but not when a finding or a timeout stops it.
  local TMPDIR="$b/tmp/$name"
  export TMPDIR
  rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
  if ! "$b/fuzz-bin/fuzz_$name" -runs=0 "${limits[@]}" -artifact_prefix="$b/crashes/$name-" \
      "$corpus" "$links" >"$log" 2>&1; then
    rm -rf "$TMPDIR"
    printf '== %s\n   FAILED on its corpus: see %s\n' "$name" "$log"; return 1
  fi
  if ! "$b/fuzz-bin/fuzz_$name" -max_total_time="$FUZZ_SECONDS" -max_len=65536 "${limits[@]}" \
      -artifact_prefix="$b/crashes/$name-" -print_final_stats=1 "$work" "$corpus" "$links" >>"$log" 2>&1; then
    rm -rf "$TMPDIR"
    printf '== %s\n   FAILED while fuzzing: see %s and %s\n' "$name" "$log" "$b/crashes/$name-*"; return 1
  fi
  rm -rf "$TMPDIR"
  printf '== %s: %s\n' "$name" "$(grep -E 'stat::number_of_executed_units|stat::new_units_added' "$log" | tr -s ' \n' ' ')"
}
export -f fuzz_one

list="$build/fuzz-bin/harnesses.txt"
[ -s "$list" ] || { printf "== none\n   FAILED: no harnesses listed in %s\n" "$list"; exit 1; }
echo "fuzzing $(grep -c . "$list") harnesses, ${FUZZ_SECONDS}s each, $fuzz_jobs at once"
status=0
while IFS='|' read -r name corpus seeds; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ] && [[ ! " $* " == *" $name "* ]]; then continue; fi
  printf '%s\0%s\0%s\0' "$name" "$corpus" "$seeds"
done <"$list" | xargs -0 -n 3 -P "$fuzz_jobs" bash -c 'fuzz_one "$@"' _ || status=1
exit $status
