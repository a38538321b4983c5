#pragma once
// The edit texts of one row's cells (SpreadModel::editText) read in place: a kept item its cell
// reads as it stands is a view of the row's storage, which the reader holds (one reference a
// row); any other text is made and kept by the reader. Every view stays valid while the reader
// lives, whatever the grid does meanwhile; what it reads is the row as it stood when the reader
// was made, so read while the grid does not change.
#include "widgets/grid/SpreadModel.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class SpreadRowReader {
public:
    SpreadRowReader(const SpreadModel& model, int row);

    // editText(col, row, style) of the model, for a cell of this row.
    QStringView editText(int col, const SpreadCellStyle& style);
    // Keeps a text made for a cell of the row while the reader lives.
    QStringView keep(QString text);

private:
    const SpreadModel& m_model;
    const int m_row;
    // The row's kept items, as SpreadModel::Line holds them; no reading when it keeps none.
    QString m_texts;
    QList<quint16> m_starts;
    std::shared_ptr<const SpreadItemReading> m_reading;
    int m_itemsCol = 0;
    size_t m_itemCount = 0;
    std::vector<QString> m_made;
};

inline QStringView SpreadRowReader::editText(int col, const SpreadCellStyle& style)
{
    const size_t i = size_t(col - m_itemsCol);
    if (i < m_itemCount)
        if (const std::optional<QStringView> text = SpreadModel::itemAsWritten(m_texts, m_starts, *m_reading, i, style))
            return *text;
    return keep(m_model.editText(col, m_row, style));
}
