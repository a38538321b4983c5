#pragma once
// Report page 7, the time-correction rate sheet (Rpt_04-01_JitenShusei) of one neighbourhood:
// the start of the correction and the price date, and eight sections of evidence with their
// rates and memos; a section the neighbourhood does not print is struck through. The published,
// base and appraiser memos begin with their period tables, aligned in columns by Shift-JIS bytes
// (the template sets them in a font whose half-width glyph is half a full-width one).
#include "reports/kit/ReportContract.h"

#include <QString>

#include <cstdint>

class ClsJitenShusei;
class PageContext;
class ReportRun;
class ClsTTRJyokyo;
class ClsTTRTitle;

namespace RptJitenShusei {

inline constexpr char kTemplate[] = "Rpt_04-01_JitenShusei";

ReportContract Contract();

// The memo of the published (bKijun False) or base section: the period table three periods a
// group, then "期間対応変動率", the formula text and the memo.
QString KoujiMemo(ReportRun& run, const ClsJitenShusei& js, const ClsTTRJyokyo& jyokyo, bool bKijun);
// The memo of the appraiser section: a line per period, then "期間対応変動率", the formula text
// and the memo.
QString KanteishiMemo(ReportRun& run, const ClsJitenShusei& js, const ClsTTRJyokyo& jyokyo);

// Opens, fills and outputs the page.
void Print(PageContext& ctx, const ClsJitenShusei& js, const ClsTTRJyokyo& jyokyo, const ClsTTRTitle& title,
           std::int32_t mode);

} // namespace RptJitenShusei
