/*
 * Builds the engine's errors with their Japanese descriptions and translates SQLite failures into
 * them. A failure enters through fromSqlite(), which picks a code from SQLite's error number and,
 * where that is too coarse, from the extended code or the wording of the message. The code then
 * goes with a name, path or message to dao::error(), which finds the description in kMessages and
 * puts the item in place of %1. Read-only failures go through readOnlyRefusal() instead, because a
 * marked folder may carry its own reason.
 */
#include "platform/database/DaoErrors.h"

#include <sqlite3.h>

namespace dao::detail {

namespace {
// The engine's message of each error number; %1 is the name or detail of the case.
struct Message {
    DaoError::Code code;
    const char16_t* text;
};
// The order of the rows has no meaning, as text() compares codes. A code without a row gets the
// bare "%1" from text(), so its description is just the item passed to error().
constexpr Message kMessages[] = {
    {DaoError::InvalidArgument, u"引数 '%1' が正しくありません。"},
    {DaoError::TableExists, u"テーブル '%1' は既に存在します。"},
    {DaoError::DiskFullOnCreate, u"ディスクの空き領域が不足しているため、データベースを作成できません。"},
    {DaoError::NoCurrentIndex, u"カレント インデックスが設定されていないため、この操作は実行できません。"},
    {DaoError::UpdateWithoutEdit, u"AddNew または Edit を実行せずに、Update または CancelUpdate を実行しようとしました。"},
    {DaoError::NoCurrentRecord, u"カレント レコードがありません。"},
    {DaoError::DuplicateKey,
     u"インデックスまたは主キーに重複する値が生じるため、テーブルを変更できませんでした。"
     u"重複する値を含むフィールドのデータを変更してから、もう一度実行してください。"},
    {DaoError::FileNotFound, u"ファイル '%1' が見つかりません。"},
    {DaoError::DiskFull, u"ディスクの空き領域が不足しています。"},
    {DaoError::ReadOnly, u"データベースまたはオブジェクトは読み取り専用のため、更新できません。"},
    {DaoError::NoTransaction, u"トランザクションを開始せずに、コミットまたはロールバックしようとしました。"},
    {DaoError::InvalidPath, u"'%1' は有効なパスではありません。"},
    {DaoError::FileInUse, u"ファイル '%1' は既に使用中のため、使用できません。"},
    {DaoError::CannotOpen,
     u"データベース '%1' を開けません。データベースの形式が認識できないか、ファイルが破損している可能性があります。"},
    {DaoError::NoWriteAccess,
     u"ファイル '%1' を開けません。他のユーザーが排他的に使用しているか、書き込みの権限がありません。"},
    {DaoError::TooFewParameters, u"パラメータの数が正しくありません。(%1)"},
    {DaoError::SyntaxError, u"クエリ式に構文エラーがあります。(%1)"},
    {DaoError::TableNotFound, u"入力テーブルまたはクエリ '%1' が見つかりません。"},
    {DaoError::Other, u"データベース エンジンでエラーが発生しました。(%1)"},
    {DaoError::FieldTooSmall, u"フィールド '%1' のサイズが小さすぎるため、入力したデータを格納できません。"},
    {DaoError::DatabaseExists, u"データベース '%1' は既に存在します。"},
    {DaoError::Locked, u"ロックされているため、更新できません。"},
    {DaoError::InvalidFileName, u"ファイル名 '%1' は正しくありません。"},
    {DaoError::NotSupported, u"この種類のオブジェクトでは、この操作はサポートされていません。"},
    {DaoError::ItemNotFound, u"このコレクションに項目 '%1' が見つかりません。"},
    {DaoError::NullInRequired, u"フィールド '%1' には値が必要なため、Null 値は格納できません。"},
    {DaoError::UnrecognisedFormat,
     u"データベース '%1' の形式を認識できません。データベースの形式が認識できないか、ファイルが破損しています。"},
    {DaoError::OpenedExclusively, u"データベース '%1' は既に排他的に使用されているため、開けません。"},
    {DaoError::ObjectClosed, u"オブジェクトが無効か、既に閉じられています。"},
    {DaoError::TypeConversion, u"フィールド '%1' でデータ型の変換エラーが発生しました。"},
    {DaoError::NotAnIndex, u"'%1' はこのテーブルのインデックスではありません。"},
};

QString text(DaoError::Code code)
{
    for (const Message& m : kMessages)
        if (m.code == code)
            return QString::fromUtf16(m.text);
    return QStringLiteral("%1");
}

// The name at the end of messages such as "no such table: main.T_KEN".
QString trailingName(const QString& message)
{
    // For "no such table: main.T_KEN" the part after the last ": " is "main.T_KEN", and dropping
    // five characters leaves "T_KEN". A message without ": " is kept whole.
    QString name = message.section(QLatin1String(": "), -1).trimmed();
    if (name.startsWith(QLatin1String("main.")))
        name.remove(0, 5);
    return name;
}
}

DaoError fromSqlite(const SQLite::Exception& e, const QString& path)
{
    const QString message = QString::fromUtf8(e.what());
    switch (e.getErrorCode()) {
    case SQLITE_CONSTRAINT:
        // The primary code covers every kind of constraint; only the extended code tells a
        // duplicate key from a Null. Others, such as a CHECK, keep SQLite's own message.
        switch (e.getExtendedErrorCode()) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY: return error(DaoError::DuplicateKey);
        case SQLITE_CONSTRAINT_NOTNULL: return error(DaoError::NullInRequired, trailingName(message));
        default: return error(DaoError::Other, message);
        }
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return error(DaoError::Locked);
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN: return error(DaoError::CannotOpen, path);
    case SQLITE_NOTADB: return error(DaoError::UnrecognisedFormat, path);
    case SQLITE_READONLY: return readOnlyRefusal(path);
    case SQLITE_RANGE: return error(DaoError::TooFewParameters, message);
    // SQLITE_ERROR is SQLite's general code, so the cause can be told only from the English text
    // of the message. These prefixes must match SQLite's wording, or the failure falls through to
    // Other.
    case SQLITE_ERROR:
        if (message.startsWith(QLatin1String("no such table")))
            return error(DaoError::TableNotFound, trailingName(message));
        if (message.startsWith(QLatin1String("no such column")))
            return error(DaoError::ItemNotFound, trailingName(message));
        // Both ends are tested because other messages also begin with "table ", such as "table
        // T_KEN has no column named X", which goes on to Other.
        if (message.startsWith(QLatin1String("table ")) && message.endsWith(QLatin1String("already exists")))
            return error(DaoError::TableExists, message.section(QLatin1Char(' '), 1, 1));
        if (message.contains(QLatin1String("syntax error")) || message.startsWith(QLatin1String("near "))
            || message.startsWith(QLatin1String("incomplete input"))
            || message.startsWith(QLatin1String("unrecognized token")))
            return error(DaoError::SyntaxError, message);
        return error(DaoError::Other, message);
    default:
        return error(DaoError::Other, message);
    }
}

} // namespace dao::detail

namespace dao {

DaoError error(DaoError::Code code, const QString& item)
{
    QString description = detail::text(code);
    // QString::arg() logs a warning when the text has no place marker, and several descriptions,
    // such as that of NoCurrentRecord, have none.
    if (description.contains(QLatin1String("%1")))
        description = description.arg(item);
    return DaoError(code, description);
}

} // namespace dao
