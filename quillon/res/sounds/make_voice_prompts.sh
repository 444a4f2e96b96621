#!/bin/sh
# Makes the program's voice prompts from voice_prompts.txt into a folder:
# words spoken by espeak-ng (Mandarin), tones synthesised by sox; every
# file 22050 Hz, 16-bit, mono, with the silence around the words trimmed.
# Usage: make_voice_prompts.sh <output folder>
set -eu
out=${1:?usage: make_voice_prompts.sh <output folder>}
here=$(cd "$(dirname "$0")" && pwd)
for tool in espeak-ng sox; do
  command -v "$tool" >/dev/null 2>&1 || { echo "make_voice_prompts.sh: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
grep -v '^#' "$here/voice_prompts.txt" | while IFS='|' read -r name kind text; do
  [ -n "$name" ] || continue
  case "$kind" in
    say)
      espeak-ng -v cmn -s 190 -w "$tmp/raw.wav" "$text"
      sox "$tmp/raw.wav" -r 22050 -b 16 -c 1 "$tmp/$name" silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse norm -3
      ;;
    tone)
      # shellcheck disable=SC2086  # the synth arguments are meant to split
      sox -n -r 22050 -b 16 -c 1 "$tmp/$name" synth $text fade 0.005 0 0.005
      ;;
    *) echo "make_voice_prompts.sh: unknown kind '$kind' for $name" >&2; exit 1 ;;
  esac
  mv "$tmp/$name" "$out/$name"
done
