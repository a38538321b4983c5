#include "widgets/grid/SpreadRowReader.h"

SpreadRowReader::SpreadRowReader(const SpreadModel& model, int row) : m_model(model), m_row(row)
{
    if (row <= 0 || size_t(row) >= model.m_rows.size())
        return;
    const SpreadModel::Line& line = model.m_rows[size_t(row)];
    if (line.itemStarts.empty())
        return;
    m_texts = line.texts;
    m_starts = line.itemStarts;
    m_reading = line.reading;
    m_itemsCol = line.itemsCol;
    m_itemCount = m_reading->numbers.size();
}

QStringView SpreadRowReader::keep(QString text)
{
    m_made.push_back(std::move(text));
    return m_made.back();
}
