/*
 * Reads delimited text into records, holding little more than the current block in memory. Bytes
 * go from the file to m_pending, whole lines are decoded from there onto m_text, and m_pos marks
 * how far the readers have come. Each read first drops what the last one used, then calls more
 * through atEnd whenever the text runs out. m_state decides what EOFText answers, so a file must
 * be opened before records are read. Errors raised inside are turned into return codes by the
 * public read methods.
 */
#include "records/ClsTextFile.h"

#include "foundation/EscapeMarkers.h"
#include "platform/CardFile.h"
#include "platform/Cp932.h"
#include "platform/TextLineReader.h"
#include "platform/VbError.h"
#include "records/MduClsTSub.h"
#include "records/RecordBase.h"

#include <algorithm>
#include <cerrno>

namespace {

// The size of one read, not a limit on lines: a longer line takes several rounds in more.
constexpr qint64 kBlockBytes = 16 * 1024;

// Line ends in the text: CR, LF and CR LF each count once.
qint64 lineEnds(QStringView text)
{
    qint64 ends = 0;
    // The CR of a CR LF pair is passed over and the pair counted at its LF. A CR that ends the
    // text counts at once.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\n') || (text[i] == QLatin1Char('\r') && (i + 1 == text.size() || text[i + 1] != QLatin1Char('\n'))))
            ++ends;
    return ends;
}

} // namespace

ClsTextFile::~ClsTextFile() { CloseText(); }

bool ClsTextFile::ReadOpenText(const QString& szPath)
{
    // Closing first resets the position and line count of an earlier file. It keeps m_error, which
    // is therefore cleared separately.
    CloseText();
    m_error.clear();
    m_in.setFileName(szPath);
    // A file the user names is opened as a card's are: no link followed, no wait on a FIFO.
    if (!CardFile::open(m_in, szPath, QIODevice::ReadOnly)) {
        m_error = CardFile::refusal(szPath, errno);
        m_state = State::Failed;
        return false;
    }
    m_state = State::Reading;
    return true;
}

void ClsTextFile::dropRead()
{
    // The line ends must be counted before the text goes, or the line number in the too-long
    // message would be short.
    m_linesDropped += lineEnds(QStringView(m_text).first(m_pos));
    m_text.remove(0, m_pos);
    m_pos = 0;
}

// Appends to m_text without moving m_pos, so a reader in the middle of an item can call it and
// keep its positions.
bool ClsTextFile::more()
{
    if (m_state != State::Reading)
        return false;
    // CR and LF are never part of a double-byte character: the text is cut after the last one.
    for (;;) {
        const QByteArray block = m_in.read(kBlockBytes);
        // A closed file reports atEnd, so a last line without a line end is still decoded below.
        if (block.isEmpty())
            m_in.close(); // at the end, or unreadable: nothing more comes
        // The pending bytes start a line; the block continues it up to its first line end.
        const qsizetype cr = block.indexOf('\r'), lf = block.indexOf('\n');
        const qsizetype firstEnd = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
        // With 900 bytes pending and the first line end at 200 in the block, the line counts as
        // 1100 bytes. The test on m_text bounds a quoted item that runs over many lines, since
        // nothing is dropped while it is being read.
        if (m_pending.size() + (firstEnd < 0 ? block.size() : firstEnd) > TextLineReader::kMaxLineBytes
            || m_text.size() > TextLineReader::kMaxLineBytes) {
            m_error = TextLineReader::lineTooLongMessage(m_linesDropped + lineEnds(QStringView(m_text).first(m_pos)) + 1);
            // The reading ends here: the file counts as read to its end.
            m_in.close();
            m_pending.clear();
            m_text.clear();
            m_pos = 0;
            throw VbError(VbError::InputPastEnd, m_error);
        }
        m_pending += block;
        const bool end = m_in.atEnd();
        // For the bytes "ab", LF, "cd" the cut is 3 and "cd" waits for the next block. Without a
        // line end both searches give -1 and the cut is 0, so the loop reads on.
        const qsizetype cut = end ? m_pending.size()
                                  : std::max(m_pending.lastIndexOf('\r'), m_pending.lastIndexOf('\n')) + 1;
        if (cut > 0) {
            m_text += Cp932::decode(QByteArrayView(m_pending).first(cut));
            m_pending.remove(0, cut);
            return true;
        }
        if (end)
            return false;
    }
}

