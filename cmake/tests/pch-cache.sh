#!/usr/bin/env bash
# A precompiled set taken from the compiler cache must follow its headers:
# a header that gains only a #define gives a new set, and going back and forth
# between two versions never hands the other version's set to a consumer.
#   bash cmake/tests/pch-cache.sh <source root>
set -euo pipefail
root="$(cd "${1:?usage: $0 <source root>}" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/pch-cache.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export CCACHE_DIR="$work/cache"
unset CCACHE_DISABLE CCACHE_SLOPPINESS CCACHE_DEPEND

mkdir "$work/src"
cat > "$work/src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(pch_cache CXX)
include("$root/cmake/Suite.cmake")
suite_compiler_cache()
add_library(set STATIC set.cpp)
target_precompile_headers(set PRIVATE "\${CMAKE_SOURCE_DIR}/Names.h")
add_library(consumer STATIC use.cpp)
target_precompile_headers(consumer REUSE_FROM set)
CMAKE
echo 'int s() { return OLD_NAME; }' > "$work/src/set.cpp"
one() { printf '#pragma once\n#define OLD_NAME 1\n' > "$work/src/Names.h"
        echo 'int u() { return OLD_NAME; }' > "$work/src/use.cpp"; }
two() { printf '#pragma once\n#define OLD_NAME 1\n#define NEW_NAME 2\n' > "$work/src/Names.h"
        echo 'int u() { return OLD_NAME + NEW_NAME; }' > "$work/src/use.cpp"; }

compilers=(g++)
command -v clang++ >/dev/null && compilers+=(clang++)
failed=0
one
for cxx in "${compilers[@]}"; do
  CXX="$cxx" cmake -G Ninja -S "$work/src" -B "$work/$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
done
for version in one two one two; do
  "$version"
  for cxx in "${compilers[@]}"; do
    if ! ninja -C "$work/$cxx" >"$work/log" 2>&1; then
      echo "FAIL: $cxx, headers of version $version:"; grep -m3 -E "error" "$work/log" || cat "$work/log"
      failed=1
    fi
  done
done
hits=$(ccache --print-stats | awk -F'\t' '$1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" {n += $2} END {print n + 0}')
echo "compilers: ${compilers[*]}; cache hits: $hits"
# The second round of each version must come from the cache, or the test
# proves nothing about what the cache hands back.
[ "$hits" -gt 0 ] || { echo "FAIL: nothing came from the cache"; failed=1; }
exit $failed
