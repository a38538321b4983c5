#include "records/ClsTextFile.h"

#include "foundation/EscapeMarkers.h"
#include "platform/Cp932.h"
#include "platform/VbError.h"
#include "records/MduClsTSub.h"
#include "records/RecordBase.h"

ClsTextFile::~ClsTextFile() { CloseText(); }

bool ClsTextFile::ReadOpenText(const QString& szPath)
{
    CloseText();
    QFile file(szPath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_state = State::Failed;
        return false;
    }
    m_text = Cp932::decode(file.readAll());
    m_pos = 0;
    m_state = State::Reading;
    return true;
}

bool ClsTextFile::WriteOpenText(const QString& szPath, bool bOpenOutPut)
{
    CloseText();
    m_out.setFileName(szPath);
    if (!m_out.open(bOpenOutPut ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append)) {
        m_state = State::Failed;
        return false;
    }
    m_state = State::Writing;
    return true;
}

void ClsTextFile::CloseText()
{
    m_out.close();
    m_text.clear();
    m_pos = 0;
    m_state = State::Closed;
}

bool ClsTextFile::EOFText() const
{
    switch (m_state) {
    case State::Closed: return true;
    case State::Failed: throw VbError(VbError::BadFileNumber);
    case State::Writing: return true;
    case State::Reading: return m_pos >= m_text.size();
    }
    return true;
}

QString ClsTextFile::readLine()
{
    const qsizetype start = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] != QLatin1Char('\r') && m_text[m_pos] != QLatin1Char('\n'))
        ++m_pos;
    const QString line = m_text.mid(start, m_pos - start);
    if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('\r'))
        ++m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('\n'))
        ++m_pos;
    return line;
}

QString ClsTextFile::readItem()
{
    const auto atEnd = [&] { return m_pos >= m_text.size(); };
    const auto isLineEnd = [&](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    while (!atEnd() && m_text[m_pos] == QLatin1Char(' '))
        ++m_pos;
    if (atEnd())
        throw VbError(VbError::InputPastEnd);
    QString item;
    if (m_text[m_pos] == QLatin1Char('"')) {
        const qsizetype close = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
        const qsizetype end = close < 0 ? m_text.size() : close;
        item = m_text.mid(m_pos + 1, end - m_pos - 1);
        m_pos = close < 0 ? end : close + 1;
        // Whatever follows the closing quote up to the delimiter is passed over.
        while (!atEnd() && m_text[m_pos] != QLatin1Char(',') && !isLineEnd(m_text[m_pos]))
            ++m_pos;
    } else {
        const qsizetype start = m_pos;
        while (!atEnd() && m_text[m_pos] != QLatin1Char(',') && !isLineEnd(m_text[m_pos]))
            ++m_pos;
        item = m_text.mid(start, m_pos - start);
        while (item.endsWith(QLatin1Char(' ')))
            item.chop(1);
    }
    if (!atEnd()) {
        if (m_text[m_pos] == QLatin1Char(',')) {
            ++m_pos;
        } else {
            if (m_text[m_pos] == QLatin1Char('\r'))
                ++m_pos;
            if (!atEnd() && m_text[m_pos] == QLatin1Char('\n'))
                ++m_pos;
        }
    }
    return item;
}

qint16 ClsTextFile::FileRead(RecordBase& obTFmt)
{
    try {
        if (EOFText())
            return -2;
        for (qint32 i = 1; i <= obTFmt.ItemCount(); ++i) {
            bool error = false;
            obTFmt.COLDATA(i, MduClsTSub::TextToColValue(obTFmt, readItem(), i, error));
        }
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

qint16 ClsTextFile::FileReadEx(RecordBase& obTFmt, bool bSkipFlg)
{
    try {
        if (EOFText())
            return -2;
        const QString line = readLine();
        if (bSkipFlg)
            return 0;
        const QStringList items = EscapeMarkers::Split(line);
        obTFmt.Clear();
        // The last item of a line fills no column.
        for (qint32 i = 1; i < items.size(); ++i) {
            bool error = false;
            obTFmt.COLDATA(i, MduClsTSub::TextToColValue(obTFmt, items[i - 1], i, error));
        }
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

QString ClsTextFile::FileReadGetLine()
{
    try {
        return EOFText() ? QString() : readLine();
    } catch (const std::exception&) {
        return QString();
    }
}

bool ClsTextFile::FileWrite(RecordBase&)
{
    return true;
}
