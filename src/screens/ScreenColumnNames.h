#pragma once
// A table's columns named for the error box as the screen `screenName` names them: all at the
// first asking, by one screen built then (made ready by `prepare`), never shown, and its
// `caption` of each column.
#include "records/ColumnTable.h"
#include "records/UnreadableNumbers.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

template <class Screen>
void RegisterScreenColumnNames(const QString& table, const QString& screenName, std::function<void(Screen&)> prepare = {},
                               QString (Screen::*caption)(const QString&) const = &Screen::Caption)
{
    auto names = std::make_shared<std::optional<QHash<QString, QString>>>();
    RegisterUnreadableColumnNames(table, screenName, [table, prepare, caption, names](const QString& column) {
        if (!*names) {
            QHash<QString, QString> all;
            Screen screen;
            if (prepare)
                prepare(screen);
            for (const ColInfo& c : ColumnTable::of(table)->columns())
                all.insert(c.fieldName, (screen.*caption)(c.fieldName));
            *names = std::move(all);
        }
        return (*names)->value(column);
    });
}
