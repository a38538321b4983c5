/*
 * Parses ini sections into in-memory code lists and answers lookups by list and entry number. The
 * embedded default file fixes which section belongs to which list number, while the entries come
 * from Code.Ini in the program folder. Both loaders fill one static array that the readers index,
 * so a list reads as empty until a loader has run.
 */
#include "foundation/MduCode.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QStringList>

#include <array>

namespace MduCode {

namespace {

// The section of each list: the sections of the default file, in list order.
const QStringList& sectionNames()
{
    static const QStringList names = [] {
        QStringList result;
        const QStringList lines = Cp932::decode(DefaultCodeIni()).split(QStringLiteral("\r\n"));
        for (const QString& line : lines) {
            // The position of a header line decides its list number, so moving or dropping a
            // section in the default file renumbers the lists after it.
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
                result.append(line.mid(1, line.size() - 2));
        }
        Q_ASSERT(result.size() == ListCount);
        return result;
    }();
    return names;
}

std::array<QList<CodeItem>, ListCount>& lists()
{
    static std::array<QList<CodeItem>, ListCount> loaded;
    return loaded;
}

QString codeFile()
{
    return AppPaths::findFile(AppPaths::programFolder(), QStringLiteral("Code.Ini"));
}

bool isListNo(int listNo)
{
    return listNo >= 1 && listNo <= ListCount;
}

// The entries of a section's text (lines separated by NUL).
QList<CodeItem> parseSection(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QStringList lines = text.split(QChar(0));
    const qsizetype commas = lines.first().count(QLatin1Char(','));
    if (commas == 0)
        return {};
    // A line with fewer commas than the first fills only its leading fields; the rest keep the
    // values of the line before.
    QStringList fields(commas + 1);
    QList<CodeItem> items;
    items.reserve(lines.size());
    for (const QString& line : lines) {
        qsizetype from = 0;
        for (qsizetype f = 0; f <= commas; ++f) {
            const qsizetype comma = f < commas ? line.indexOf(QLatin1Char(','), from) : -1;
            // Only as many commas as the first line has are split off: with one comma there,
            // "1,a,b" gives code "1" and name "a,b".
            fields[f] = line.mid(from, comma < 0 ? -1 : comma - from);
            if (comma < 0)
                break;
            from = comma + 1;
        }
        // With three or more fields the name is the third; the group between is dropped.
        items.append({fields[0], fields[commas == 1 ? 1 : 2]});
    }
    return items;
}

} // namespace

QByteArray DefaultCodeIni()
{
    QFile resource(QStringLiteral(":/code/Code.ini"));
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

void LoadCodeList(int listNo)
{
    if (!isListNo(listNo))
        return;
    lists()[listNo - 1] = parseSection(MduMain::ReadIniSection(sectionNames()[listNo - 1], codeFile()));
}

void LoadCodeLists()
{
    const QStringList texts = IniFile::readSections(codeFile(), sectionNames());
    for (int list = 0; list < ListCount; ++list)
        lists()[list] = parseSection(texts[list]);
}

// For a valid number the reference leads into the shared array, so a later reload changes what its
// holder sees.
const QList<CodeItem>& CodeItems(int listNo)
{
    static const QList<CodeItem> none;
    return isListNo(listNo) ? lists()[listNo - 1] : none;
}

std::int32_t CodeCount(int listNo)
{
    return std::int32_t(CodeItems(listNo).size());
}

QString CodeNameAt(int listNo, int n)
{
    const QList<CodeItem>& items = CodeItems(listNo);
    return n >= 1 && n <= items.size() ? items[n - 1].name : QString();
}

} // namespace MduCode
