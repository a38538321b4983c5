#include "reports/kit/FieldWriter.h"

#include "HostileValues.h"
#include "platform/Currency.h"
#include "platform/Variant.h"
#include "records/StoredCell.h"
#include "reports/kit/ReportRun.h"
#include "ScriptedMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace Qt::StringLiterals;

// What a run tells of the field written after a value was printed (a box is expected, or none):
// "" when nothing.
QString toldOf(ReportRun& run, const QString& printed, bool box)
{
    run.FieldWritten(u"F_X"_s, printed);
    ScriptedMessages boxes;
    if (box)
        boxes.answer(MessageAnswer::Ok);
    run.TellNotes();
    return boxes.shown().isEmpty() ? QString() : boxes.shown().first().text.section(u"\r\n"_s, -1);
}

// Every way a stored number reaches a page prints it, or prints blank and tells the run why: a
// number within the money range the pages compute in prints; past it (the smallest 64-bit whole
// number, 1e308), no number and a subnormal print blank.
TEST(FieldWriter, NumbersPastTheMoneyRangeOrNoNumberPrintBlankAndNamed)
{
    struct Case {
        const char* what;
        double value;
        const char* printed; // by "#,##0"; "" blank
        QString told;
    };
    QList<Case> cases{
        {"zero", 0, "0", {}},
        {"a price", -1234567, "-1,234,567", {}},
        {"the money range's edge", 922337203685477.0, "922,337,203,685,477", {}},
        {"the largest double within the range", 922337203685477.5, "922,337,203,685,478", {}},
        {"the smallest double within the range", -922337203685477.5, "-922,337,203,685,478", {}},
        {"the nearest double past the range (the limit's own)", 922337203685477.625, "", u"：F_X（範囲外の数値です）"_s},
        {"its negative", -922337203685477.625, "", u"：F_X（範囲外の数値です）"_s},
    };
    for (const HostileValue& hostile : kHostileValues)
        cases.append({hostile.what, hostile.value, "", u"：F_X（"_s + QString::fromUtf8(hostile.reason) + u"）"_s});
    ColInfo figure;
    figure.fieldName = u"F_X"_s;
    figure.kind = ColumnKind::Figure;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StoredCell cell(figure, Variant(c.value));
        // The formatted number, the stored value as it is, and a symbol kept as a number.
        for (int way = 0; way < 3; ++way) {
            ReportRun run;
            const QString text = way == 0   ? PrintNumber(run, c.value, u"#,##0"_s)
                                 : way == 1 ? PrintValue(run, cell)
                                            : PrintSymbol(run, u"公-"_s, cell);
            EXPECT_EQ(text.isEmpty(), QString::fromLatin1(c.printed).isEmpty()) << way << " " << text.toStdString();
            if (way == 0) {
                EXPECT_EQ(text, QString::fromLatin1(c.printed));
            }
            EXPECT_EQ(toldOf(run, text, !c.told.isEmpty()), c.told) << way;
        }
    }
}

} // namespace
