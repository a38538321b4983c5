#!/usr/bin/env bash
# The glossary path check passes a glossary whose paths exist and fails on each kind of stale one.
. "$(dirname "$0")/selftest-lib.sh" check-glossary-paths.sh
mkdir -p "$work/docs" "$work/src/youin" "$work/data/columns"
touch "$work/src/youin/YouinGrid.cpp" "$work/data/columns/T_JYOKYO.tsv"
good='| `SetSpdKobetsuJyutaku` | `src/youin/YouinGrid.cpp` `YouinGrid::SetSpdLayout`, `data/columns/<table>.tsv`, `src/youin/` | x |'
printf '%s\n' "$good" > "$work/docs/GLOSSARY.md"
expect_passes "a glossary with existing paths"
stale=(
  '| `X` | `src/youin/YouinGrid.h` | a file that is not there |'
  '| `X` | `src/reports/kit/` | a folder that is not there |'
  '| `X` | `data/survey/<kind>.json` | a pattern nothing matches |'
  '| `X` | `tests/youin/YouinGridTest.cpp` `YouinGridTest` | a test file that is not there |'
)
for line in "${stale[@]}"; do
  printf '%s\n%s\n' "$good" "$line" > "$work/docs/GLOSSARY.md"
  expect_caught "$line"
done
selftest_end "every stale path was caught"
