#pragma once
// How each classic field type is declared and stored in SQLite, and the conversions between
// the program's values and the stored ones:
//   Boolean BIT (-1/0), Byte TINYINT, Integer SMALLINT, Long INT, Currency MONEY (an integer
//   count of ten-thousandths), Single FLOAT4, Double DOUBLE, Date DATETIME (serial days since
//   1899-12-30), Text VARCHAR(n), Memo LONGTEXT.
#include "platform/database/DaoColumns.h"

#include <QByteArray>
#include <sqlite3.h>

namespace dao::detail {

QString declaredType(FieldType type, int size);
// The field type of a declared SQLite type (None for any other); `size` receives a Text size.
FieldType typeOfDeclared(const QString& declared, int* size = nullptr);

// The value the column holds when given `value`: FieldTooSmall for a text longer than a
// Text column, TypeConversion for a value the type cannot take. Null passes unchanged.
Variant toFieldValue(const ColumnInfo& column, const Variant& value);
// Sets `into` to that value; a value already of the column's kind is copied as it is.
void assignFieldValue(Variant& into, const ColumnInfo& column, const Variant& value);

// A held value as an SQL literal, for DEFAULT clauses.
QString sqlLiteral(const Variant& value);
// Fills the column's defaultText and defaultValue from the literal of its DEFAULT clause.
void readDefault(const QString& literal, ColumnInfo& column);

// Binds a value the way fields store it (Currency as ten-thousandths, Boolean as -1/0,
// Date as its serial number); Empty and Null bind as NULL. Answers SQLite's result.
// Given `held` (the parameter's own buffer), a text is encoded into it and bound without the
// engine's copy: the caller leaves it unchanged until the parameter is bound again or the
// statement is finalized. A running statement takes no such bind (the engine may still read
// the buffer): it gets the engine's refusal as before.
int bindValue(sqlite3_stmt* statement, int index, const Variant& value, QByteArray* held = nullptr);
// A stored value, typed by its column's type; values the type does not describe (expression
// results, a text in a number column) by their storage class: Long when an integer fits, else
// Double; text as String.
Variant readValue(sqlite3_stmt* statement, int column, FieldType type);

} // namespace dao::detail
