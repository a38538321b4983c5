#include "shell/MduValmoraCard.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRTitle.h"
#include "records/MduDBCom.h"
#include "records/MduTBL.h"
#include "records/StoredRows.h"

namespace MduValmora {

namespace {
const QString kTerrion = QStringLiteral("Terrion.MDB");
const QString kHijun = QStringLiteral("Hijun.MDB");

// A database opened for one query, closed with the compaction count however the query ends.
class QueryDB {
public:
    // Raises when the database is refused (its message has shown) or cannot be opened.
    QueryDB(const QString& path, bool bExclusive)
    {
        if (!MduDBCom::OpenDB(m_db, path, bExclusive, false, true) || !m_db) {
            MduDBCom::CloseDB(m_db, false);
            throw VbError(91, QStringLiteral("データベースを開けませんでした。"));
        }
    }
    ~QueryDB() { MduDBCom::CloseDB(m_db, true); }
    QueryDB(const QueryDB&) = delete;
    QueryDB& operator=(const QueryDB&) = delete;

    dao::Database& operator*() const { return *m_db; }

    // The count a "SELECT COUNT(*) AS F_COUNT …" gives; 0 for no row.
    qint32 count(const QString& sql) const
    {
        auto rs = m_db->openSnapshot(sql);
        const qint32 n = rs->eof() ? 0
                                   : StoredRows(*rs, {}).Cell(QStringLiteral("F_COUNT"), StoredRows::Count()).Whole().value.value_or(0);
        MduDBCom::CloseObj(rs);
        return n;
    }

private:
    dao::DatabasePtr m_db;
};

// The database file of a card folder; "" when the folder or the file does not exist.
QString existingFile(const QString& folder, const QString& name)
{
    if (!MduMain::IsFolder(folder))
        return QString();
    const QString path = AppPaths::findFile(MduMain::AddPathSep(folder), name);
    return MduMain::IsFile(path) ? path : QString();
}

qint32 countRows(const QString& folder, const QString& file, const QString& table, const QString& where = {})
{
    const QString path = existingFile(folder, file);
    if (path.isEmpty())
        return 0;
    QueryDB db(path, true);
    QString sql = QStringLiteral("SELECT COUNT(*) AS F_COUNT FROM %1").arg(dao::quoteIdent(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return db.count(sql);
}
}

qint32 GetJyokyoCount(const QString& folder)
{
    return countRows(folder, kTerrion, ClsTTRJyokyo().TableName());
}

bool IsChiikiKbnSet(const QString& folder)
{
    if (existingFile(folder, kTerrion).isEmpty())
        return false;
    return countRows(folder, kTerrion, ClsTTRJyokyo().TableName(), QStringLiteral("(\"F_CHIIKI_KBN\" = 0)")) == 0;
}

qint32 GetHijunCount(const QString& folder)
{
    return countRows(folder, kHijun, ClsTHijunMain().TableName());
}

bool IsJitenDateSet(const QString& folder)
{
    QueryDB db(AppPaths::findFile(MduMain::AddPathSep(folder), kTerrion), false);
    ClsTTRTitle title;
    title.COLDATA(QStringLiteral("F_CODE"), Variant(qint32(1)));
    if (!title.ReadPrimary(*db))
        return false;
    // a part that reads as none counts as set, as a date the title names
    const auto part = [&](const char* field) {
        return title.Cell(QString::fromLatin1(field)).DatePart().value.value_or(-1);
    };
    return !title.Cell(QStringLiteral("F_JITEN_ERA")).Text().isEmpty()
        && part("F_JITEN_YEAR") != 0 && part("F_JITEN_MONTH") != 0 && part("F_JITEN_DAY") != 0;
}

void ReadTitle(const QString& dbPath, ClsTTRTitle& title)
{
    title.RecordBase::Clear(); // empty columns: the defaults of a new title are no card's data
    if (!MduMain::IsFile(dbPath))
        return;
    dao::DatabasePtr db;
    try {
        if (MduDBCom::OpenDB(db, dbPath, false, false, true)) {
            auto rs = db->openTable(title.TableName());
            if (!rs->eof())
                title.RsToObj(*rs);
            MduDBCom::CloseObj(rs);
        }
    } catch (const std::exception&) {
    }
    MduDBCom::CloseDB(db, false);
}

QString JitenDateText(const RecordBase& title)
{
    // not set (all 0), or no day: blank
    const auto part = [&](const char* field) { return title.Cell(QString::fromLatin1(field)); };
    const StoredValue::Reading<StoredValue::EraDay> day =
        DateOfParts(part("F_JITEN_ERA"), part("F_JITEN_YEAR"), part("F_JITEN_MONTH"), part("F_JITEN_DAY"));
    if (!day.value || !day.value->date.isValid())
        return QString();
    return MduTBL::FormatEraParts(day.value->era, Variant(day.value->year), Variant(day.value->month), Variant(day.value->day));
}

} // namespace MduValmora
