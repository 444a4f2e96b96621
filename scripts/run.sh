#!/usr/bin/env bash
# Installs what is missing, builds, and starts the main program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
for prog in quillon mlexicor linkdial portscrub; do
  if [ -x "$build/bin/$prog" ]; then
    exec "$build/bin/$prog" "$@"
  fi
done
echo "No program has been built yet." >&2
exit 1
