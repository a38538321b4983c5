/*
 * Builds DaoError objects from a code and an item name, and translates SQLite failures into them.
 * fromSqlite chooses the DAO code from SQLite's result code and, where that is too coarse, from
 * the extended code or the message text. It then calls error, which fills the item into the
 * wording text holds for the code. Failures with no closer match become Other and keep SQLite's
 * own message.
 */
#include "platform/DaoErrors.h"

#include <sqlite3.h>

namespace dao::detail {

namespace {
// The message pattern for a code, with %1 where the item goes. The switch has no default, so a
// compiler that checks enum switches can point out a code without a text; the return after it
// serves values outside the enum.
QString text(DaoError::Code code)
{
    switch (code) {
    case DaoError::NoCurrentRecord: return QStringLiteral("No current record.");
    case DaoError::DuplicateKey:
        return QStringLiteral("The changes you requested to the table were not successful because they would "
                              "create duplicate values in the index, primary key, or relationship.");
    case DaoError::FileNotFound: return QStringLiteral("Could not find file '%1'.");
    case DaoError::DatabaseExists: return QStringLiteral("Database '%1' already exists.");
    case DaoError::CannotOpen:
        return QStringLiteral("Cannot open database '%1'. It may not be a database that your application "
                              "recognizes, or the file may be corrupt.");
    case DaoError::FileInUse: return QStringLiteral("Could not use '%1'; file already in use.");
    case DaoError::FieldTooSmall:
        return QStringLiteral("The field '%1' is too small to accept the amount of data you attempted to add.");
    case DaoError::ItemNotFound: return QStringLiteral("Item '%1' not found in this collection.");
    case DaoError::UnrecognisedFormat: return QStringLiteral("Unrecognized database format '%1'.");
    case DaoError::OpenedExclusively:
        return QStringLiteral("You attempted to open '%1', a database that is already opened exclusively.");
    case DaoError::TypeConversion: return QStringLiteral("Data type conversion error in field '%1'.");
    case DaoError::UpdateWithoutEdit: return QStringLiteral("Update or CancelUpdate without AddNew or Edit.");
    case DaoError::TableExists: return QStringLiteral("Table '%1' already exists.");
    case DaoError::TableNotFound: return QStringLiteral("Cannot find the input table or query '%1'.");
    case DaoError::SyntaxError: return QStringLiteral("Syntax error in query: %1");
    // The item is the whole message here, which is how SQLite's own text gets through unchanged.
    case DaoError::Other: return QStringLiteral("%1");
    case DaoError::InvalidArgument: return QStringLiteral("Invalid argument '%1'.");
    case DaoError::NoCurrentIndex: return QStringLiteral("Operation invalid without a current index.");
    case DaoError::ReadOnly: return QStringLiteral("Cannot update. Database or object is read-only.");
    case DaoError::NoTransaction:
        return QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction.");
    case DaoError::TooFewParameters: return QStringLiteral("Wrong number of parameters: %1.");
    case DaoError::Locked: return QStringLiteral("Could not update; currently locked.");
    case DaoError::NullInRequired:
        return QStringLiteral("The field '%1' cannot contain a Null value because the Required property for "
                              "this field is set to True.");
    case DaoError::ObjectClosed: return QStringLiteral("Object invalid or no longer set.");
    case DaoError::NotSupported: return QStringLiteral("Operation is not supported for this type of object.");
    case DaoError::NotAnIndex: return QStringLiteral("'%1' is not an index in this table.");
    }
    return QStringLiteral("%1");
}

// The name at the end of messages such as "no such table: main.T_KEN".
QString trailingName(const QString& message)
{
    // Takes what follows the last colon and space. "NOT NULL constraint failed: T_KEN.NAME" gives
    // "T_KEN.NAME", with the table still in front; a message without that separator comes back
    // whole.
    QString name = message.section(QLatin1String(": "), -1).trimmed();
    if (name.startsWith(QLatin1String("main.")))
        name.remove(0, 5);
    return name;
}
}

DaoError error(DaoError::Code code, const QString& item)
{
    QString description = text(code);
    // Patterns without a place for the item are left alone, as arg would warn about the missing
    // marker. An empty item leaves empty quotes in the message.
    if (description.contains(QLatin1String("%1")))
        description = description.arg(item);
    return DaoError(code, description);
}

DaoError fromSqlite(const SQLite::Exception& e, const QString& path)
{
    const QString message = QString::fromUtf8(e.what());
    switch (e.getErrorCode()) {
    case SQLITE_CONSTRAINT:
        // The primary code is the same for every kind of constraint; the extended one tells a
        // duplicate key from a missing value.
        switch (e.getExtendedErrorCode()) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY: return error(DaoError::DuplicateKey);
        case SQLITE_CONSTRAINT_NOTNULL: return error(DaoError::NullInRequired, trailingName(message));
        // Other constraints, such as CHECK or a foreign key, have no DAO code of their own here.
        default: return error(DaoError::Other, message);
        }
    // BUSY comes from another connection's lock, LOCKED from a conflict within the same connection
    // or a shared cache. Both become Locked, the code the DatabaseImpl constructor looks for when
    // an open fails.
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return error(DaoError::Locked);
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN: return error(DaoError::CannotOpen, path);
    // The file could be read but its content is not that of a SQLite database, so it is kept apart
    // from one that cannot be opened or is damaged.
    case SQLITE_NOTADB: return error(DaoError::UnrecognisedFormat, path);
    case SQLITE_READONLY: return error(DaoError::ReadOnly);
    // SQLite reports this for a bind to a parameter number the statement does not have.
    case SQLITE_RANGE: return error(DaoError::TooFewParameters, message);
    // SQLite uses this one code for most mistakes in a statement, so only the wording tells them
    // apart. The tests depend on SQLite's English messages and must follow them if they change.
    case SQLITE_ERROR:
        if (message.startsWith(QLatin1String("no such table")))
            return error(DaoError::TableNotFound, trailingName(message));
        if (message.startsWith(QLatin1String("no such column")))
            return error(DaoError::ItemNotFound, trailingName(message));
        // The name is the second word: "table T_KEN already exists" gives T_KEN. trailingName
        // would not do, as this message has no colon.
        if (message.startsWith(QLatin1String("table ")) && message.endsWith(QLatin1String("already exists")))
            return error(DaoError::TableExists, message.section(QLatin1Char(' '), 1, 1));
        // A typical message is: near "FORM": syntax error. A statement that breaks off early gives
        // "incomplete input", and a character SQL does not know gives "unrecognized token".
        if (message.contains(QLatin1String("syntax error")) || message.startsWith(QLatin1String("near "))
            || message.startsWith(QLatin1String("incomplete input"))
            || message.startsWith(QLatin1String("unrecognized token")))
            return error(DaoError::SyntaxError, message);
        return error(DaoError::Other, message);
    // Failures of the surroundings, such as a full disk or a read error, end here with SQLite's
    // text.
    default:
        return error(DaoError::Other, message);
    }
}

} // namespace dao::detail
