#include "platform/IniFile.h"

#include "platform/AppPaths.h"
#include "platform/CardFile.h"
#include "platform/Cp932.h"
#include "platform/NativeName.h"
#include "platform/SavedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>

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

std::optional<QString> headerName(const QByteArray& line)
{
    const QString text = trimBlanks(Cp932::decode(line));
    if (!text.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = text.indexOf(u']', 1);
    return trimBlanks(text.mid(1, close < 0 ? -1 : close - 1));
}

// The key of a "key=value" line; nullopt for a line without "=". The byte '=' never occurs
// inside a double-byte character, so the line splits on its bytes.
std::optional<QString> keyOf(const QByteArray& line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return trimBlanks(Cp932::decode(line.left(eq)));
}

bool hasLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// A section in the file's lines: its header and its body [first, end).
// A settings file of the program folder may be a link to a regular file (one kept elsewhere): it is
// read and written through, the link staying. No other link is followed: one to anything else, and
// any link outside the program folder (a card folder is outside input).
QString throughLink(const QString& path)
{
    struct stat status {};
    if (::lstat(NativeName::encode(path).constData(), &status) != 0 || !S_ISLNK(status.st_mode)
        || NativeName::realPath(QFileInfo(path).absolutePath()) != NativeName::realPath(AppPaths::programFolder()))
        return path;
    const QString target = NativeName::realPath(path);
    return !target.isEmpty() && ::stat(NativeName::encode(target).constData(), &status) == 0 && S_ISREG(status.st_mode)
        ? target
        : path;
}

struct Section {
    qsizetype header;
    qsizetype first;
    qsizetype end;
};

// The file as lines of bytes, each with the line break it ends with. Lines the write does not
// touch are saved exactly as they were read; only the lines it needs are decoded.
class Document {
public:
    struct Line {
        QByteArray bytes;
        QByteArray lineBreak; // "\r\n", "\n"; on a last line also "\r" or none
    };

    // False when the file exists but cannot be read (a link or no regular file among them, which is
    // never followed nor waited on); a missing file is an empty document. By the bytes of the path.
    bool load(const QString& named)
    {
        const QString path = throughLink(named);
        QFile file;
        if (!CardFile::open(file, path, QIODevice::ReadOnly))
            return errno == ENOENT;
        const QByteArray bytes = file.readAll();
        qsizetype begin = 0;
        while (begin < bytes.size()) {
            qsizetype end = bytes.indexOf('\n', begin);
            const bool last = end < 0;
            if (last)
                end = bytes.size();
            qsizetype content = end;
            if (content > begin && bytes[content - 1] == '\r')
                --content;
            const qsizetype next = last ? end : end + 1;
            m_lines.append(Line{bytes.sliced(begin, content - begin), bytes.sliced(content, next - content)});
            begin = next;
        }
        return true;
    }

    bool save(const QString& path) const
    {
        QByteArray bytes;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            bytes += m_lines[i].bytes;
            const bool last = i + 1 == m_lines.size();
            // A last line that gets a successor gets a whole line break.
            const QByteArray& lineBreak = m_lines[i].lineBreak;
            bytes += last || lineBreak.endsWith('\n') ? lineBreak : QByteArray("\r\n");
        }
        SavedFile file(throughLink(path));
        return file.open() && file.file().write(bytes) == bytes.size() && file.commit();
    }

    std::optional<Section> findSection(const QString& name) const
    {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const auto header = headerName(m_lines[i].bytes);
            if (!header || !sameName(*header, name))
                continue;
            qsizetype end = i + 1;
            while (end < m_lines.size() && !headerName(m_lines[end].bytes))
                ++end;
            return Section{i, i + 1, end};
        }
        return std::nullopt;
    }

    // Every section by its case-folded name, the first of repeated names kept: one pass over the lines.
    QHash<QString, Section> sectionIndex() const
    {
        QHash<QString, Section> index;
        std::optional<QString> open;
        qsizetype header = 0;
        const auto close = [&](qsizetype end) {
            if (open && !index.contains(*open))
                index.insert(*open, Section{header, header + 1, end});
        };
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (const auto name = headerName(m_lines[i].bytes)) {
                close(i);
                open = name->toCaseFolded();
                header = i;
            }
        }
        close(m_lines.size());
        return index;
    }

    qsizetype findKey(const Section& section, const QString& key) const
    {
        for (qsizetype i = section.first; i < section.end; ++i) {
            const auto name = keyOf(m_lines[i].bytes);
            if (name && sameName(*name, key))
                return i;
        }
        return -1;
    }

    // Where the section's lines end: blank lines before the next section stay after it.
    qsizetype contentEnd(const Section& section) const
    {
        qsizetype end = section.end;
        while (end > section.first && trimBlanks(Cp932::decode(m_lines[end - 1].bytes)).isEmpty())
            --end;
        return end;
    }

    // The body of the section, adding the section at the end of the file when missing.
    Section sectionForWrite(const QString& name)
    {
        if (const auto found = findSection(name))
            return *found;
        insert(m_lines.size(), QLatin1Char('[') + name + QLatin1Char(']'));
        return Section{m_lines.size() - 1, m_lines.size(), m_lines.size()};
    }

    const QByteArray& bytes(qsizetype line) const { return m_lines[line].bytes; }
    void replace(qsizetype line, const QByteArray& bytes) { m_lines[line].bytes = bytes; }
    void insert(qsizetype line, const QString& text) { m_lines.insert(line, Line{Cp932::encode(text), "\r\n"}); }
    void remove(qsizetype first, qsizetype count) { m_lines.remove(first, count); }
    qsizetype size() const { return m_lines.size(); }

