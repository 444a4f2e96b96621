#!/usr/bin/env bash
# Configures and builds the whole suite into build/ (Ninja, RelWithDebInfo).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
# Under CI the objects carry line tables only (backtraces need no more); a
# developer's build keeps full debug information.
lines=OFF
[ -n "${CI:-}" ] && lines=ON
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DSUITE_LINE_TABLES="$lines" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
