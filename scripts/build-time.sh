#!/usr/bin/env bash
# Times what CI does, as a new user meets it: a fresh clone of the committed
# tree in a temporary folder, no compiler cache, `bash .ci/run` with CI=true
# on the given number of cores (taskset). Prints the minutes of each part
# (build, tests, what the sanitizer build took after the tests, sanitizer
# tests, fuzz) and the ten slowest compilations.
#   bash scripts/build-time.sh <cores>          e.g. bash scripts/build-time.sh 2
# KEEP=1 keeps the temporary folder; the log is <folder>/ci.log.
set -uo pipefail
cores="${1:?usage: $0 <cores>}"
root="$(cd "$(dirname "$0")/.." && pwd)"
# The recorded receiver data lies beside the checkout (../shared), as in CI;
# SHARED_DIR names it elsewhere (a worktree run outside /work/src).
shared="${SHARED_DIR:-$(cd "$root/.." && pwd)/shared}"
[ -d "$shared/data" ] || { echo "no recorded data at $shared/data (set SHARED_DIR)" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/build-time.XXXXXX")" || exit 1
[ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT
# mktemp makes the folder private; a checkout is readable by all, and a test
# that runs its program as an unprivileged user needs that.
chmod 755 "$work"
git clone --quiet "$root" "$work/src"
ln -s "$shared" "$work/shared"

# No compiler cache: neither a launcher nor ccache's compiler links on PATH.
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
export CCACHE_DISABLE=1
PATH="$(printf '%s' "$PATH" | tr ':' '\n' | grep -v ccache | paste -sd: -)"

last=$((cores - 1))
start=$(date +%s)
(cd "$work/src" && CI=true JOBS="$cores" taskset -c "0-$last" bash .ci/run) >"$work/ci.log" 2>&1
status=$?
total=$(( $(date +%s) - start ))

echo "== $(git -C "$work/src" rev-parse --short HEAD) on $cores cores, exit status $status"
# scripts/test.sh stamps the end of each part ("== part <name> <seconds> s").
awk '/^== part /{printf "%-12s %6.1f min\n", $3, $4 / 60}' "$work/ci.log"
awk -v t="$total" 'BEGIN { printf "%-12s %6.1f min\n", "total", t / 60 }'
tail -n 1 "$work/ci.log"

slowest() {  # the ten longest steps of a Ninja log that made objects
  [ -f "$1" ] || return 0
  echo "== ten slowest compilations ($2)"
  awk 'NR > 1 && $4 ~ /\.o$/ {printf "%7.1f s  %s\n", ($2 - $1) / 1000, $4}' "$1" | sort -rn | head -n 10
}
slowest "$work/src/build/.ninja_log" "build"
slowest "$work/src/build-sanitize/.ninja_log" "build-sanitize"
exit $status
