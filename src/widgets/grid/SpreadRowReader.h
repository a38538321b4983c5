#pragma once
// The edit texts of one row's cells (SpreadModel::editText) read in place: the row's kept items
// are decoded once, when the reader is made, and an item its cell reads as it stands is a view of
// them; a number item short of its places is filled into the reader's own storage, and any other
// text is made and kept by the reader. Every view stays valid while the reader lives, whatever
// the grid does meanwhile; what it reads is the row as it stood when the reader was made, so read
// while the grid does not change.
#include "widgets/grid/SpreadModel.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

class SpreadRowReader {
public:
    SpreadRowReader(const SpreadModel& model, int row);

    // editText(col, row, style) of the model, for a cell of this row.
    QStringView editText(int col, const SpreadCellStyle& style);
    // Keeps a text made for a cell of the row while the reader lives.
    QStringView keep(QString text);

private:
    // A number item with its missing places filled (SpreadText::appendFilled), kept.
    QStringView filled(QStringView text, qsizetype zeros);

    const SpreadModel& m_model;
    const int m_row;
    // The row's kept items decoded; no reading when it keeps none.
    std::optional<SpreadModel::DecodedItems> m_items;
    std::shared_ptr<const SpreadItemReading> m_reading;
    int m_itemsCol = 0;
    size_t m_itemCount = 0;
    std::vector<QString> m_made;
    // The items filled, one after another: room for every item of the row taken at once, so that
    // it never moves.
    QString m_filled;
};

inline QStringView SpreadRowReader::editText(int col, const SpreadCellStyle& style)
{
    const size_t i = size_t(col - m_itemsCol);
    if (i < m_itemCount) {
        if (const std::optional<SpreadModel::ItemEdit> edit = SpreadModel::itemEdit(m_items->lineText(*m_reading, i), *m_reading, i, style))
            return edit->zeros == 0 ? edit->text : filled(edit->text, edit->zeros);
    }
    return keep(m_model.editText(col, m_row, style));
}
