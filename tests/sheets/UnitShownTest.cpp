// Every number box and number column of the sheet screens shows the unit it reads numbers in:
// the word beside a box (its buddy label) and the unit in a column's header are the unit the box
// or cell reads with. "5", "5%", "0.05" and "500" (a value 100 times off) each give what the
// shown unit says, or a refusal that names that unit.
#include "PriceFixture.h"
#include "widgets/NumberEntry.h"
#include "widgets/NumberInput.h"
#include "widgets/grid/SpreadText.h"

#include <QLabel>

namespace {

constexpr NumberUnit kUnits[] = {NumberUnit::Yen,     NumberUnit::YenPerSquareMetre, NumberUnit::YenPerAre,
                                 NumberUnit::SquareMetre, NumberUnit::Metre,      NumberUnit::Millimetre,
                                 NumberUnit::Percent, NumberUnit::Fraction,       NumberUnit::Years,
                                 NumberUnit::Months,  NumberUnit::Megabytes};

// The unit a caption shows: the word beside a box, or the unit in brackets in a header; Count
// where it shows none. More than one is a failure.
NumberUnit shownIn(const QString& caption, bool bracketed)
{
    NumberUnit found = NumberUnit::Count;
    int count = 0;
    for (const NumberUnit unit : kUnits) {
        const QString word = NumberUnits::shown(unit);
        if (bracketed ? caption.contains(u'(' + word + u')') : caption == word) {
            found = unit;
            ++count;
        }
    }
    EXPECT_LE(count, 1) << caption.toStdString();
    return found;
}

// What the typed texts give in an input of that range, against what the shown unit says of them.
void readsAsShown(const NumberRange& range, NumberUnit shown, const std::string& where)
{
    EXPECT_EQ(range.unit, shown) << where << ": shows " << NumberUnits::shown(shown).toStdString() << ", reads "
                                 << NumberUnits::shown(range.unit).toStdString();
    for (const QString& typed : {u"5"_s, u"5%"_s, u"0.05"_s, u"500"_s}) {
        SCOPED_TRACE(where + " typed " + typed.toStdString());
        double said = 0;
        const bool saysNumber = NumberEntry::number(typed, said, shown);
        const NumberEntry::Reading read = NumberEntry::read(typed, range);
        if (read.verdict == NumberEntry::Reading::Number) {
            EXPECT_TRUE(saysNumber);
            EXPECT_DOUBLE_EQ(read.value, said);
        } else {
            EXPECT_EQ(read.verdict, NumberEntry::Reading::Refused);
            if (shown != NumberUnit::Count) {
                const QString refusal = NumberEntry::refusal(range, typed);
                EXPECT_TRUE(refusal.contains(NumberUnits::name(shown))) << refusal.toStdString();
            }
        }
    }
}

struct UnitShown : PriceSheetTest {
    void SetUp() override
    {
        PriceSheetTest::SetUp();
        addNeighbourhoods(1);
    }
};

} // namespace

TEST_F(UnitShown, EveryNumberBoxAndColumnShowsTheUnitItReadsIn)
{
    const char* const screens[] = {"FrmShuekiChoku", "FrmShuekiKan", "FrmSekisan", "FrmHyojunKakaku",
                                   "FrmHijunKakaku", "FrmChosei",    "FrmBaishuKakaku"};
    for (const char* form : screens) {
        SCOPED_TRACE(form);
        auto* sheet = open<SheetScreen>(QString::fromLatin1(form));
        ASSERT_NE(sheet, nullptr);
        openListItem(sheet, 0);
        int boxes = 0;
        const QList<QLabel*> labels = sheet->findChildren<QLabel*>();
        for (NumberInput* box : sheet->findChildren<NumberInput*>()) {
            QString beside;
            for (const QLabel* label : labels) {
                if (label->buddy() == box)
                    beside = label->text();
            }
            readsAsShown({box->minimum(), box->maximum(), box->decimals(), box->unit()}, shownIn(beside, false),
                         std::string(form) + " " + box->objectName().toStdString());
            ++boxes;
        }
        EXPECT_GT(boxes, 0);
        for (const SpreadGrid* grid : sheet->findChildren<SpreadGrid*>()) {
            // a header in the head row, or in the two label rows over the rental cases
            const bool labelRows = grid->objectName() == u"Spd(1)"_s && QLatin1String(form) == QLatin1String("FrmShuekiChoku");
            for (int col = 1; col <= grid->maxCols(); ++col) {
                for (int row = 1; row <= grid->maxRows(); ++row) {
                    const SpreadCellStyle& cell = grid->cellStyle(col, row);
                    if (!isNumericKind(cell.kind))
                        continue;
                    // a rental case's correction is headed once over both of its lines
                    const QString lower = labelRows ? grid->text(col, 2) : QString();
                    const QString header = !labelRows           ? grid->text(col, 0)
                                           : row % 2 || lower.isEmpty() ? grid->text(col, 1)
                                                                        : lower;
                    readsAsShown(SpreadText::rangeOf(cell), shownIn(header, true),
                                 std::string(form) + " " + grid->objectName().toStdString() + " " + header.toStdString());
                }
            }
        }
        MduMain::UnloadFormInstance(sheet);
    }
}
