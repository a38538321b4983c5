#pragma once
// The stored values of a card's number columns that no conversion to the column's type takes:
// a text, a number that is no number, or one past the type's range (for a money column the
// writers' range exactly, Currency::Holds). A run a conversion ended names them, so that the user
// finds the value to mend: by the screen that enters it, the row there and the field's caption.
#include "platform/database/Dao.h"

#include <QList>
#include <QString>

#include <functional>

struct UnreadableNumber {
    QString screen;  // the screen that enters the row by its window title: "近隣地域登録"; "" for a table no screen shows
    QString row;     // the row as that screen names it: "近隣地域1 類似地域a", "桶川－5－1", "街路条件：幅員", "ﾍﾟｰｼﾞ 3"; "" for one row
    QString column;  // the column, for a caller that names it better than its caption (never shown itself)
    QString caption; // the column's caption
    QString reason;  // "範囲外の数値です" …
    QString table;   // the column's table, for a caller that names it as its screen does (never shown itself)
};

// Every such value of the database, table by table and row by row; at most `limit`.
QList<UnreadableNumber> UnreadableNumbers(dao::Database& db, qsizetype limit);

// The screen that enters the column, as its window title names it: the screen of the first
// namer that names the column, else (and for no column) the one that enters the table's rows;
// "" for a table no screen shows.
QString UnreadableNumberScreen(const QString& table, const QString& column = QString());

// How a screen (by its window title) names the columns of a table it shows, registered by the
// screen's library; the error box places a column on the first registered screen that names it
// and names it so. A namer gives "" for a column it does not show, and UnshownColumn() for one no
// screen shows: that is named by its caption so marked. A second registration of the same table
// and screen replaces the first.
void RegisterUnreadableColumnNames(const QString& table, const QString& screen,
                                   std::function<QString(const QString& column)> names);

QString UnshownColumn();

// The column's name as the registered screen names it; "" without one.
QString UnreadableColumnName(const QString& table, const QString& column);