private:
    QList<Line> m_lines;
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
                const QByteArray& bytes = doc.bytes(line);
                value = unquoted(trimBlanks(Cp932::decode(bytes.mid(bytes.indexOf('=') + 1))));
            }
        }
    }
    return fitBuffer(value, bufferSize - 1);
}

bool writeString(const QString& file, const QString& section, const QString& key, const QString& value)
{
    if (hasLineBreak(section) || hasLineBreak(key))
        return false;
    QString oneLine = value;
    oneLine.remove(u'\r').remove(u'\n');
    Document doc;
    if (!doc.load(file))
        return false;
    const QString keyName = storedName(key);
    const Section found = doc.sectionForWrite(storedName(section));
    const qsizetype line = doc.findKey(found, keyName);
    if (line >= 0) {
        const QByteArray& bytes = doc.bytes(line);
        doc.replace(line, bytes.left(bytes.indexOf('=') + 1) + Cp932::encode(oneLine));
    } else {
        doc.insert(doc.contentEnd(found), keyName + QLatin1Char('=') + oneLine);
    }
    return doc.save(file);
}

QString readSection(const QString& file, const QString& section, int bufferSize)
{
    return readSections(file, {section}, bufferSize).constFirst();
}

QStringList readSections(const QString& file, const QStringList& sections, int bufferSize)
{
    QStringList texts(sections.size());
    Document doc;
    if (!doc.load(file))
        return texts;
    const QHash<QString, Section> index = doc.sectionIndex();
    for (qsizetype s = 0; s < sections.size(); ++s) {
        const auto found = index.constFind(storedName(sections[s]).toCaseFolded());
        if (found == index.cend())
            continue;
        QStringList lines;
        for (qsizetype i = found->first; i < found->end; ++i) {
            const QString line = trimBlanks(Cp932::decode(doc.bytes(i)));
            if (!line.isEmpty())
                lines.append(line);
        }
        QString text = fitBuffer(lines.join(QChar(0)), bufferSize - 2);
        if (text.endsWith(QChar(0)))
            text.chop(1);
        texts[s] = text;
    }
    return texts;
}

QString refusal(const QString& file)
{
    struct stat status {};
    if (::lstat(NativeName::encode(file).constData(), &status) != 0)
        return QString();
    const QString path = throughLink(file);
    if (::lstat(NativeName::encode(path).constData(), &status) == 0 && S_ISREG(status.st_mode))
        return QString();
    return QStringLiteral("「") + NativeName::shown(QFileInfo(file).fileName())
        + QStringLiteral("」は通常のﾌｧｲﾙではない（ﾘﾝｸ先のないﾘﾝｸ、ﾌｫﾙﾀﾞ、FIFO などの）ため、設定を読み書きできません。");
}

bool writeSection(const QString& file, const QString& section, const QString& lines)
{
    if (hasLineBreak(section))
        return false;
    static const QRegularExpression separator(QStringLiteral("\r\n|\n|\r|\\x{0}"));
    QStringList newLines = lines.split(separator);
    if (!newLines.isEmpty() && newLines.constLast().isEmpty())
        newLines.removeLast();

    Document doc;
    if (!doc.load(file))
        return false;
    const Section found = doc.sectionForWrite(storedName(section));
    doc.remove(found.first, doc.contentEnd(found) - found.first);
    for (qsizetype i = 0; i < newLines.size(); ++i)
        doc.insert(found.first + i, newLines[i]);
    return doc.save(file);
}

} // namespace IniFile
