#!/usr/bin/env bash
# Fails when page, sheet, pricing, screen, import or income and cost code converts a stored value itself: a record's column
# (COLDATA) or a recordset's field turned into a number with .toLong(), .toDouble() and the like,
# or wrapped in a Variant, on one line or split across lines. Such code reads stored values through
# the readers of the record layer (RecordBase::Number and Whole, StoredValue, StoredNumber).
# Usage: check-stored-reads.sh [ROOT], ROOT the source tree (default: this script's repository).
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
folders=(reports sheets pricing screens regions youin hijun shell import income_cost)
dirs=()
for f in "${folders[@]}"; do [ -d "$root/src/$f" ] && dirs+=("$root/src/$f"); done
[ ${#dirs[@]} -eq 0 ] && { echo "no page, sheet or screen sources under $root/src" >&2; exit 2; }
# Each file read whole, so that white space between the parts of a conversion may hold line
# breaks; a find is reported at the line where it starts.
found=$(find "${dirs[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 perl -0777 -ne '
  # one argument, which may hold calls nested to any depth: COLDATA(name.section(QLatin1Char('='), 0, 0))
  my $argument = qr/(?:[^(),;]|(\((?:[^()]++|(?-1))*\)))*/;
  my $conversion = qr/\b(?:COLDATA|field)\s*\($argument\)(?:\s*\))*\s*\.\s*to(?:Long|Double|Int|Integer|Single|Currency)\s*\(/;
  my $wrapped = qr/\bVariant\(\s*[\w.>-]*\s*COLDATA\(/;
  while (/$conversion|$wrapped/g) {
    my $line = 1 + (substr($_, 0, $-[0]) =~ tr/\n//);
    (my $text = $&) =~ s/\s+/ /g;
    print "$ARGV:$line: $text\n";
  }')
if [ -n "$found" ]; then
  echo "stored values converted outside the record layer's readers:"
  echo "${found//$root\//}"
  exit 1
fi
echo "every stored value read through a reader in ${#dirs[@]} folders"
