#include "platform/IniFile.h"

#include "platform/Cp932.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace IniFile {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString trimTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    return text.left(end);
}

// A section or key name as the file holds it: what CP932 keeps of it, blanks around removed.
QString storedName(const QString& name)
{
    return trimBlanks(Cp932::decode(Cp932::encode(name)));
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The text cut as a read into a buffer of the given size cuts it.
QString fitBuffer(const QString& text, int bytes)
{
    return Cp932::decode(Cp932::leftBytes(Cp932::encode(text), std::max(bytes, 0)));
}

std::optional<QString> headerName(const QString& line)
{
    const QString text = trimBlanks(line);
    if (!text.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = text.indexOf(u']', 1);
    return trimBlanks(text.mid(1, close < 0 ? -1 : close - 1));
}

// The key of a "key=value" line; nullopt for a line without "=".
std::optional<QString> keyOf(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return trimBlanks(line.left(eq));
}

// A section in the file's lines: its header and its body [first, end).
struct Section {
    qsizetype header;
    qsizetype first;
    qsizetype end;
};

class Document {
public:
    // False when the file exists but cannot be read; a missing file is an empty document.
    bool load(const QString& path)
    {
        QFile file(path);
        if (!file.exists())
            return true;
        if (!file.open(QIODevice::ReadOnly))
            return false;
        m_lines = Cp932::decode(file.readAll()).split(u'\n');
        for (QString& line : m_lines) {
            if (line.endsWith(u'\r'))
                line.chop(1);
        }
        if (!m_lines.isEmpty() && m_lines.constLast().isEmpty())
            m_lines.removeLast();
        return true;
    }

    bool save(const QString& path) const
    {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QString text = m_lines.join(QStringLiteral("\r\n"));
        if (!m_lines.isEmpty())
            text += QStringLiteral("\r\n");
        const QByteArray bytes = Cp932::encode(text);
        return file.write(bytes) == bytes.size() && file.commit();
    }

    std::optional<Section> findSection(const QString& name) const
    {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const auto header = headerName(m_lines[i]);
            if (!header || !sameName(*header, name))
                continue;
            qsizetype end = i + 1;
            while (end < m_lines.size() && !headerName(m_lines[end]))
                ++end;
            return Section{i, i + 1, end};
        }
        return std::nullopt;
    }

    qsizetype findKey(const Section& section, const QString& key) const
    {
        for (qsizetype i = section.first; i < section.end; ++i) {
            const auto name = keyOf(m_lines[i]);
            if (name && sameName(*name, key))
                return i;
        }
        return -1;
    }

    // Where the section's lines end: blank lines before the next section stay after it.
    qsizetype contentEnd(const Section& section) const
    {
        qsizetype end = section.end;
        while (end > section.first && trimBlanks(m_lines[end - 1]).isEmpty())
            --end;
        return end;
    }

    // The body of the section, adding the section at the end of the file when missing.
    Section sectionForWrite(const QString& name)
    {
        if (const auto found = findSection(name))
            return *found;
        m_lines.append(QLatin1Char('[') + name + QLatin1Char(']'));
        return Section{m_lines.size() - 1, m_lines.size(), m_lines.size()};
    }

    QStringList& lines() { return m_lines; }
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
};

QString unquoted(const QString& value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

QString readString(const QString& file, const QString& section, const QString& key,
                   const QString& defaultValue, int bufferSize)
{
    QString value = trimTrailingBlanks(defaultValue);
    Document doc;
    if (doc.load(file)) {
        if (const auto found = doc.findSection(storedName(section))) {
            const qsizetype line = doc.findKey(*found, storedName(key));
            if (line >= 0) {
                const QString& text = doc.lines()[line];
                value = unquoted(trimBlanks(text.mid(text.indexOf(u'=') + 1)));
            }
        }
    }
    return fitBuffer(value, bufferSize - 1);
}

bool writeString(const QString& file, const QString& section, const QString& key, const QString& value)
{
    Document doc;
    if (!doc.load(file))
        return false;
    const QString keyName = storedName(key);
    const Section found = doc.sectionForWrite(storedName(section));
    const qsizetype line = doc.findKey(found, keyName);
    if (line >= 0)
        doc.lines()[line] = *keyOf(doc.lines()[line]) + QLatin1Char('=') + value;
    else
        doc.lines().insert(doc.contentEnd(found), keyName + QLatin1Char('=') + value);
    return doc.save(file);
}

QString readSection(const QString& file, const QString& section, int bufferSize)
{
    Document doc;
    if (!doc.load(file))
        return QString();
    const auto found = doc.findSection(storedName(section));
    if (!found)
        return QString();
    QStringList lines;
    for (qsizetype i = found->first; i < found->end; ++i) {
        const QString line = trimBlanks(doc.lines()[i]);
        if (!line.isEmpty())
            lines.append(line);
    }
    QString text = fitBuffer(lines.join(QChar(0)), bufferSize - 2);
    if (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

bool writeSection(const QString& file, const QString& section, const QString& lines)
{
    static const QRegularExpression separator(QStringLiteral("\r\n|\n|\r|\\x{0}"));
    QStringList newLines = lines.split(separator);
    if (!newLines.isEmpty() && newLines.constLast().isEmpty())
        newLines.removeLast();

    Document doc;
    if (!doc.load(file))
        return false;
    const Section found = doc.sectionForWrite(storedName(section));
    const qsizetype end = doc.contentEnd(found);
    doc.lines().remove(found.first, end - found.first);
    for (qsizetype i = 0; i < newLines.size(); ++i)
        doc.lines().insert(found.first + i, newLines[i]);
    return doc.save(file);
}

} // namespace IniFile
