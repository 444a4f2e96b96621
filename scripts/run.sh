#!/usr/bin/env bash
# Installs what is missing, builds, and starts a program of the suite:
#   bash scripts/run.sh                    the field program (Quillon)
#   bash scripts/run.sh mlexicor|linkdial|portscrub
# On the display in $DISPLAY; without one, under Xvfb (xvfb-run). At the
# first start an empty device root gets the program's default content;
# nothing that is already there is overwritten.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

prog="${1:-quillon}"
case "$prog" in
  quillon | mlexicor | linkdial | portscrub) [ $# -gt 0 ] && shift ;;
  -*) prog=quillon ;;
  *)
    echo "usage: bash scripts/run.sh [quillon|mlexicor|linkdial|portscrub] [arguments]" >&2
    exit 2
    ;;
esac

if [ -z "${SUITE_SKIP_BUILD:-}" ]; then
  bash "$root/scripts/install-deps.sh" run
  bash "$root/scripts/build.sh"
fi
exe="$build/bin/$prog"
if [ ! -x "$exe" ]; then
  echo "$prog has not been built yet ($exe is missing)." >&2
  exit 1
fi

device="${SUITE_DEVICE_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/fieldsuite/device}"
export SUITE_DEVICE_ROOT="$device"
bash "$root/scripts/seed-device-root.sh" "$prog" "$device" "$build"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "No display and no xvfb-run: run scripts/install-deps.sh or set DISPLAY." >&2
  exit 1
fi
echo "No display: starting $prog under Xvfb (a virtual screen of ${SUITE_SCREEN:-480x640})." >&2
size="${SUITE_SCREEN:-480x640}"
exec xvfb-run -a -s "-screen 0 ${size}x24" "$exe" "$@"
