#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer, no recovery) and runs each one: first over its
# corpus (seeds and regression inputs), then fuzzing for FUZZ_SECONDS (20 by
# default). A crash stops the run; its input is kept in build-fuzz/crashes/
# and, once minimised, belongs in fuzz/corpus/<harness>/ as a regression seed.
#   bash scripts/fuzz.sh [harness...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-20}"
bash "$root/scripts/install-deps.sh"
command -v clang++ >/dev/null || { echo "clang++ is needed (package clang)" >&2; exit 1; }

flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer -fsanitize=fuzzer-no-link"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_FUZZ=ON -DSUITE_BUILD_BENCH=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
# Named harnesses build only themselves.
targets=(fuzz_all)
[ $# -gt 0 ] && targets=("${@/#/fuzz_}")
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" LC_NUMERIC=C
mkdir -p "$build/crashes" "$build/corpus"
export TMPDIR="$build/tmp"
mkdir -p "$TMPDIR"
status=0
while IFS='|' read -r name corpus seeds; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ] && [[ ! " $* " == *" $name "* ]]; then continue; fi
  work="$build/corpus/$name"
  mkdir -p "$work"
  # libFuzzer takes folders: the shared data files are linked into one, not copied.
  links="$build/seeds/$name"
  rm -rf "$links" && mkdir -p "$links"
  for s in ${seeds//;/ }; do [ -f "$s" ] && ln -s "$s" "$links/"; done
  existing=("$corpus" "$links")
  echo "== $name: replay, then ${seconds}s of fuzzing"
  if ! "$build/fuzz-bin/fuzz_$name" -runs=0 -rss_limit_mb=4096 -artifact_prefix="$build/crashes/$name-" \
      "${existing[@]}" >"$build/crashes/$name.log" 2>&1; then
    echo "   FAILED on its corpus: see $build/crashes/$name.log" >&2; status=1; continue
  fi
  if ! "$build/fuzz-bin/fuzz_$name" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 -timeout=10 \
      -artifact_prefix="$build/crashes/$name-" -print_final_stats=1 "$work" "${existing[@]}" \
      >>"$build/crashes/$name.log" 2>&1; then
    echo "   FAILED while fuzzing: see $build/crashes/$name.log and $build/crashes/$name-*" >&2; status=1; continue
  fi
  grep -E "stat::number_of_executed_units|stat::new_units_added" "$build/crashes/$name.log" | tr '\n' ' '; echo
done <"$build/fuzz-bin/harnesses.txt"
exit $status
