// The note under an income or cost sheet names a value by the caption the screen shows it under:
// each part of the name of every computed field and of every field a number box or cell shows (a box's line and the word before it, a column's
// header and the row) is a whole word the screen shows, a row named by its number.
#include "SheetFixture.h"
#include "ShownWords.h"
#include "income_cost/DependencyTable.h"
#include "income_cost/ShownCells.h"
#include "records/ColumnTable.h"
#include "sheets/frame/SheetForms.h"
#include "sheets/income/IncomeSheet.h"

#include <QHBoxLayout>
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
        const QSet<QString> words = shownWords(*sheet, sheet->findChild<QLabel*>(u"LblUncomputed"_s));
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
            const QString shown = name.normalized(QString::NormalizationForm_KC).remove(QRegularExpression(u"\\s"_s));
            for (const QString& part : shown.split(QRegularExpression(u"[:()]+"_s), Qt::SkipEmptyParts)) {
                if (!part.contains(QRegularExpression(u"^(\\d+行目|事例\\d)$"_s))) {
                    EXPECT_TRUE(words.contains(part)) << field.toStdString() << " " << name.toStdString() << ": " << part.toStdString();
                }
            }
        }
        MduMain::UnloadFormInstance(sheet);
    }
}

// A name reads as the window shows it: whole captions of what is shown, each two joined by a join
// word or bracket; a caption of a label not shown, or two captions run together, are no reading.
TEST(ShownWordsReading, OnlyShownCaptionsJoinedByAJoinWord)
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    for (const QString& caption : {u"月額支払賃料"_s, u"円"_s, u"1事例"_s})
        row->addWidget(new QLabel(caption));
    auto* hidden = new QLabel(u"地積"_s);
    row->addWidget(hidden);
    hidden->hide();
    window.show();
    const QSet<QString> words = shownWords(window);
    const struct {
        QString name;
        bool reads;
    } cases[] = {
        {u"月額支払賃料（円）"_s, true}, {u"月額支払賃料の円"_s, true}, {u"月額支払賃料：1事例"_s, true},
        {u"月額支払賃料円"_s, false},    {u"円1事例"_s, false},       {u"地積"_s, false},
        {u"月額支払賃料の地積"_s, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unshownPart(c.name, words).isEmpty(), c.reads) << c.name.toStdString();
}