bool ClsTextFile::WriteOpenText(const QString& szPath, bool bOpenOutPut)
{
    CloseText();
    m_out.setFileName(szPath);
    // True empties an existing file; False keeps its content and writes after it.
    if (!m_out.open(bOpenOutPut ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append)) {
        m_state = State::Failed;
        return false;
    }
    m_state = State::Writing;
    return true;
}

// Resets everything except m_error, so the reason of a failed read can still be asked for after
// closing.
void ClsTextFile::CloseText()
{
    m_out.close();
    m_in.close();
    m_pending.clear();
    m_text.clear();
    m_pos = 0;
    m_linesDropped = 0;
    m_state = State::Closed;
}

bool ClsTextFile::EOFText() const
{
    switch (m_state) {
    case State::Closed: return true;
    case State::Failed: throw VbError(VbError::BadFileNumber);
    case State::Writing: return true;
    // Three places must be used up: the decoded text, the bytes waiting for a line end, and the
    // file itself.
    case State::Reading: return m_pos >= m_text.size() && m_pending.isEmpty() && m_in.atEnd();
    }
    return true;
}

QString ClsTextFile::readLine()
{
    dropRead();
    while (!atEnd() && m_text[m_pos] != QLatin1Char('\r') && m_text[m_pos] != QLatin1Char('\n'))
        ++m_pos;
    const QString line = m_text.first(m_pos);
    // atEnd may load the next block between the CR and the LF, so a pair split over two blocks
    // still ends one line.
    if (!atEnd() && m_text[m_pos] == QLatin1Char('\r'))
        ++m_pos;
    if (!atEnd() && m_text[m_pos] == QLatin1Char('\n'))
        ++m_pos;
    return line;
}

// From the text "a,b" x,7 with a,b in quotes, the first call returns a,b and the second 7. Two
// commas in a row give an empty item.
QString ClsTextFile::readItem()
{
    dropRead();
    const auto isLineEnd = [&](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    while (!atEnd() && m_text[m_pos] == QLatin1Char(' '))
        ++m_pos;
    if (atEnd())
        throw VbError(VbError::InputPastEnd);
    QString item;
    if (m_text[m_pos] == QLatin1Char('"')) {
        qsizetype close = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
        // The search starts over from the opening quote after each block. A quoted item may hold
        // commas and line ends, and without a closing quote it takes the rest of the file.
        while (close < 0 && more())
            close = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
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
        // Trailing blanks are cut from unquoted items; quoted ones keep theirs.
        while (item.endsWith(QLatin1Char(' ')))
            item.chop(1);
    }
    // Steps over one delimiter. A line end separates items just as a comma does, so a record may
    // spread over several lines.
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
        // Takes as many items as the record has columns, wherever the lines end. If the file ends
        // midway the result is -1 and the columns before that point are already overwritten.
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
        // The line is consumed before the flag is looked at, so skipping moves on by one line and
        // leaves the record untouched.
        const QString line = readLine();
        if (bSkipFlg)
            return 0;
        const QStringList items = EscapeMarkers::Split(line);
        // Cleared first, so columns beyond a short line do not keep values of the previous record.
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
        // An empty text can mean an empty line, the end of the file or an error.
        return EOFText() ? QString() : readLine();
    } catch (const std::exception&) {
        return QString();
    }
}

bool ClsTextFile::FileWrite(RecordBase&)
{
    return true;
}
