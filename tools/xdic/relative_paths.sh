#!/bin/sh
# The dictionary copy helpers take relative paths from the current folder,
# as any command-line tool does, and say why a copy failed:
#   sh relative_paths.sh <copy helper> <fixture.xml>
# The device root is an empty folder of its own, so that a relative path
# taken as a controller path finds nothing there.
set -u
tool=${1:?usage: $0 <copy helper> <fixture.xml>}
fixture=${2:?usage: $0 <copy helper> <fixture.xml>}
# The script changes folder: its own arguments are taken from where it started.
case $tool in /*) ;; *) tool=$(pwd)/$tool ;; esac
case $fixture in /*) ;; *) fixture=$(pwd)/$fixture ;; esac
work=$(mktemp -d "${TMPDIR:-/tmp}/xdic-relative.XXXXXX") || exit 1
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
mkdir "$work/device" "$work/files" "$work/files/sub" "$work/locked"
export SUITE_DEVICE_ROOT="$work/device"
cp "$fixture" "$work/files/a.xdic"
printf 'no dictionary here\n' > "$work/files/junk.xdic"
cd "$work/files" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Each copy of the table: input, output, the exit status and a text the
# standard error must hold ("" for none).
while IFS='|' read -r input output status said; do
  [ -z "$input" ] && continue
  rm -f "$work/err"
  "$tool" "$input" "$output" 2>"$work/err"
  got=$?
  [ "$got" -eq "$status" ] || fail "$input -> $output exits $got, not $status: $(cat "$work/err")"
  if [ "$status" -eq 0 ]; then
    [ -s "$output" ] || fail "$input -> $output wrote nothing"
    [ -s "$work/err" ] && fail "$input -> $output said: $(cat "$work/err")"
  else
    grep -qF -- "$said" "$work/err" || fail "$input -> $output: stderr lacks '$said': $(cat "$work/err")"
  fi
done <<TABLE
a.xdic|b.xdic|0|
./b.xdic|sub/c.xdic|0|
sub/../sub/c.xdic|../files/d.xdic|0|
$work/files/a.xdic|e.xdic|0|
missing.xdic|f.xdic|1|'missing.xdic' ($work/files/missing.xdic): No such file or directory
junk.xdic|f.xdic|1|'junk.xdic' ($work/files/junk.xdic): not a dictionary file
sub|f.xdic|1|'sub' ($work/files/sub): it is a folder
a.xdic|nowhere/f.xdic|2|'nowhere/f.xdic' ($work/files/nowhere/f.xdic): no folder $work/files/nowhere
a.xdic|sub|2|'sub' ($work/files/sub): it is a folder
TABLE
# The wrong command line: nothing after IN.
"$tool" a.xdic 2>"$work/err"
[ $? -eq 3 ] && grep -q "usage:" "$work/err" || fail "one argument: $(cat "$work/err")"
# What the copies hold is what the copy by absolute paths holds, and an
# XML reader we did not write takes it.
"$tool" "$work/files/a.xdic" "$work/files/absolute.xdic" || fail "the copy by absolute paths failed"
for f in b.xdic sub/c.xdic d.xdic e.xdic; do
  cmp -s "$f" absolute.xdic || fail "$f differs from the copy by absolute paths"
done
if command -v xmllint >/dev/null 2>&1; then
  xmllint --noout b.xdic || fail "xmllint refuses b.xdic"
else
  fail "xmllint (package libxml2-utils) is missing"
fi
# A folder the helper may not write to (root writes anywhere).
if [ "$(id -u)" -ne 0 ]; then
  chmod a-w "$work/locked"
  "$tool" a.xdic ../locked/g.xdic 2>"$work/err"
  [ $? -eq 2 ] && grep -q "Permission denied" "$work/err" || fail "a locked folder: $(cat "$work/err")"
fi
[ -z "$(ls -A "$work/device")" ] || fail "the device root gained files: $(ls -A "$work/device")"
[ "$failed" -eq 0 ] && echo "all copies as expected"
exit "$failed"
