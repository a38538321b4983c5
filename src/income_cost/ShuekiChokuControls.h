#pragma once
#include "platform/NumberUnit.h"
#include "platform/UsualBound.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class ColumnTable;
struct Quantity;

// Which control of the direct income-approach screen shows and edits which field of the sheet,
// read once from data/income_cost/ShuekiChokuControls.tsv: the number, text and combo boxes by
// name ("ImNum(18)", "ImTxt(0)", "Cbo(2)"), the cells of the floor and rental-case grids, the
// number formats and the Enter order. A number's range and usual values are its field's quantity's
// (data/columns, Kind "figure <quantity>").
class ShuekiChokuControls {
public:
    enum class Role { Edit, Show, Average };

    // A number box's or cell's display format and places, and the range and usual values its
    // field's quantity gives at those places.
    struct NumberClass {
        QString format;
        int decimals = 0;
        double minimum = 0;
        double maximum = 0;
        UsualBound usual; // a value past it is taken and said to be unusual
    };
    // The number cells of a grid column: their class and the unit they read; no class for a
    // column of other cells.
    struct CellClass {
        QString numberClass;
        NumberUnit unit = NumberUnit::Count;
        NumberClass number; // with the range of the column's figure, alike in every row
    };
    struct Box {
        QString name;       // "ImNum(1)"
        QString classOrList; // number class, "lines" for a multi-line text, a combo's list
        NumberUnit unit = NumberUnit::Count; // a number box's
        Role role = Role::Edit;
        QString field;      // "" for an average
        QString source;     // a show that takes another control's value, else ""
    };

    // The table the program carries; raises VbError when it is missing or malformed.
    static const ShuekiChokuControls& get();

    const QList<Box>& boxes() const { return m_boxes; }
    // The number class of a box with the range of its field's quantity (an average's: a rent's).
    NumberClass boxClass(const Box& box) const;
    // The number class and unit of a grid column's number cells (grid 0 floors, 1 rental cases).
    CellClass cellClass(int grid, int col) const { return (grid == 0 ? m_floorClass : m_caseClass).value(col); }
    // The largest magnitude every box and cell showing the field holds (the smallest of their
    // maxima); infinity for a field no number box or cell shows.
    double shownMaximum(const QString& field) const;
    // The field a box stores into; "" for a box that only shows.
    QString boxField(const QString& name) const;
    // The field of a grid cell (grid 0 floors, 1 rental cases); "" where a cell stores nothing.
    QString cellField(int grid, int col, int row) const;
    // The floor-grid column and row that show a field (column 2 for F_KIJUN_KAI, row 0), or
    // the rental-case grid's; {0, 0} when the grid shows no such field.
    std::pair<int, int> cellOf(int grid, const QString& field) const;
    // The combo items of a list text: "code:N" the names of Code.ini list N.
    static QStringList listItems(const QString& list);
    const QStringList& enterOrder() const { return m_enter; }

private:
    static ShuekiChokuControls parse(const QByteArray& tsv);
    const Quantity* quantityOf(const QString& field) const;

    std::shared_ptr<const ColumnTable> m_columns; // of the sheet's table, the line "table"
    QHash<QString, NumberClass> m_classes;
    QList<Box> m_boxes;
    QHash<int, QString> m_floor;                    // column → field pattern
    QHash<int, std::pair<QString, QString>> m_case; // column → upper, lower line
    QHash<int, CellClass> m_floorClass, m_caseClass;
    QStringList m_enter;
};
