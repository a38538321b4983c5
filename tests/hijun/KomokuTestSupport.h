#pragma once
#include "Printers.h"
#include "hijun/ClsKomokuData.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// The use names of each region kind, in use-number order.
inline QStringList useNames(int kind)
{
    static const char* const names[8][5] = {
        {"優良住宅地域", "標準住宅地域", "混在住宅地域", "農家集落地域"},
        {"別荘地域"},
        {"高度商業地域", "準高度商業地域", "普通商業地域", "近隣商業地域", "郊外路線商業地域"},
        {"大工場地域", "中小工場地域"},
        {"大中規模開発地域", "小規模開発地域"},
        {"都市近郊林地地域", "農村林地地域", "林業本場林地地域", "山村奥地林地地域"},
        {"田地地域"},
        {"畑地地域"},
    };
    QStringList out;
    for (const char* name : names[kind - 1]) {
        if (name)
            out << QString::fromUtf8(name);
    }
    return out;
}

// One catalogue item named by its group, condition and item name.
struct ItemRef {
    int kind;
    const char* use;
    int youin;
    const char* jyoken;
    const char* komoku;

    bool seek(ClsKomokuData& data) const
    {
        return data.SeekYouinData(kind, QString::fromUtf8(use), youin, QString::fromUtf8(jyoken),
                                  QString::fromUtf8(komoku));
    }
    std::string label() const
    {
        return std::to_string(kind) + ' ' + use + ' ' + std::to_string(youin) + ' ' + jyoken + ' ' + komoku;
    }
};

// The condition columns of the current item in the notation of the catalogue's tables:
// `Double 1 places, "-9999.9" to "9999.9"`, `String 90`, `Combo 20`, joined by "; ", or
// "all: " and one setting when every column has the same; "none" without columns.
inline QString describeColumns(const ClsKomokuData& data)
{
    QStringList cols;
    for (int c = 1; c <= data.JyokenTitleCnt(); ++c) {
        const QString type = data.DataType(c);
        if (type == QLatin1String("Double"))
            cols << QStringLiteral("Double %1 places, \"%2\" to \"%3\"").arg(data.Places(c)).arg(data.Min(c), data.Max(c));
        else
            cols << QStringLiteral("%1 %2").arg(type).arg(data.DataLength(c));
    }
    if (cols.isEmpty())
        return QStringLiteral("none");
    if (cols.size() > 1 && cols.count(cols.first()) == cols.size())
        return QStringLiteral("all: ") + cols.first();
    return cols.join(QStringLiteral("; "));
}

// The enabled cells of the current item, one run of 1/0 per rank (columns in order), ranks
// separated by "/"; "" when no cell is enabled.
inline QString describeEnable(const ClsKomokuData& data)
{
    QStringList rows;
    bool any = false;
    for (int r = 1; r <= data.RankCnt(); ++r) {
        QString row;
        for (int c = 1; c <= data.JyokenTitleCnt(); ++c) {
            row += data.Enable(c, r) ? QLatin1Char('1') : QLatin1Char('0');
            any = any || data.Enable(c, r);
        }
        rows << row;
    }
    return any ? rows.join(QLatin1Char('/')) : QString();
}

// Calls `visit` on every item of every group, with the item current in `data`.
inline void forEachItem(ClsKomokuData& data,
                        const std::function<void(int kind, const QString& use, int youin, int index)>& visit)
{
    for (int kind = 1; kind <= 8; ++kind) {
        for (const QString& use : useNames(kind)) {
            for (int youin = 1; youin <= 2; ++youin) {
                ASSERT_TRUE(data.SeekJyokenKomoku(kind, use, youin)) << use.toStdString() << ' ' << youin;
                const int count = data.KomokuCnt();
                for (int i = 1; i <= count; ++i) {
                    const QString jyoken = data.JyokenName(i);
                    const QString komoku = data.KomokuName(i);
                    ASSERT_TRUE(data.SeekYouinData(kind, use, youin, jyoken, komoku));
                    SCOPED_TRACE(QStringLiteral("%1 %2 %3 #%4 %5 %6")
                                     .arg(kind).arg(use).arg(youin).arg(i).arg(jyoken, komoku).toStdString());
                    visit(kind, use, youin, i);
                }
            }
        }
    }
}
