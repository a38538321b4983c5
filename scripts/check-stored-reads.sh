#!/usr/bin/env bash
# Fails when code outside the record layer (src/records) names RecordAccess, the layer's raw reads.
# A stored value leaves the layer only as a cell of its column's kind (StoredCell): the raw getter
# of a record's column is private to RecordBase and a recordset's field wants a leave only
# RecordAccess makes, so a raw read elsewhere does not compile. What the compiler cannot refuse is
# a file that includes RecordAccess.h, or declares a class of that name to befriend itself: this
# check refuses the name itself in any spelling. Tests, benches and fuzz targets may read raw.
# Usage: check-stored-reads.sh [ROOT], ROOT the source tree (default: this script's repository).
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
[ -d "$root/src/records" ] || { echo "no record layer under $root/src" >&2; exit 2; }
# Dao.h names it once: the recordsets' leave befriends it.
found=$(grep -rnw --include='*.cpp' --include='*.h' 'RecordAccess' "$root/src" | grep -v "^$root/src/records/" \
  | grep -v "^$root/src/platform/database/Dao.h:")
if [ -n "$found" ]; then
  echo "raw stored reads outside the record layer:"
  echo "${found//$root\//}"
  exit 1
fi
echo "no raw stored read outside the record layer"
