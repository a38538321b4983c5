#pragma once
// The print-error box names a stored number no conversion takes by the screen that enters it and
// the field's name: the screen is the one the window's title names, and the field's name reads as
// whole words the screen shows (ShownWords.h) with a caption besides the row.
#include "ShownWords.h"
#include "records/ColumnTable.h"
#include "records/UnreadableNumbers.h"
#include "reports/kit/FieldLabels.h"

#include <gtest/gtest.h>

namespace unreadable_names {

inline bool isNumber(dao::FieldType type)
{
    switch (type) {
    case dao::FieldType::Byte:
    case dao::FieldType::Integer:
    case dao::FieldType::Long:
    case dao::FieldType::Currency:
    case dao::FieldType::Single:
    case dao::FieldType::Double: return true;
    default: return false;
    }
}

// The keys that place a row, which no screen shows.
inline bool isKey(const ColInfo& column)
{
    static const QStringList kKeys{QStringLiteral("F_CODE"), QStringLiteral("F_JYOKYO_CODE"), QStringLiteral("F_ROW")};
    return column.kind == ColumnKind::Key || kKeys.contains(column.fieldName);
}

} // namespace unreadable_names

// The name the error box gives a number column of the table, out of its line
// 「<screen> <row>：<name>（<reason>）」; the line itself where it is not so built.
inline QString unreadableName(const QString& table, const ColInfo& column)
{
    const QString reason = QStringLiteral("範囲外の数値です");
    const QString screen = UnreadableNumberScreen(table);
    const QString line = FieldLabels::OfUnreadable({screen, QString(), column.fieldName, column.caption, reason, table});
    const QString prefix = screen + QStringLiteral("：");
    const QString suffix = QStringLiteral("（") + reason + QStringLiteral("）");
    if (!line.startsWith(prefix) || !line.endsWith(suffix))
        return line;
    return line.mid(prefix.size(), line.size() - prefix.size() - suffix.size());
}

// Every number column of the table but its keys is named: one the screen shows by the screen, in
// words it shows and a caption besides the `rows` words; one no screen shows (`unshown`) by its
// stored caption, marked so; one another screen shows (`elsewhere`) not marked unshown.
inline void expectNamedByShownWords(const QString& table, const QWidget& screen, const QSet<QString>& rows,
                                    const QStringList& elsewhere = {}, const QStringList& unshown = {})
{
    const auto kc = [](const QString& text) { return text.normalized(QString::NormalizationForm_KC); };
    // the title is the screen's name and the folder's: "近隣地域登録：【…】", "公示地ﾃﾞｰﾀ登録【…】"
    const QString title = kc(screen.windowTitle()), screenName = kc(UnreadableNumberScreen(table));
    const QString folder = title.mid(screenName.size());
    EXPECT_TRUE(title.startsWith(screenName)
                && (folder.startsWith(QStringLiteral("【")) || folder.startsWith(QStringLiteral(":【"))))
        << table.toStdString() << " " << screen.windowTitle().toStdString();
    const QSet<QString> words = shownWords(screen) + rows;
    for (const ColInfo& column : ColumnTable::of(table)->columns()) {
        if (!unreadable_names::isNumber(column.type) || unreadable_names::isKey(column))
            continue;
        const QString name = unreadableName(table, column);
        const std::string trace = table.toStdString() + "." + column.fieldName.toStdString() + " " + name.toStdString();
        if (unshown.contains(column.fieldName)) {
            EXPECT_EQ(name, column.caption + UnshownColumn()) << trace;
        } else if (elsewhere.contains(column.fieldName)) {
            EXPECT_FALSE(name.endsWith(UnshownColumn())) << trace;
        } else {
            EXPECT_EQ(unshownPart(name, words), QString()) << trace;
            EXPECT_NE(unshownPart(name, rows), QString()) << trace;
        }
    }
}
