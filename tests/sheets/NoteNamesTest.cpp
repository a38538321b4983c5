// The note under an income or cost sheet names a value by the caption the screen shows it under:
// each part of the name of every computed field and of every field a number box or cell shows (a box's line and the word before it, a column's
// header and the row) stands among the screen's own texts, a row named by its number.
#include "SheetFixture.h"
#include "income_cost/DependencyTable.h"
#include "income_cost/ShownCells.h"
#include "records/ColumnTable.h"
#include "sheets/frame/SheetForms.h"
#include "sheets/income/IncomeSheet.h"

#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>

#include <cmath>

namespace {

struct NoteNames : SheetTest {
    void SetUp() override
    {
        SheetTest::SetUp();
        SheetForms::Register();
        addNeighbourhoods(1);
    }
};

// Every text the screen shows: labels, frame titles, grid headers and the cells of text.
QString screenTexts(const QWidget* screen)
{
    QStringList texts;
    for (const QLabel* label : screen->findChildren<QLabel*>())
        texts << label->text();
    for (const QGroupBox* box : screen->findChildren<QGroupBox*>())
        texts << box->title();
    for (const SpreadGrid* grid : screen->findChildren<SpreadGrid*>()) {
        for (int row = 0; row <= grid->maxRows(); ++row)
            for (int col = 1; col <= grid->maxCols(); ++col)
                if (row == 0 || !isNumericKind(grid->cellStyle(col, row).kind))
                    texts << grid->text(col, row);
    }
    return texts.join(u'\n');
}

} // namespace

TEST_F(NoteNames, EveryComputedValueIsNamedByWordsTheScreenShows)
{
    const struct {
        const char* form;
        const char* rules;
        const char* table;
    } screens[] = {{"FrmShuekiChoku", "ShuekiChoku", "T_SHUEKICHOKU"},
                   {"FrmShuekiKan", "ShuekiKan", "T_SHUEKIKAN"},
                   {"FrmSekisan", "Sekisan", "T_SEKISAN"}};
    for (const auto& [form, rules, table] : screens) {
        SCOPED_TRACE(form);
        auto* sheet = open<IncomeSheet>(QString::fromLatin1(form));
        ASSERT_NE(sheet, nullptr);
        openListItem(sheet, 0);
        const QString texts = screenTexts(sheet);
        // what the note can name: a computed value, and any value too large for the box or cell
        // that shows it
        QStringList named = DependencyTable::of(QString::fromLatin1(rules))->computed();
        ASSERT_FALSE(named.isEmpty());
        for (const ColInfo& column : ColumnTable::of(QString::fromLatin1(table))->columns()) {
            if (!named.contains(column.fieldName) && std::isfinite(ShownCells::maximum(QString::fromLatin1(rules), column.fieldName)))
                named << column.fieldName;
        }
        for (const QString& field : named) {
            const QString name = sheet->Caption(field);
            for (const QString& part : name.split(QRegularExpression(u"[：()]"_s), Qt::SkipEmptyParts)) {
                if (!part.contains(QRegularExpression(u"^(\\d+行目|事例\\d)$"_s))) {
                    EXPECT_TRUE(texts.contains(part)) << field.toStdString() << " " << name.toStdString() << ": " << part.toStdString();
                }
            }
        }
        MduMain::UnloadFormInstance(sheet);
    }
}
