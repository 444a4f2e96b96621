#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the test oracles need,
# only those that are missing. Safe to run again. With the argument "run" it
# also installs what the running program hands documents to: the desktop's
# opener and a small web browser for the reports it writes (the tests use
# openers of their own).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 libpugixml-dev zlib1g-dev libminizip-dev
  libjpeg-dev libgdal-dev libdxflib-dev
  qt6-base-dev fonts-wqy-microhei fonts-arphic-gbsn00lp fonts-liberation2 xvfb xdotool x11-utils
  proj-bin libproj-dev geographiclib-tools gdal-bin libxml2-utils python3-numpy python3-scipy python3-mpmath python3-ezdxf libjpeg-turbo-progs
  socat gpsd-tools rtklib locales-all gpsbabel gpsd gpsd-clients python3-nmea2
  imagemagick espeak-ng sox libasound2-dev
  python3-shapely python3-fonttools fonts-dejavu-core fontconfig
  tidy python3-html5lib
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-tools
  xvfb xdotool
  clang libclang-rt-14-dev llvm
)
if [ "${1:-}" = run ]; then packages+=(xdg-utils dillo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
