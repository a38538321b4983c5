#!/usr/bin/env bash
# The report layer check passes a clean tree and fails on each kind of planted include.
set -u
check="$(cd "$(dirname "$0")" && pwd)/check-report-layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
r="$work/src/reports"
mkdir -p "$r/kit" "$r/pages" "$r/sheets" "$r/kijun" "$r/runs" "$r/screens"
printf '#include "reports/kit/PageSink.h"\n' > "$r/kit/PageContext.h"
printf '#include "reports/kit/PageContext.h"\n' > "$r/pages/RptHyoshi.cpp"
printf '#include "reports/kit/PageContext.h"\n' > "$r/kijun/KijunFrame.cpp"
printf '#include "reports/pages/RptHyoshi.h"\n#include "screens/MainFrame.h"\n' > "$r/runs/ClsRpt_CoRpt.cpp"
printf '#include "reports/runs/ClsRpt_CoRpt.h"\n#include "reports/kit/MduPrint.h"\n' > "$r/screens/FrmHyokaPrint.cpp"
if ! "$check" "$work" > /dev/null; then echo "FAIL: a clean tree was refused"; exit 1; fi
status=0
planted=(
  'pages/RptSekisan.cpp:#include "reports/runs/ClsRpt_CoRpt.h"'
  'sheets/KobetsuFrame.h:#include "reports/runs/ClsRpt_CoRpt.h"'
  'kijun/KijunFrame.cpp:  #  include "reports/runs/ClsRpt_CoRpt.h"'
  'kit/MduPrint.cpp:#include "reports/screens/VR_PREV.h"'
  'kit/MduPrint.cpp:#include "screens/MainFrame.h"'
  'kit/PrintJob.cpp:#include "reports/pages/RowFields.h"'
  'sheets/ChiikiFrame.cpp:#include "reports/pages/PageFields.h"'
  'runs/PrintRun.cpp:#include "reports/screens/FrmHyokaPrint.h"'
  'engine/Old.cpp:#include "reports/kit/MduPrint.h"'
)
for entry in "${planted[@]}"; do
  file="$r/${entry%%:*}"
  mkdir -p "$(dirname "$file")"
  cp "$file" "$file.keep" 2> /dev/null
  printf '%s\n' "${entry#*:}" >> "$file"
  if "$check" "$work" > /dev/null 2>&1; then
    echo "FAIL: not caught: $entry"
    status=1
  fi
  if [ -e "$file.keep" ]; then mv "$file.keep" "$file"; else rm "$file"; fi
done
[ $status -eq 0 ] && echo "every planted include was caught"
exit $status
