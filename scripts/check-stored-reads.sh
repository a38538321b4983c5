#!/usr/bin/env bash
# Fails when page, sheet, pricing or screen code converts a stored value itself: a record's column
# (COLDATA) or a recordset's field turned into a number with .toLong(), .toDouble() and the like,
# or wrapped in a Variant. Such code reads stored values through the readers of the record layer
# (RecordBase::Number and Whole, StoredValue, StoredNumber). Usage: check-stored-reads.sh [ROOT],
# ROOT the source tree (default: this script's repository).
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
folders=(reports sheets pricing screens regions youin hijun shell import/wizards)
# one argument, which may hold one level of parentheses: COLDATA(QStringLiteral("F_CODE"))
argument='([^(),;]|\([^()]*\))*'
conversion="(COLDATA|field)\\(${argument}\\)\\)*\\.to(Long|Double|Int|Integer|Single|Currency)\\("
wrapped='Variant\([[:space:]]*[[:alnum:]_.>-]*COLDATA\('
dirs=()
for f in "${folders[@]}"; do [ -d "$root/src/$f" ] && dirs+=("$root/src/$f"); done
[ ${#dirs[@]} -eq 0 ] && { echo "no page, sheet or screen sources under $root/src" >&2; exit 2; }
found=$(grep -rnE --include='*.cpp' --include='*.h' -e "$conversion" -e "$wrapped" "${dirs[@]}")
if [ -n "$found" ]; then
  echo "stored values converted outside the record layer's readers:"
  echo "${found//$root\//}"
  exit 1
fi
echo "every stored value read through a reader in ${#dirs[@]} folders"
