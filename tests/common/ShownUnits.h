#pragma once
// Whether every number box and number grid column of a screen shows the unit it reads numbers
// in: the word beside a box (its buddy label), a unit in brackets in the caption before it and
// the unit in brackets in a column's header are the unit the box or cell reads with, and "5",
// "5%", "0.05" and "500" (a value 100 times off) each give what the shown unit says, or a refusal
// that names that unit.
#include "widgets/grid/SpreadGrid.h"
#include "widgets/grid/SpreadText.h"
#include "widgets/NumberEntry.h"
#include "widgets/NumberInput.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ShownUnits {

inline constexpr NumberUnit kUnits[] = {NumberUnit::Yen,         NumberUnit::YenPerSquareMetre, NumberUnit::YenPerAre,
                                        NumberUnit::SquareMetre, NumberUnit::Metre,             NumberUnit::Millimetre,
                                        NumberUnit::Percent,     NumberUnit::Fraction,          NumberUnit::Years,
                                        NumberUnit::Months,      NumberUnit::Megabytes};

// The unit a caption shows: the word beside a box, or the unit in brackets in a header or a
// caption ("(円/㎡)", "（％）"); Count where it shows none. More than one is a failure.
inline NumberUnit shownIn(const QString& caption, bool bracketed)
{
    const QString folded = caption.normalized(QString::NormalizationForm_KC);
    NumberUnit found = NumberUnit::Count;
    int count = 0;
    for (const NumberUnit unit : kUnits) {
        const QString word = NumberUnits::shown(unit).normalized(QString::NormalizationForm_KC);
        if (bracketed ? folded.contains(u'(' + word + u')') : folded == word) {
            found = unit;
            ++count;
        }
    }
    EXPECT_LE(count, 1) << caption.toStdString();
    return found;
}

// What the typed texts give in an input of that range, against what the shown unit says of them.
inline void readsAsShown(const NumberRange& range, NumberUnit shown, const std::string& where)
{
    EXPECT_EQ(range.unit, shown) << where << ": shows " << NumberUnits::shown(shown).toStdString() << ", reads "
                                 << NumberUnits::shown(range.unit).toStdString();
    for (const QString& typed : {QStringLiteral("5"), QStringLiteral("5%"), QStringLiteral("0.05"), QStringLiteral("500")}) {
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

// The caption a user reads before the box: the nearest label on its left, level with it, that
// is no other box's unit.
inline QString captionBefore(const QWidget& screen, const NumberInput& box, const QList<QLabel*>& labels)
{
    const QRect at(box.mapTo(&screen, QPoint()), box.size());
    const QLabel* nearest = nullptr;
    for (const QLabel* label : labels) {
        if ((label->buddy() && label->buddy() != &box) || !label->isVisibleTo(&screen) || label->text().isEmpty())
            continue;
        const QRect r(label->mapTo(&screen, QPoint()), label->size());
        if (r.center().y() < at.top() || r.center().y() > at.bottom() || r.right() >= at.left())
            continue;
        if (!nearest || r.right() > nearest->mapTo(&screen, QPoint(nearest->width() - 1, 0)).x())
            nearest = label;
    }
    return nearest ? nearest->text() : QString();
}

// Every number box of the screen, by the words a user reads with it: the label that is its buddy
// and the caption before it, which name no unit but its own.
inline int checkBoxes(const QWidget& screen, const std::string& where)
{
    int boxes = 0;
    const QList<QLabel*> labels = screen.findChildren<QLabel*>();
    for (NumberInput* box : screen.findChildren<NumberInput*>()) {
        QString beside;
        for (const QLabel* label : labels) {
            if (label->buddy() == box)
                beside = label->text();
        }
        const std::string name = where + " " + box->objectName().toStdString();
        const QString caption = captionBefore(screen, *box, labels);
        const NumberUnit byLabel = shownIn(beside, false), byCaption = shownIn(caption, true);
        if (byCaption != NumberUnit::Count)
            EXPECT_EQ(byCaption, box->unit()) << name << ": the caption " << caption.toStdString() << " names another unit";
        readsAsShown({box->minimum(), box->maximum(), box->decimals(), box->unit()},
                     byLabel != NumberUnit::Count ? byLabel : byCaption, name);
        ++boxes;
    }
    return boxes;
}

// The header of a grid's cell; by default the head row's.
using HeaderOf = std::function<QString(const SpreadGrid&, int col, int row)>;

// Every number column of the grid: its column type and each of its rows.
inline void checkGrid(const SpreadGrid& grid, const std::string& where, const HeaderOf& headerOf = {})
{
    for (int col = 1; col <= grid.maxCols(); ++col) {
        for (int row = headerOf ? 1 : -1; row <= grid.maxRows(); ++row) {
            if (row == 0)
                continue;
            const SpreadCellStyle& cell = grid.cellStyle(col, row);
            if (!isNumericKind(cell.kind))
                continue;
            const QString header = headerOf ? headerOf(grid, col, row) : grid.text(col, 0);
            readsAsShown(SpreadText::rangeOf(cell), shownIn(header, true),
                         where + " " + grid.objectName().toStdString() + " " + header.toStdString());
        }
    }
}

} // namespace ShownUnits
