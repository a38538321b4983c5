/*
 * Answers two separate questions: which kind a title text has, looked up in a table read from an
 * embedded resource, and which rank from 1 to 5 a number falls in. The table is read on the first
 * lookup and then kept. The rank comes from CheckRange, tried for rank 1 first and then upward, so
 * the first range that fits wins.
 */
#include "youin/YouinRankRule.h"

#include "platform/VbError.h"

#include <QFile>
#include <QHash>
#include <QStringList>

namespace YouinRankRule {

namespace {

// youin/rank-title-kinds.tsv: UTF-8, tab-separated, header "kind", "titles"; one title text a line.
QHash<QString, TitleKind> readKinds()
{
    const QString name = QStringLiteral(":/youin/rank-title-kinds.tsv");
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(VbError::FileNotFound, QStringLiteral("no rank title data %1").arg(name));
    const QHash<QString, TitleKind> kinds{{QStringLiteral("none"), TitleKind::None},
                                          {QStringLiteral("wording"), TitleKind::Wording},
                                          {QStringLiteral("range2"), TitleKind::Range2},
                                          {QStringLiteral("range4"), TitleKind::Range4},
                                          {QStringLiteral("persons"), TitleKind::Persons}};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Splitting is on the bare line feed, so a carriage return would stay on the header and fail
    // this test.
    if (lines.isEmpty() || lines.takeFirst() != QLatin1String("kind\ttitles"))
        throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("rank title data: unexpected header"));
    QHash<QString, TitleKind> table;
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() != 2 || !kinds.contains(f[0]))
            throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("rank title data: line %1").arg(line));
        // A title listed twice keeps the kind of its later line.
        table.insert(f[1], kinds.value(f[0]));
    }
    return table;
}

} // namespace

TitleKind KindOfTitles(const QString& szTitles)
{
    // If readKinds throws, the static stays uninitialised and the next call reads the resource
    // again.
    static const QHash<QString, TitleKind> table = readKinds();
    return table.value(szTitles, TitleKind::None);
}

bool CheckRange(double dLower, double dUpper, double dValue, bool bLower, bool bUpper)
{
    if (bLower && bUpper) {
        if (dLower == 0 && dUpper == 0)
            return false;
        return dLower < dUpper && dLower <= dValue && dValue < dUpper;
    }
    if (bLower)
        return dValue >= dLower;
    if (bUpper)
        return dValue < dUpper;
    return false;
}

// Lower ranks hold their negative bounds as positive numbers, hence the minus signs. With T(2,3) =
// 5, T(3,3) = 5, T(3,4) = 10, T(4,4) = 5 and T(4,5) = 10, rank 3 takes -5 up to but not 5, rank 4
// takes -10 up to but not -5, and rank 5 takes what is below -10. So -5 itself is rank 3.
int GetCountRank(const std::function<double(int col, int rank)>& T, double d)
{
    if (CheckRange(T(1, 1), 0, d, true, false))
        return 1;
    if (CheckRange(T(1, 2), T(2, 2), d, true, true))
        return 2;
    if (CheckRange(-T(2, 3), T(3, 3), d, true, true))
        return 3;
    if (CheckRange(-T(3, 4), -T(4, 4), d, true, true))
        return 4;
    if (CheckRange(0, -T(4, 5), d, false, true))
        return 5;
    return 0;
}

} // namespace YouinRankRule
