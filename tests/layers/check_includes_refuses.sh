#!/usr/bin/env bash
# tools/check-includes on a copy of src/ with one forbidden include added:
# FILE gets `#include "HEADER"`, and the check must fail naming both.
set -euo pipefail
root=$1 file=$2 header=$3
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -r "$root/src/." "$copy"
printf '#include "%s"\n' "$header" >"$copy/$file"
if "$root/tools/check-includes" "$copy" 2>&1; then
  echo "check-includes passed src/$file including $header"
  exit 1
fi
