#!/usr/bin/env bash
# Fails when a screen source (Frm*.cpp, *Screen*.cpp, Pan*.cpp under src/) holds SQL: a string
# literal that starts a statement or binds a parameter. Screens reach tables through record
# classes and loaders. Usage: check-screen-sql.sh [ROOT], ROOT the source tree (default: this
# script's repository).
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
statement='"[[:space:]]*(SELECT|INSERT[[:space:]]+INTO|UPDATE[[:space:]]+[A-Za-z_"\\%]|DELETE[[:space:]]+FROM|CREATE[[:space:]]+(TABLE|INDEX)|DROP[[:space:]]+TABLE|ALTER[[:space:]]+TABLE)'
parameter='"[^"]*[=<>][[:space:]]*\?'
files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(
  find "$root/src" -type f \( -name 'Frm*.cpp' -o -name '*Screen*.cpp' -o -name 'Pan*.cpp' \) -print0 | sort -z)
[ ${#files[@]} -eq 0 ] && { echo "no screen sources under $root/src" >&2; exit 2; }
found=$(grep -nE -e "$statement" -e "$parameter" "${files[@]}")
if [ -n "$found" ]; then
  echo "SQL in screen sources (move it into a record class or loader):"
  echo "${found//$root\//}"
  exit 1
fi
echo "no SQL in ${#files[@]} screen sources"
