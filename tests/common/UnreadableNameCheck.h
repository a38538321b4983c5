#pragma once
// The print-error box names a stored number no conversion takes by the screen that enters it and
// the field's name: the field's name reads as whole words the screen shows (ShownWords.h) with a
// caption besides the row; a column no screen shows by its stored caption, marked so.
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

// Checks the table's number columns that the box places on the screen named `screenName`, shown
// as `screen`: one in `unshown` is named by its stored caption marked UnshownColumn(); one in
// `elsewhere` (another screen shows it) is not so marked; any other by whole words the screen
// shows (and `dialog`, the words of a dialog it opens for the value) and a caption besides the
// `rows` words. The columns checked.
inline QStringList expectNamedAsShown(const QWidget& screen, const QString& screenName, const QString& table,
                                      const QSet<QString>& rows = {}, const QStringList& unshown = {},
                                      const QStringList& elsewhere = {}, const QSet<QString>& dialog = {})
{
    const QString reason = QStringLiteral("範囲外の数値です");
    const QSet<QString> words = shownWords(screen) + rows + dialog;
    QStringList checked;
    for (const ColInfo& column : ColumnTable::of(table)->columns()) {
        if (!unreadableColumns(table).contains(column.fieldName) || UnreadableNumberScreen(table, column.fieldName) != screenName)
            continue;
        checked << column.fieldName;
        const QString line = FieldLabels::OfUnreadable({screenName, QString(), column.fieldName, column.caption, reason, table});
        const QString prefix = screenName + QStringLiteral("：");
        const QString suffix = QStringLiteral("（") + reason + QStringLiteral("）");
        const std::string trace = table.toStdString() + "." + column.fieldName.toStdString() + " " + line.toStdString();
        if (!line.startsWith(prefix) || !line.endsWith(suffix)) {
            ADD_FAILURE() << trace;
            continue;
        }
        const QString name = line.mid(prefix.size(), line.size() - prefix.size() - suffix.size());
        if (unshown.contains(column.fieldName)) {
            EXPECT_EQ(name, column.caption + UnshownColumn()) << trace;
        } else if (elsewhere.contains(column.fieldName)) {
            EXPECT_FALSE(name.endsWith(UnshownColumn())) << trace;
        } else {
            EXPECT_EQ(unshownPart(name, words), QString()) << trace;
            EXPECT_NE(unshownPart(name, rows), QString()) << trace;
        }
    }
    return checked;
}

// The same where the screen's window title is the name the box gives it and the card's:
// "近隣地域登録：【…】", "公示地ﾃﾞｰﾀ登録【…】"; the screen that enters the table's rows unless named.
inline QStringList expectNamedByShownWords(const QString& table, const QWidget& screen, const QSet<QString>& rows = {},
                                           const QStringList& elsewhere = {}, const QStringList& unshown = {},
                                           QString screenName = QString(), const QSet<QString>& dialog = {})
{
    const auto kc = [](const QString& text) { return text.normalized(QString::NormalizationForm_KC); };
    if (screenName.isEmpty())
        screenName = UnreadableNumberScreen(table);
    const QString title = kc(screen.windowTitle()), folder = title.mid(kc(screenName).size());
    EXPECT_TRUE(title.startsWith(kc(screenName)) && (folder.startsWith(QStringLiteral("【")) || folder.startsWith(QStringLiteral(":【"))))
        << table.toStdString() << " " << screen.windowTitle().toStdString();
    return expectNamedAsShown(screen, screenName, table, rows, unshown, elsewhere, dialog);
}
