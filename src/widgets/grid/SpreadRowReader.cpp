/*
 * Prepares a row's kept items for reading and owns the texts that have no other home. The
 * constructor fills m_items and m_reading together with m_itemCount; while the count is 0, every
 * editText() call goes to the model.
 */
#include "widgets/grid/SpreadRowReader.h"

SpreadRowReader::SpreadRowReader(const SpreadModel& model, int row) : m_model(model), m_row(row)
{
    if (row <= 0 || size_t(row) >= model.m_rows.size())
        return;
    const SpreadModel::Line& line = model.m_rows[size_t(row)];
    if (line.itemStarts.empty())
        return;
    m_items.emplace(line);
    m_reading = line.reading;
    m_itemsCol = line.itemsCol;
    m_itemCount = m_reading->numbers.size();
}

QStringView SpreadRowReader::keep(QString text)
{
    // A QString's characters stay where they are when the vector grows and moves it, so earlier
    // views hold.
    m_made.push_back(std::move(text));
    return m_made.back();
}

QStringView SpreadRowReader::filled(QStringView text, qsizetype zeros)
{
    constexpr qsizetype kMostChars = 17; // a plain decimal of at most 15 digits, its sign and its point
    if (m_filled.capacity() == 0)
        m_filled.reserve(qsizetype(m_itemCount) * kMostChars);
    const qsizetype from = m_filled.size();
    // The 1 is for a point that appendFilled() may add. Growing m_filled would move its text under
    // views already given out, so a text that does not fit gets its own string.
    if (m_filled.capacity() - from < text.size() + zeros + 1) { // a cell read again and again
        QString own;
        SpreadText::appendFilled(text, zeros, own);
        return keep(std::move(own));
    }
    SpreadText::appendFilled(text, zeros, m_filled);
    return QStringView(m_filled).sliced(from);
}
