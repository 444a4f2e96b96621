# Sourced by scripts/test.sh and scripts/ci-sanitize.sh.
# counts <log> <exit status>: prints "<passed> <failed>" from the last ctest
# summary or "N passed, N failed" line of the log. A run that failed without
# saying so, or said nothing, counts as one failure.
counts() {
  local line passed failed
  line="$(grep -E 'tests passed, [0-9]+ tests? failed out of|^[0-9]+ passed, [0-9]+ failed' "$1" | tail -n 1)"
  if [[ "$line" =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    failed=${BASH_REMATCH[1]}
    passed=$((BASH_REMATCH[2] - failed))
  elif [[ "$line" =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
    passed=${BASH_REMATCH[1]}
    failed=${BASH_REMATCH[2]}
  else
    passed=0
    failed=1
  fi
  [ "$2" -eq 0 ] || [ "$failed" -gt 0 ] || failed=1
  echo "$passed $failed"
}
