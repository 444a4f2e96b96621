#!/usr/bin/env bash
# Gives a device root the default content of a program, never overwriting:
#   seed-device-root.sh PROGRAM DEVICE_ROOT BUILD_DIR
set -euo pipefail
prog="$1"
device="$2"
build="$3"

mkdir -p "$device/Application Data"

if [ ! -e "$device/ports.cfg" ]; then
  cat >"$device/ports.cfg" <<'CFG'
# The controller's serial ports: one "COMn=<Linux device>" line per port.
# The receiver of the field program is usually on COM1 (a USB receiver is
# /dev/ttyUSB0 or /dev/ttyACM0); the laser range finder and the radio modem
# take the ports their settings name. A port may also be set for one run with
# the environment variable SUITE_PORT_COMn.
# COM1=/dev/ttyUSB0
# COM2=/dev/ttyACM0
CFG
fi

case "$prog" in
  quillon)
    # The voice prompts the build made.
    if [ -d "$build/bin/Sounds" ] && [ ! -e "$device/Application Data/Sounds" ]; then
      mkdir -p "$device/Application Data/Sounds"
      cp -rn "$build/bin/Sounds/." "$device/Application Data/Sounds/"
      rm -f "$device/Application Data/Sounds/voice_prompts.stamp"
    fi
    ;;
esac
