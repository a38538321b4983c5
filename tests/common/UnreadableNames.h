#pragma once
// The print-error box's names of stored numbers no conversion takes, checked on the screen that
// enters them: every number column of a table that the box places on that screen (but the keys
// that place a row, which no screen shows) is named by whole words the screen shows, and by more
// than the words of a row; a column the screen stores but shows nowhere by its stored caption,
// which is no caption of that screen.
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

// The keys that place a row (its own, its region's, its owner's), which no screen shows.
inline bool isKey(const ColInfo& column)
{
    static const QStringList kKeys{QStringLiteral("F_CODE"), QStringLiteral("F_JYOKYO_CODE"), QStringLiteral("F_ROW"),
                                   QStringLiteral("F_PARENT_CODE")};
    return column.kind == ColumnKind::Key || kKeys.contains(column.fieldName);
}

} // namespace unreadable_names

// The table's number columns a stored value can leave unreadable, keys aside.
inline QStringList unreadableColumns(const QString& table)
{
    QStringList columns;
    for (const ColInfo& column : ColumnTable::of(table)->columns())
        if (unreadable_names::isNumber(column.type) && !unreadable_names::isKey(column))
            columns << column.fieldName;
    return columns;
}

// Checks the table's columns that the box places on the screen named `screenName`, shown as
// `screen`; `rows`: the words a row is named by; `unshown`: the columns no screen shows. The
// columns checked.
inline QStringList expectNamedAsShown(const QWidget& screen, const QString& screenName, const QString& table,
                                      const QSet<QString>& rows = {}, const QStringList& unshown = {})
{
    const QString reason = QStringLiteral("範囲外の数値です");
    const QSet<QString> words = shownWords(screen) + rows;
    QStringList checked;
    for (const ColInfo& column : ColumnTable::of(table)->columns()) {
        if (!unreadableColumns(table).contains(column.fieldName) || UnreadableNumberScreen(table, column.fieldName) != screenName)
            continue;
        SCOPED_TRACE(column.fieldName.toStdString());
        checked << column.fieldName;
        const QString line = FieldLabels::OfUnreadable({screenName, QString(), column.fieldName, column.caption, reason, table});
        const QString prefix = screenName + QStringLiteral("：");
        const QString suffix = QStringLiteral("（") + reason + QStringLiteral("）");
        EXPECT_TRUE(line.startsWith(prefix) && line.endsWith(suffix)) << line.toStdString();
        const QString name = line.mid(prefix.size(), line.size() - prefix.size() - suffix.size());
        if (unshown.contains(column.fieldName)) {
            EXPECT_EQ(name, column.caption);
            EXPECT_FALSE(words.contains(name.normalized(QString::NormalizationForm_KC))) << name.toStdString();
            continue;
        }
        // whole shown words, and a caption besides the row
        EXPECT_EQ(unshownPart(name, words), QString()) << name.toStdString();
        EXPECT_NE(unshownPart(name, rows), QString()) << name.toStdString();
    }
    return checked;
}
