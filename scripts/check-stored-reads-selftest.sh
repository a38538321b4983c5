#!/usr/bin/env bash
# The stored-read check passes a clean tree and fails on each kind of planted conversion, in each
# folder it covers.
. "$(dirname "$0")/selftest-lib.sh" check-stored-reads.sh
mkdir -p "$work/src/reports"
clean=(
  'const double price = rec.Number(QStringLiteral("F_HYOKA_KAKAKU"));'
  'const qint32 code = rec.Whole(QStringLiteral("F_CODE"));'
  'rec.COLDATA(QStringLiteral("F_FUGOU"), Variant(m_num->value().toLong())); // a value stored, not read'
  'const int n = ui->cbo->currentData().toInt();'
  $'rec.COLDATA(QStringLiteral("F_FUGOU"), Variant(m_num->value()\n    .toLong())); // stored, not read'
  'const auto keta = StoredValue::Code(row, QStringLiteral("F_KETA"));'
)
printf '%s\n' "${clean[@]}" > "$work/src/reports/Clean.cpp"
expect_passes "a clean tree"
planted=(
  'const qint32 kind = rec.COLDATA(QStringLiteral("F_CHIIKI_KBN")).toLong();'
  'const double hendo = row.COLDATA(QStringLiteral("F_HENDO")).toDouble();'
  'const qint32 n = MduMain::NullToZero(rec->COLDATA(QString::fromLatin1(name))).toLong();'
  'const int page = stored.COLDATA(column).toInt();'
  $'if (row.COLDATA(test.section(QLatin1Char(\'=\'), 0, 0)).toDouble() == 0)'
  'codes.append(MduMain::NullToZero(rs->field(QStringLiteral("F_CODE"))).toLong());'
  'const Variant keta = Variant(row.COLDATA(QStringLiteral("F_KETA")));'
  $'const qint32 kind = rec.COLDATA(QStringLiteral("F_CHIIKI_KBN"))\n                         .toLong();'
  $'const double hendo = row.COLDATA(\n    QStringLiteral("F_HENDO")).toDouble();'
  $'const qint32 n = MduMain::NullToZero(rec->COLDATA(QString::fromLatin1(name)))\n    .toLong();'
  $'const Variant keta = Variant(\n    row.COLDATA(QStringLiteral("F_KETA")));'
)
for folder in reports sheets pricing screens regions youin hijun/forms shell import import/wizards income_cost; do
  mkdir -p "$work/src/$folder"
  for line in "${planted[@]}"; do
    printf '%s\n' "$line" > "$work/src/$folder/Planted.cpp"
    expect_caught "$line (in $folder)"
    rm "$work/src/$folder/Planted.cpp"
  done
done
selftest_end "every planted conversion was caught"
