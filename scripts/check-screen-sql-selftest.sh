#!/usr/bin/env bash
# The screen SQL check passes a clean tree and fails on each kind of planted query.
. "$(dirname "$0")/selftest-lib.sh" check-screen-sql.sh
mkdir -p "$work/src/regions"
clean='    MessageService::show(QStringLiteral("削除します。よろしいですか？")); // SELECT in a comment'
printf '%s\n' "$clean" > "$work/src/regions/FrmClean.cpp"
expect_passes "a clean tree"
planted=(
  'rs = db.openSnapshot(QStringLiteral("SELECT * FROM T_JYOKYO"));'
  'db.execute(QStringLiteral("DELETE FROM %1 WHERE x").arg(t));'
  'db.execute(QStringLiteral("UPDATE \"T_TITLE\" SET a = 1"));'
  'db.execute(u"INSERT INTO T_X VALUES (1)"_s);'
  'rs = db.openDynaset(t, QStringLiteral("F_CODE = ?"), {code});'
)
for name in FrmPlanted.cpp RegionScreenPlanted.cpp PanPlanted.cpp; do
  for line in "${planted[@]}"; do
    printf '%s\n' "$line" > "$work/src/regions/$name"
    expect_caught "$line (in $name)"
    rm "$work/src/regions/$name"
  done
done
selftest_end "every planted query was caught"
