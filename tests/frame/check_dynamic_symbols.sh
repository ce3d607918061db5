#!/usr/bin/env bash
# Compares the defined dynamic symbols of the shared library with the list of
# the interface's names; any internal name that leaks, or any interface name
# that is missing, fails the check.
set -euo pipefail
library=$1
expected=$2
# AddressSanitizer adds an __odr_asan.<name> marker beside each exported
# variable; it belongs to the instrumented build, not to the interface.
actual=$(nm -D --defined-only "$library" | awk '{print $3}' | sed 's/@.*//' \
  | grep -v '^__odr_asan\.' | sort -u)
if ! diff <(grep -v '^#' "$expected" | sed '/^$/d' | sort -u) <(echo "$actual"); then
  echo "dynamic symbols differ from $expected ('<' missing, '>' unexpected)" >&2
  exit 1
fi
