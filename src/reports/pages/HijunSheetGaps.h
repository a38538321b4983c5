#pragma once
// The columns of the comparison-price sheet that rest on factor differences the adopted
// comparison tables cannot give: a case's standardisation (e) when its region's factor set
// against its cases has such a factor, a similar region's area difference (f) when the
// neighbourhood's set against its similar regions has one. The screen marks those cells and the
// page those columns, each with the note the difference screen gives.
#include <QSet>
#include <QStringList>

class ClsTTRJyokyo;
class PageContext;
struct HijunCaseRow;

struct HijunSheetGaps {
    // Each factor without a difference: why (the table and the region), the factor kind and the factor.
    QStringList lines;
    // The regions whose cases' differences lack a factor: "" the neighbourhood, else a similar region's symbol.
    QSet<QString> standardisation;
    // The similar regions' area differences lack a factor.
    bool area = false;

    bool standardisationOf(const HijunCaseRow& row) const;
    bool areaOf(const HijunCaseRow& row) const;
};

// The neighbourhood's gaps, from its factor sets as the card and the folder of the context hold them.
HijunSheetGaps FindHijunSheetGaps(const PageContext& ctx, const ClsTTRJyokyo& jyokyo);
