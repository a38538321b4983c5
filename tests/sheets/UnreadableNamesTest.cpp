// The print-error box names a stored number no conversion takes by the screen that enters it and
// the field's name: for every number column of every table a sheet screen enters, the screen is
// the one the window's title names and the field's name reads as words that screen shows.
#include "PriceFixture.h"
#include "ShownWords.h"
#include "records/ColumnTable.h"
#include "records/UnreadableNumbers.h"
#include "reports/kit/FieldLabels.h"

namespace {

struct UnreadableNames : PriceSheetTest {
    void SetUp() override
    {
        PriceSheetTest::SetUp();
        addNeighbourhoods(1);
    }
};

bool isNumber(dao::FieldType type)
{
    switch (type) {
    case dao::FieldType::Byte:
    case dao::FieldType::Integer:
    case dao::FieldType::Long:
    case dao::FieldType::Currency:
    case dao::FieldType::Single:
    case dao::FieldType::Double: return true;
    default: return false;
    }
}

// The keys that place a row, which no screen shows.
bool isKey(const ColInfo& column)
{
    static const QStringList kKeys{u"F_CODE"_s, u"F_JYOKYO_CODE"_s, u"F_ROW"_s};
    return column.kind == ColumnKind::Key || kKeys.contains(column.fieldName);
}

} // namespace

TEST_F(UnreadableNames, EveryNumberColumnIsNamedByWordsItsScreenShows)
{
    const struct {
        const char* table;
        const char* form;
    } screens[] = {{"T_SHUEKICHOKU", "FrmShuekiChoku"}, {"T_SHUEKIKAN", "FrmShuekiKan"}, {"T_SEKISAN", "FrmSekisan"},
                   {"T_OPTION02", "FrmChosei"},    {"T_JITENSHUSEICALC", "FrmJitenShusei"}};
    const QString reason = u"範囲外の数値です"_s;
    for (const auto& [table, form] : screens) {
        SCOPED_TRACE(form);
        auto* screen = openScreen<SheetScreen>(QString::fromLatin1(form));
        ASSERT_NE(screen, nullptr);
        if (auto* list = screen->findChild<QTreeWidget*>(u"Lvw"_s); list && list->topLevelItemCount() > 0)
            openItem(0);
        const QString screenName = UnreadableNumberScreen(QString::fromLatin1(table));
        const auto kc = [](const QString& text) { return text.normalized(QString::NormalizationForm_KC); };
        EXPECT_TRUE(kc(screen->windowTitle()).startsWith(kc(screenName + u"：【"_s)))
            << screen->windowTitle().toStdString();
        // a grid's row or case by its number, as the sheet's own note names it
        QSet<QString> rows;
        for (const SpreadGrid* grid : screen->findChildren<SpreadGrid*>())
            for (int row = 1; row <= grid->maxRows(); ++row)
                rows << u"%1行目"_s.arg(row) << u"事例%1"_s.arg(row);
        const QSet<QString> words = shownWords(*screen) + rows;
        for (const ColInfo& column : ColumnTable::of(QString::fromLatin1(table))->columns()) {
            if (!isNumber(column.type) || isKey(column))
                continue;
            const QString line =
                FieldLabels::OfUnreadable({screenName, QString(), column.fieldName, column.caption, reason, QString::fromLatin1(table)});
            const QString prefix = screenName + u"："_s;
            const QString suffix = u"（"_s + reason + u"）"_s;
            ASSERT_TRUE(line.startsWith(prefix) && line.endsWith(suffix)) << line.toStdString();
            const QString name = line.mid(prefix.size(), line.size() - prefix.size() - suffix.size());
            // whole shown words, and a caption besides the row
            EXPECT_EQ(unshownPart(name, words), QString()) << column.fieldName.toStdString() << " " << name.toStdString();
            EXPECT_NE(unshownPart(name, rows), QString()) << column.fieldName.toStdString() << " " << name.toStdString();
        }
        MduMain::UnloadFormInstance(screen);
    }
}
