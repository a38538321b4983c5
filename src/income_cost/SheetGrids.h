#pragma once
#include "platform/NumberUnit.h"
#include "platform/UsualBound.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class ColumnTable;

// The grids of an income or cost sheet, read once from data/income_cost/<name>Grids.tsv: each
// grid's rows, header height and frozen columns, and per column its header, cell type, width,
// whether it is computed (locked), the field its cells show, "{n}" standing for the row, and the
// unit of its numbers, which the header shows where its "{unit}" stands, and the range its
// field's quantity (data/columns) gives at its places; the number box beside the grids with its
// field, range and unit; and the choice beside them with its caption.
class SheetGrids {
public:
    enum class Cell { Button, Edit, Number };

    struct Column {
        int col = 0;
        QString header;
        Cell cell = Cell::Button;
        int length = 0;            // edit cells
        QString minimum, maximum;  // number cells: their figure's quantity at their places
        int places = 0;
        NumberUnit unit = NumberUnit::Count;
        UsualBound usual;          // number cells: a value past it is taken and said to be unusual
        QString field;             // "" for none
        bool locked = false;
        int width = 0;
    };
    struct Grid {
        int rows = 0;
        int headerHeight = 0;
        int frozenCols = 0;
        QList<Column> columns; // in column order from 1
    };
    struct Box {
        QString field;
        QString minimum, maximum;
        int places = 0;
        NumberUnit unit = NumberUnit::Count;
        UsualBound usual;
    };
    struct Place {
        int grid = -1; // -1: no grid shows the field
        int col = 0;
        int row = 0;
    };

    // The table of that name the program carries; raises VbError when it is missing or malformed.
    static const SheetGrids& of(const QString& name);

    const QList<Grid>& grids() const { return m_grids; }
    // The number box that shows the field; none for a field no box shows.
    const Box* box(const QString& field) const;
    // The field of a cell; "" for a cell that shows none.
    QString field(int grid, int col, int row) const;
    // The cell that shows the field.
    Place placeOf(const QString& field) const;
    // The field as the sheet shows it: by its cell, the column's header with the row where the grid
    // has several ("総収益：3行目"); by a choice's caption ("採用する価格"); "" for another field.
    QString caption(const QString& field) const;

private:
    static std::shared_ptr<const SheetGrids> parse(const QString& name, const QByteArray& tsv);

    std::shared_ptr<const ColumnTable> m_columns; // of the sheet's table, the line "table"
    QList<Grid> m_grids;
    QList<Box> m_boxes;
    QHash<QString, Place> m_places;
    QHash<QString, QString> m_choices; // field: caption
};
