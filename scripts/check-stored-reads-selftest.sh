#!/usr/bin/env bash
# The stored-read check passes a clean tree and fails on each way of reaching the record layer's
# raw reads from outside it, in any folder.
. "$(dirname "$0")/selftest-lib.sh" check-stored-reads.sh
mkdir -p "$work/src/records" "$work/src/reports"
printf '%s\n' '#include "records/RecordAccess.h"' 'const Variant v = RecordAccess::Value(rec, 1);' > "$work/src/records/Layer.cpp"
printf '%s\n' 'const double price = rec.Cell(QStringLiteral("F_HYOKA_KAKAKU")).Number();' \
  'rec.COLDATA(QStringLiteral("F_FUGOU"), rec.Cell(QStringLiteral("F_NO")).Copy()); // moved as it is' > "$work/src/reports/Clean.cpp"
expect_passes "a clean tree"
planted=(
  '#include "records/RecordAccess.h"'
  '#include <records/RecordAccess.h>'
  '#include "../records/RecordAccess.h"'
  'const qint32 kind = RecordAccess::Value(rec, QStringLiteral("F_CHIIKI_KBN")).toLong();'
  $'const qint32 n = RecordAccess\n    ::Field(*rs, QStringLiteral("F_CODE")).toLong();'
  'class RecordAccess { public: static Variant Value(const RecordBase& r, int c); };'
)
for folder in reports sheets pricing screens regions youin hijun/forms shell import income_cost widgets platform foundation; do
  mkdir -p "$work/src/$folder"
  for line in "${planted[@]}"; do
    printf '%s\n' "$line" > "$work/src/$folder/Planted.h"
    expect_caught "$line (in $folder)"
    rm "$work/src/$folder/Planted.h"
  done
done
selftest_end "every way to the raw reads was caught"
