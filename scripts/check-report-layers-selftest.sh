#!/usr/bin/env bash
# The report layer check passes a clean tree and fails on each kind of planted include.
. "$(dirname "$0")/selftest-lib.sh" check-report-layers.sh
r="$work/src/reports"
mkdir -p "$r/kit" "$r/pages" "$r/sheets" "$r/kijun" "$r/runs" "$r/screens"
printf '#include "reports/kit/PageSink.h"\n' > "$r/kit/PageContext.h"
printf '#include "reports/kit/PageContext.h"\n' > "$r/pages/RptHyoshi.cpp"
printf '#include "reports/kit/PageContext.h"\n' > "$r/kijun/KijunFrame.cpp"
printf '#include "reports/pages/RptHyoshi.h"\n#include "screens/MainFrame.h"\n' > "$r/runs/ClsRpt_CoRpt.cpp"
printf '#include "reports/runs/ClsRpt_CoRpt.h"\n#include "reports/kit/MduPrint.h"\n' > "$r/screens/FrmHyokaPrint.cpp"
expect_passes "a clean tree"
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
  expect_caught "$entry"
  if [ -e "$file.keep" ]; then mv "$file.keep" "$file"; else rm "$file"; fi
done
selftest_end "every planted include was caught"
