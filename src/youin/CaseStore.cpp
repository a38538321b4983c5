#include "youin/CaseStore.h"

#include "platform/database/JointTransaction.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/JetLike.h"
#include "records/TableRows.h"
#include "youin/ClsYouinAll.h"
#include "youin/YouinSlots.h"

#include <QHash>

#include <array>

namespace CaseStore {

namespace {

const QString kNumber1 = QStringLiteral("F_NUMBER1");
const QString kNumber2 = QStringLiteral("F_NUMBER2");
const QString kNumber3 = QStringLiteral("F_NUMBER3");
const QString kJiten = QStringLiteral("F_JITEN");

// The slots of the kind of case (hikakuKbn as for Rename).
QList<const YouinSlots::Slot*> slotsOf(int hikakuKbn)
{
    const qint32 dataKbn = std::array<qint32, 4>{3, 4, 5, 7}[hikakuKbn - 1];
    QList<const YouinSlots::Slot*> kindSlots;
    for (qint32 n = 1; n <= 12; ++n) {
        if (YouinSlots::slot(n)->dataKbn == dataKbn)
            kindSlots << YouinSlots::slot(n);
    }
    return kindSlots;
}

// Points the slots of one region table that hold the old key at the new one.
void rewriteSlots(dao::Database& card, const QString& table, int hikakuKbn, const CaseKey& old, const CaseKey& now)
{
    for (const YouinSlots::Slot* each : slotsOf(hikakuKbn)) {
        const YouinSlots::Slot& slot = *each;
        // A slot without a column for the second number names cases whose second number is 0.
        QList<std::pair<QString, Variant>> columns{{slot.no1, old.number1}, {slot.no3, Variant(old.number3)},
                                                   {slot.jiten, old.jiten}};
        QList<Variant> values{now.number1, Variant(now.number3), now.jiten};
        if (!slot.no2.isEmpty()) {
            columns << std::pair{slot.no2, Variant(old.number2)};
            values << Variant(now.number2);
        }
        QStringList sets;
        QStringList where;
        QList<Variant> params = values;
        for (const auto& [column, value] : columns) {
            sets << dao::quoteIdent(column) + QStringLiteral(" = ?");
            where << dao::quoteIdent(column) + QStringLiteral(" = ?");
            params << value;
        }
        card.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                         .arg(dao::quoteIdent(table), sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
                     params);
    }
}

// The region's name with the symbol of each of its slots that names the case.
void addUses(const RecordBase& region, const QString& name, const QList<const YouinSlots::Slot*>& kindSlots,
             const RecordBase& kase, QStringList& users)
{
    for (const YouinSlots::Slot* slot : kindSlots) {
        if (!YouinSlots::holds(*slot, region, kase))
            continue;
        const Variant fugou = region.COLDATA(slot->fugou);
        const QString symbol = fugou.isNull() || fugou.isEmpty() ? QString() : fugou.toString().trimmed();
        users << (symbol.isEmpty() ? name : name + QStringLiteral("（符号 %1）").arg(symbol));
    }
}

} // namespace

QStringList Users(dao::Database& card, int hikakuKbn, const RecordBase& kase)
{
    QStringList users;
    if (hikakuKbn < 1 || hikakuKbn > 4)
        return users;
    const QList<const YouinSlots::Slot*> kindSlots = slotsOf(hikakuKbn);
    const auto text = [](const RecordBase& r, const QString& column) {
        const Variant v = r.COLDATA(column);
        return v.isNull() || v.isEmpty() ? QString() : v.toString();
    };
    QHash<qint32, QString> neighbourhoods;
    ClsTTRJyokyo jyokyo;
    forEachRow(card, jyokyo, {}, {QStringLiteral("F_FUGOU")}, [&] {
        const QString name = QStringLiteral("近隣地域") + text(jyokyo, QStringLiteral("F_FUGOU"));
        neighbourhoods.insert(jyokyo.COLDATA(QStringLiteral("F_CODE")).toLong(), name);
        addUses(jyokyo, name, kindSlots, kase, users);
    });
    ClsTTRRuiji ruiji;
    forEachRow(card, ruiji, {}, {QStringLiteral("F_JYOKYO_CODE"), QStringLiteral("F_FUGOU")}, [&] {
        const QString parent = neighbourhoods.value(ruiji.COLDATA(QStringLiteral("F_JYOKYO_CODE")).toLong());
        const QString name = QStringLiteral("類似地域") + text(ruiji, QStringLiteral("F_FUGOU"))
                             + (parent.isEmpty() ? QString() : QStringLiteral("（%1）").arg(parent));
        addUses(ruiji, name, kindSlots, kase, users);
    });
    return users;
}

CaseKey CaseKey::of(const RecordBase& kase)
{
    const auto text = [&](const QString& f) {
        const Variant v = kase.COLDATA(f);
        return v.isNull() || v.isEmpty() ? QString() : v.toString();
    };
    const auto number = [&](const QString& f) {
        const Variant v = kase.COLDATA(f);
        return v.isNull() || v.isEmpty() ? 0 : v.toLong();
    };
    return {text(kNumber1), number(kNumber2), number(kNumber3), text(kJiten)};
}

void Search(dao::Database& db, ComparisonCaseRecord& kase, const QString& text, const std::function<void()>& each)
{
    QString sql = QStringLiteral("SELECT * FROM ") + dao::quoteIdent(kase.TableName());
    QList<Variant> params;
    if (!text.isEmpty()) {
        sql += QStringLiteral(" WHERE upper(%1) GLOB ?").arg(dao::quoteIdent(kNumber1));
        params << JetLikeToGlob(QStringLiteral("*") + text + QStringLiteral("*"));
    }
    sql += QStringLiteral(" ORDER BY %1, %2, %3").arg(dao::quoteIdent(kNumber1), dao::quoteIdent(kNumber2), dao::quoteIdent(kNumber3));
    dao::RecordsetPtr rs = db.openSnapshot(sql, params);
    for (; !rs->eof(); rs->moveNext()) {
        kase.RsToObj(*rs);
        each();
    }
}

bool Rename(dao::Database& hikaku, dao::Database* card, ComparisonCaseRecord& kase, int hikakuKbn, const CaseKey& old)
{
    dao::JointTransaction both(hikaku, card);
    if (!rewriteRow(hikaku, kase))
        return false;
    if (card) {
        const CaseKey now = CaseKey::of(kase);
        for (const QString& table : {QStringLiteral("T_JYOKYO"), QStringLiteral("T_RUIJI")})
            rewriteSlots(*card, table, hikakuKbn, old, now);
    }
    both.commit();
    return true;
}

bool Save(dao::Database& hikaku, ClsYouinAll& youin, ComparisonCaseRecord& kase, qint32 code,
          const std::function<void()>& fill)
{
    dao::Transaction transaction(hikaku);
    kase.COLDATA(QStringLiteral("F_CODE"), Variant(code));
    if (!kase.ReadPrimary(hikaku))
        return false;
    // The factor data writes its copy of the case back: the row as stored now, not as loaded, so
    // that a key changed since loading stays.
    if (RecordBase* copy = youin.DataObj(1))
        copy->CopyData(kase);
    youin.SaveData();
    if (!editRow(hikaku, kase, code, fill))
        return false;
    transaction.commit();
    return true;
}

} // namespace CaseStore
