/*
 * Parses tab-separated tables embedded as Qt resources and serves them as factor-row lists and
 * code look-ups. readTable does the splitting, and readFactorRows and codeTables give the rows
 * their shape. Each table set is parsed at its first use and kept in a function-local static, so
 * the returned references stay valid while the program runs.
 */
#include "import/CaseImportRules.h"

#include <algorithm>

#include <QFile>
#include <QHash>
#include <QStringList>

namespace CaseImportRules {

namespace {

// The rows of an embedded table after its header, each split at tabs.
QList<QStringList> readTable(const QString& name)
{
    QFile file(QStringLiteral(":/import/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing data file %s", qPrintable(name));
    QList<QStringList> rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i)
        rows << lines[i].split(QLatin1Char('\t'));
    return rows;
}

QList<FactorRule> readFactorRows(const QString& name)
{
    QList<FactorRule> rules;
    // value() gives an empty string for a column that a short line lacks, so trailing empty
    // columns may be left out of the data.
    for (const QStringList& r : readTable(name))
        rules << FactorRule{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4) == QLatin1String("2011"), r.value(5)};
    return rules;
}

using CodeTables = QHash<QString, QHash<QString, QString>>;

const CodeTables& codeTables()
{
    static const CodeTables tables = [] {
        CodeTables t;
        // Columns are table name, code and text; a later line with the same table and code
        // replaces the earlier one.
        for (const QStringList& r : readTable(QStringLiteral("CodeTables.tsv")))
            t[r.value(0)].insert(r.value(1), r.value(2));
        return t;
    }();
    return tables;
}

} // namespace

const QList<FactorRule>& UniFmtFactorRows()
{
    static const QList<FactorRule> rows = readFactorRows(QStringLiteral("UniFmtFactorRows.tsv"));
    return rows;
}

const QList<FactorRule>& KoukiFactorRows()
{
    static const QList<FactorRule> rows = readFactorRows(QStringLiteral("KoukiFactorRows.tsv"));
    return rows;
}

QString CodeText(const QString& table, const QString& code)
{
    // Files write their codes zero-padded ("05"); the tables list them as numbers ("5").
    QString key = code;
    // all_of is also true for an empty code, so the length test below must come before front().
    const bool digits = std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digits && key.size() >= 2 && key.front() == u'0') {
        qsizetype zeros = 1;
        // Stops before the last digit: "005" becomes "5" and "00" becomes "0", not an empty key.
        while (zeros < key.size() - 1 && key[zeros] == u'0')
            ++zeros;
        key.remove(0, zeros);
    }
    // An unknown table name gives an empty table here, and the result is then an empty string.
    const auto& entries = codeTables()[table];
    const auto it = entries.constFind(key);
    return it != entries.constEnd() ? *it : entries.value(QStringLiteral("*"));
}

QStringList CodeTableNames()
{
    return codeTables().keys();
}

} // namespace CaseImportRules
