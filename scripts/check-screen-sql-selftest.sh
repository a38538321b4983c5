#!/usr/bin/env bash
# The screen SQL check passes a clean tree and fails on each kind of planted query.
set -u
check="$(cd "$(dirname "$0")" && pwd)/check-screen-sql.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/regions"
clean='    MessageService::show(QStringLiteral("削除します。よろしいですか？")); // SELECT in a comment'
printf '%s\n' "$clean" > "$work/src/regions/FrmClean.cpp"
if ! "$check" "$work" > /dev/null; then echo "FAIL: a clean tree was refused"; exit 1; fi
status=0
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
    if "$check" "$work" > /dev/null; then
      echo "FAIL: not caught in $name: $line"
      status=1
    fi
    rm "$work/src/regions/$name"
  done
done
[ $status -eq 0 ] && echo "every planted query was caught"
exit $status
