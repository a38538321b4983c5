/*
 * Looks up items in the T_MAIN table of a comparison-table database and copies single items, with
 * their child rows, from one such database into another. A filter becomes a WHERE text with ?
 * placeholders and a value list in the same order, so the two have to grow together. For a copy,
 * ToTarget prepares the target record, CopyHijunMain matches it by key and settles its F_CODE, and
 * CopyChildren rewrites the child rows under that code; CopyItem puts the last two in one
 * savepoint. Card regions come from a separate database and become key terms through
 * HijunAdoption::RegionKey. Source gives the path to open, converting a Jet file first for the
 * older edition.
 */
#include "import/HijunImportStore.h"

#include "foundation/MduMain.h"
#include "hijun/HijunAdoption.h"
#include "hijun/HijunItemKey.h"
#include "import/ImportTables.h"
#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "platform/jet/JetReader.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMidashi.h"
#include "records/StoredRows.h"

namespace HijunImportStore {

namespace {

const QString kCode = QStringLiteral("F_CODE");

// Starts a condition: `where` is overwritten, not appended to, so this has to come before any
// other term is added. The values are returned in placeholder order: kbn 2 gives two placeholders
// and the list {name, 2}, kbn 0 tests the name alone.
QList<Variant> keyOf(const QString& name, qint32 kbn, QString& where)
{
    QList<Variant> params{Variant(name)};
    where = QStringLiteral("\"F_HIJUN_NAME\" = ?");
    if (kbn) {
        where += QStringLiteral(" AND \"F_KBN\" = ?");
        params << Variant(kbn);
    }
    return params;
}

// The condition of a filter's items, its values into params.
QString whereOf(const ItemFilter& filter, QList<Variant>& params)
{
    QString where;
    params = keyOf(filter.Name, filter.Kbn, where);
    // RegionKey turns the side and symbol into the stored symbol columns. Kind and use are passed
    // as 0 and empty because only the side and the two symbols are taken from the key here; the
    // tests below add kind and use when the filter has them.
    if (filter.Card) {
        const HijunItemKey region = HijunAdoption::RegionKey(filter.Kbn, filter.Side, filter.Fugou, 0, QString(), QString());
        where += QStringLiteral(" AND \"F_JR_KBN\" = ? AND \"F_JYOKYO_FUGOU\" = ? AND \"F_RUIJI_FUGOU\" = ?");
        params << Variant(region.jrKbn) << Variant(region.jyokyoFugou) << Variant(region.ruijiFugou);
    }
    if (filter.Kind) {
        where += QStringLiteral(" AND \"F_CHIIKI_KBN\" = ?");
        params << Variant(filter.Kind);
    }
    if (!filter.Use.isEmpty()) {
        where += QStringLiteral(" AND \"F_YOUTO_NAME\" = ?");
        params << Variant(filter.Use);
    }
    return where;
}

// Replaces the target item's rows of one child table. The old rows are deleted first, so a source
// item without such rows leaves the target with none.
template <typename Child>
void copyChild(dao::Database& from, dao::Database& to, qint32 motoCode, const StoredCopy& sakiCode)
{
    Child target;
    target.COLDATA(QStringLiteral("F_PARENT_CODE"), sakiCode);
    target.DeleteParentCode(to);
    HijunChildRecord::ForEachOfParent<Child>(from, Variant(motoCode), {}, [&](const Child& row) {
        target.CopyData(const_cast<Child&>(row));
        // Set again for each row, after CopyData, so that the row goes under the target item's
        // code and not the source's.
        target.COLDATA(QStringLiteral("F_PARENT_CODE"), sakiCode);
        target.InsertRec(to);
    });
}

} // namespace

namespace {

// The count a "SELECT COUNT(*) AS n …" gives.
qint32 countOf(dao::Database& db, const QString& sql, const QList<Variant>& params)
{
    const dao::RecordsetPtr rs = db.openSnapshot(sql, params);
    // The alias n belongs to no stored table, so its column type is handed over as
    // StoredRows::Count(). A result without a whole number counts as 0.
    return StoredRows(*rs, {}).Cell(QStringLiteral("n"), StoredRows::Count()).Whole().value.value_or(0);
}

} // namespace

qint32 ItemCount(dao::Database& db)
{
    return countOf(db, QStringLiteral("SELECT COUNT(*) AS n FROM \"T_MAIN\""), {});
}

QStringList TableNames(dao::Database& db)
{
    QStringList names;
    const auto rs = db.openSnapshot(QStringLiteral("SELECT DISTINCT \"F_HIJUN_NAME\" FROM \"T_MAIN\" ORDER BY 1"));
    for (const StoredRows cells(*rs, {QStringLiteral("T_MAIN")}); !rs->eof(); rs->moveNext())
        names << cells.Cell(QStringLiteral("F_HIJUN_NAME")).Text();
    return names;
}

QList<qint32> RegionKinds(dao::Database& db, const QString& name, qint32 kbn)
{
    QString where;
    const QList<Variant> params = keyOf(name, kbn, where);
    QList<qint32> kinds;
    const auto rs = db.openSnapshot(QStringLiteral("SELECT DISTINCT \"F_CHIIKI_KBN\" FROM \"T_MAIN\" WHERE %1 ORDER BY 1").arg(where),
                                    params);
    // A kind that yields no key value is listed as -1 rather than dropped.
    for (const StoredRows cells(*rs, {QStringLiteral("T_MAIN")}); !rs->eof(); rs->moveNext())
        kinds << cells.Cell(QStringLiteral("F_CHIIKI_KBN")).Key().value.value_or(-1);
    return kinds;
}

QList<std::pair<qint32, QString>> Uses(dao::Database& db, const QString& name, qint32 kbn, qint32 kind)
{
    QString where;
    QList<Variant> params = keyOf(name, kbn, where);
    if (kind) {
        where += QStringLiteral(" AND \"F_CHIIKI_KBN\" = ?");
        params << Variant(kind);
    }
    // The pair is what is distinct, so a use found under kinds 1 and 2 is listed twice, once with
    // each.
    QList<std::pair<qint32, QString>> uses;
    const auto rs = db.openSnapshot(
        QStringLiteral("SELECT DISTINCT \"F_CHIIKI_KBN\", \"F_YOUTO_NAME\" FROM \"T_MAIN\" WHERE %1 ORDER BY 1, 2").arg(where), params);
    for (const StoredRows cells(*rs, {QStringLiteral("T_MAIN")}); !rs->eof(); rs->moveNext())
        uses.append({cells.Cell(QStringLiteral("F_CHIIKI_KBN")).Key().value.value_or(-1), cells.Cell(QStringLiteral("F_YOUTO_NAME")).Text()});
    return uses;
}

qint32 ItemCount(dao::Database& db, const ItemFilter& filter)
{
    QList<Variant> params;
    const QString where = whereOf(filter, params);
    return countOf(db, QStringLiteral("SELECT COUNT(*) AS n FROM \"T_MAIN\" WHERE %1").arg(where), params);
}

void ForEachItem(dao::Database& db, const ItemFilter& filter, const std::function<void(const ClsTHijunMain&)>& take)
{
    QList<Variant> params;
    const QString where = whereOf(filter, params);
    // One record serves for all rows and is cleared and reloaded for each, so `take` must copy
    // whatever it wants to keep after it returns.
    ClsTHijunMain item;
    for (auto rs = db.openSnapshot(
             QStringLiteral("SELECT * FROM \"T_MAIN\" WHERE %1 ORDER BY \"F_KBN\", \"F_SEQ\", \"F_CODE\"").arg(where), params);
         !rs->eof(); rs->moveNext()) {
        item.Clear();
        item.RsToObj(*rs);
        take(item);
    }
}

QList<CardRegion> CardRegions(dao::Database& terrion, int side)
{
    // Both queries give the same result names, so one loop reads either; a side other than 1 means
    // similar regions. The LEFT JOIN keeps a similar region whose neighbourhood row is gone, with
    // the joined columns null. The '' AS JF of side 1 is only a filler that the loop does not
    // read.
    const QString sql = side == 1
        ? QStringLiteral("SELECT \"F_CODE\", \"F_FUGOU\", '' AS JF, \"F_HYOJUN_FUGOU\" AS HF, \"F_CHIIKI_KBN\","
                         " \"F_YOUTO_NAME\", \"F_HYOJUN_HIJUN_NAME\", \"F_CHIIKI_HIJUN_NAME\" FROM \"T_JYOKYO\""
                         " ORDER BY \"F_FUGOU\"")
        : QStringLiteral("SELECT r.\"F_CODE\", r.\"F_FUGOU\", j.\"F_FUGOU\" AS JF, r.\"F_HYOJUN_FUGOU\" AS HF,"
                         " j.\"F_CHIIKI_KBN\", j.\"F_YOUTO_NAME\", r.\"F_HYOJUN_HIJUN_NAME\", r.\"F_CHIIKI_HIJUN_NAME\""
                         " FROM \"T_RUIJI\" r LEFT JOIN \"T_JYOKYO\" j ON j.\"F_CODE\" = r.\"F_JYOKYO_CODE\""
                         " ORDER BY r.\"F_JYOKYO_CODE\", r.\"F_GYO\"");
    QList<CardRegion> regions;
    const auto rs = terrion.openSnapshot(sql);
    const QString region = side == 1 ? QStringLiteral("T_JYOKYO") : QStringLiteral("T_RUIJI");
    const StoredRows cells(*rs, {region, QStringLiteral("T_JYOKYO")});
    // a symbol as the list shows it: a neighbourhood's is a number, blank when it holds none
    const auto symbol = [&](const StoredCell& cell) {
        if (cell.Column().kind == ColumnKind::Text)
            return cell.Text();
        const std::optional<qint32> n = cell.IsNull() ? std::nullopt : cell.Whole().value;
        return n ? QString::number(*n) : QString();
    };
    const auto text = [&](const char* f) { return cells.Cell(QString::fromLatin1(f)).Text(); };
    for (; !rs->eof(); rs->moveNext()) {
        // JF and HF are aliases, so the stored column behind each is named explicitly; `symbol`
        // needs its kind to decide between text and number. A code without a whole number becomes
        // -1.
        regions << CardRegion{cells.Cell(kCode).Whole().value.value_or(-1),
                              symbol(cells.Cell(QStringLiteral("F_FUGOU"))),
                              side == 1 ? QString() : symbol(cells.Cell(QStringLiteral("JF"), cells.Column(QStringLiteral("T_JYOKYO"), QStringLiteral("F_FUGOU")))),
                              symbol(cells.Cell(QStringLiteral("HF"), cells.Column(region, QStringLiteral("F_HYOJUN_FUGOU")))),
                              cells.Cell(QStringLiteral("F_CHIIKI_KBN")).Key().value.value_or(-1), text("F_YOUTO_NAME"),
                              text("F_HYOJUN_HIJUN_NAME"), text("F_CHIIKI_HIJUN_NAME")};
    }
    return regions;
}

QString AdoptedName(dao::Database* hijun, const CardRegion& region, int side, qint32 kbn)
{
    // The region's symbol, kind and use form the key for this factor kind; the two table names
    // stored with the region are handed on beside it, and the choice is made in HijunAdoption.
    const HijunItemKey key = HijunAdoption::RegionKey(kbn, side, region.Fugou, region.ChiikiKbn, region.YoutoName, QString());
    return HijunAdoption::AdoptedName(hijun, key, region.HyojunHijunName, region.ChiikiHijunName);
}

// Reads all regions of the side and takes the first with the code. The side matters as much as the
// code: side 1 looks in T_JYOKYO and the other in T_RUIJI, so the same number can mean different
// regions.
std::optional<CardRegion> FindCardRegion(dao::Database& terrion, int side, qint32 code)
{
    for (const CardRegion& r : CardRegions(terrion, side))
        if (r.Code == code)
            return r;
    return std::nullopt;
}

ItemTarget CardTarget(const CardRegion& region, int side)
{
    // Factor kind 0 is enough here, because ItemTarget has no field for it and a copied item keeps
    // its own F_KBN. Name also stays empty, so ToTarget keeps the item's table name unless the
    // caller fills it in.
    const HijunItemKey key = HijunAdoption::RegionKey(0, side, region.Fugou, region.ChiikiKbn, region.YoutoName, QString());
    ItemTarget t;
    t.Kind = key.chiikiKbn;
    t.Use = key.youtoName;
    t.Side = key.jrKbn;
    t.JyokyoFugou = key.jyokyoFugou;
    t.RuijiFugou = key.ruijiFugou;
    return t;
}

void ToTarget(const ClsTHijunMain& tMoto, ClsTHijunMain& tSaki, const ItemTarget& target)
{
    tSaki.CopyData(const_cast<ClsTHijunMain&>(tMoto));
    if (!target.Name.isEmpty())
        tSaki.COLDATA(QStringLiteral("F_HIJUN_NAME"), Variant(target.Name));
    if (target.Kind)
        tSaki.COLDATA(QStringLiteral("F_CHIIKI_KBN"), Variant(target.Kind));
    if (!target.Use.isEmpty())
        tSaki.COLDATA(QStringLiteral("F_YOUTO_NAME"), Variant(target.Use));
    // Unlike the terms above, the side and symbols are written even when 0 or empty. An item taken
    // from a card with a default target therefore loses its old region instead of carrying it
    // along.
    tSaki.COLDATA(QStringLiteral("F_JR_KBN"), Variant(target.Side));
    tSaki.COLDATA(QStringLiteral("F_JYOKYO_FUGOU"), Variant(target.JyokyoFugou));
    tSaki.COLDATA(QStringLiteral("F_RUIJI_FUGOU"), Variant(target.RuijiFugou));
}

bool SameKey(const ClsTHijunMain& a, const ClsTHijunMain& b)
{
    return HijunItemKey::FromRecord(a) == HijunItemKey::FromRecord(b);
}

bool CopyHijunMain(dao::Database& obDBSaki, ClsTHijunMain& tSaki, CopyAnswer& nCopyAnswer, bool& bCancel,
                   const std::function<CopyAnswer(const QString&)>& ask)
{
    // The search runs on a copy, since ReadOtherKey loads the stored row into its record, and
    // tSaki must keep the new values for the update.
    ClsTHijunMain found;
    found.CopyData(tSaki);
    if (!found.ReadOtherKey(obDBSaki))
        return tSaki.InsertRec(obDBSaki);
    // Taken over before the question, so that UpdateRec writes to the existing row and the caller
    // sees that row's code even when the answer is to skip or cancel.
    tSaki.COLDATA(kCode, found.Cell(kCode).Copy());
    // The answer stays in the caller's variable. OverWriteAll and SkipAll settle later conflicts
    // without a question, provided the same variable is passed for each item; after other answers
    // the next conflict asks again.
    if (nCopyAnswer != CopyAnswer::OverWriteAll && nCopyAnswer != CopyAnswer::SkipAll)
        nCopyAnswer = ask(found.Cell(kCode).Named());
    switch (nCopyAnswer) {
    case CopyAnswer::OverWrite:
    case CopyAnswer::OverWriteAll: return tSaki.UpdateRec(obDBSaki);
    // Cancel and skip both return false, and bCancel alone tells them apart. It is set here but
    // not reset, so the caller has to start with it false.
    case CopyAnswer::Cancel: bCancel = true; return false;
    default: return false;
    }
}

void CopyChildren(dao::Database& obDBMoto, dao::Database& obDBSaki, qint32 motoCode, const StoredCopy& sakiCode,
                  int nDataKbn)
{
    copyChild<ClsTHijunMidashi>(obDBMoto, obDBSaki, motoCode, sakiCode);
    // nDataKbn 1 copies the difference cells, 2 the condition cells, and 0 both. The table left
    // out is not touched at all, so rows the target item already had there remain.
    if (nDataKbn != 2)
        copyChild<ClsTHijunKakusa>(obDBMoto, obDBSaki, motoCode, sakiCode);
    if (nDataKbn != 1)
        copyChild<ClsTHijunJyoken>(obDBMoto, obDBSaki, motoCode, sakiCode);
}

bool CopyItem(dao::Database& obDBMoto, dao::Database& obDBSaki, const ClsTHijunMain& tMoto, ClsTHijunMain& tSaki,
              CopyAnswer& nCopyAnswer, bool& bCancel, const std::function<CopyAnswer(const QString&)>& ask, int nDataKbn)
{
    bool written = false;
    // The item row and its child rows share one savepoint: an exception while copying children
    // also undoes the insert or overwrite of the item. A skip or cancel throws nothing and leaves
    // with `written` false.
    ImportTables::AllOrNothing(obDBSaki, [&] {
        written = CopyHijunMain(obDBSaki, tSaki, nCopyAnswer, bCancel, ask);
        // tSaki's F_CODE may be read only now, because CopyHijunMain decides it: a new one for an
        // insert, the existing row's for an overwrite.
        if (written)
            CopyChildren(obDBMoto, obDBSaki, tMoto.Cell(kCode).Whole().value.value_or(-1), tSaki.Cell(kCode).Copy(), nDataKbn);
    });
    return written;
}

// The names match exactly and depend on factor kind and use together; whatever is not listed comes
// back unchanged. For kind 2, a residential use changes only the name ending in 「-分」, to one
// ending in 「-距離」, while a development use changes the name without a suffix.
QString ConvertOldKomokuName(qint32 nKbn, const QString& szYoutoName, const QString& szKomokuName)
{
    static const QStringList residential{QStringLiteral("優良住宅地域"), QStringLiteral("標準住宅地域"),
                                         QStringLiteral("混在住宅地域"), QStringLiteral("農家集落地域")};
    static const QStringList developed{QStringLiteral("大中規模開発地域"), QStringLiteral("小規模開発地域")};
    const QString shop = QStringLiteral("最寄商店街への接近性");
    const QString character = QStringLiteral("最寄商店街の性格");
    if (nKbn == 1 && residential.contains(szYoutoName) && szKomokuName == shop)
        return QStringLiteral("最寄商業施設への接近性");
    if (nKbn == 2 && residential.contains(szYoutoName)) {
        if (szKomokuName == QStringLiteral("最寄商店街への接近性-分"))
            return QStringLiteral("最寄商業施設への接近性-距離");
        if (szKomokuName == character)
            return QStringLiteral("最寄商業施設の性格");
    }
    if (nKbn == 2 && developed.contains(szYoutoName)) {
        if (szKomokuName == shop)
            return QStringLiteral("最寄商業施設への接近性");
        if (szKomokuName == character)
            return QStringLiteral("最寄商業施設の性格");
    }
    return szKomokuName;
}

QString Source::Path(const QString& folder, bool bOldSystem)
{
    const QString file = AppPaths::findFile(folder, QStringLiteral("Hijun.MDB"));
    // A file that is not in Jet format is opened where it lies, even when the older edition was
    // asked for.
    if (!bOldSystem || !jet::IsJetFile(file))
        return file;
    // The last copy is reused while the source path is the same. Another path replaces the work
    // folder, so a path returned earlier should not be used after that.
    if (m_copy && m_copiedFrom == file)
        return m_copy->filePath(QStringLiteral("Hijun.MDB"));
    m_copy = std::make_unique<WorkFolder>(AppPaths::temporaryFolder(), QStringLiteral("valmora-hijun"));
    m_copiedFrom = file;
    try {
        jet::CopyToSqlite(file, m_copy->filePath(QStringLiteral("Hijun.MDB")), "CP932");
    } catch (const VbError& e) {
        // With m_copy empty the reuse test above fails, so the next call for this file tries the
        // conversion again instead of returning a half-made copy.
        m_copy.reset();
        // A damaged file is told as one, by name; any other failure is unexpected.
        if (e.number() == dao::DaoError::CannotOpen || e.number() == dao::DaoError::UnrecognisedFormat)
            MessageService::show(e.description(), AppPaths::programName(), MessageIcon::Warning);
        else
            MduMain::ShowErrMsg(e);
        return QString();
    }
    return m_copy->filePath(QStringLiteral("Hijun.MDB"));
}

} // namespace HijunImportStore
