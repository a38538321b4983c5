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
#include <memory>
#include <utility>

namespace CaseStore {

namespace {

const QString kNumber1 = QStringLiteral("F_NUMBER1");
const QString kNumber2 = QStringLiteral("F_NUMBER2");
const QString kNumber3 = QStringLiteral("F_NUMBER3");
const QString kJiten = QStringLiteral("F_JITEN");

qint32 dataKbnOf(int hikakuKbn)
{
    return std::array<qint32, 4>{3, 4, 5, 7}[hikakuKbn - 1];
}

// The slots of the kind of case (hikakuKbn as for Rename).
QList<const YouinSlots::Slot*> slotsOf(int hikakuKbn)
{
    QList<const YouinSlots::Slot*> kindSlots;
    for (qint32 n = 1; n <= 12; ++n) {
        if (YouinSlots::slot(n)->dataKbn == dataKbnOf(hikakuKbn))
            kindSlots << YouinSlots::slot(n);
    }
    return kindSlots;
}

// One slot of a region row that names a case.
struct Use {
    QString table;
    qint32 code; // the region row's F_CODE
    const YouinSlots::Slot* slot;
    QString user; // the region's name with the slot's symbol, as the question lists it
};


// The slots of the region row that name the case, with the region's name.
void addUses(const RecordBase& region, const QString& name, const QList<const YouinSlots::Slot*>& kindSlots,
             const RecordBase& kase, QList<Use>& uses)
{
    for (const YouinSlots::Slot* slot : kindSlots) {
        if (!YouinSlots::holds(*slot, region, kase))
            continue;
        const QString symbol = region.Cell(slot->fugou).Text().trimmed();
        uses.append({region.TableName(), region.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1), slot,
                     symbol.isEmpty() ? name : name + QStringLiteral("（符号 %1）").arg(symbol)});
    }
}

// Every slot of the card that names the case (hikakuKbn as for Rename): neighbourhoods by symbol,
// then similar regions. What a rename moves, a deletion empties and the question lists.
QList<Use> usesOf(dao::Database& card, int hikakuKbn, const RecordBase& kase)
{
    QList<Use> uses;
    if (hikakuKbn < 1 || hikakuKbn > 4)
        return uses;
    const QList<const YouinSlots::Slot*> kindSlots = slotsOf(hikakuKbn);
    QHash<qint32, QString> neighbourhoods;
    ClsTTRJyokyo jyokyo;
    forEachRow(card, jyokyo, {}, {QStringLiteral("F_FUGOU")}, [&] {
        const QString name = QStringLiteral("近隣地域") + YouinSlots::symbol(jyokyo);
        neighbourhoods.insert(jyokyo.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1), name);
        addUses(jyokyo, name, kindSlots, kase, uses);
    });
    ClsTTRRuiji ruiji;
    forEachRow(card, ruiji, {}, {QStringLiteral("F_JYOKYO_CODE"), QStringLiteral("F_FUGOU")}, [&] {
        const QString parent = neighbourhoods.value(ruiji.Cell(QStringLiteral("F_JYOKYO_CODE")).Whole().value.value_or(-1));
        const QString name = QStringLiteral("類似地域") + YouinSlots::symbol(ruiji)
                             + (parent.isEmpty() ? QString() : QStringLiteral("（%1）").arg(parent));
        addUses(ruiji, name, kindSlots, kase, uses);
    });
    return uses;
}

// Lets `fill` set columns of the region row of a use and writes the row back (a row without a
// case file attached keeps its slots' prices as stored).
void writeUse(dao::Database& card, const Use& use, const std::function<void(RecordBase&)>& fill)
{
    ClsTTRJyokyo jyokyo;
    ClsTTRRuiji ruiji;
    RecordBase& row = use.table == jyokyo.TableName() ? static_cast<RecordBase&>(jyokyo) : ruiji;
    editRow(card, row, use.code, [&] { fill(row); });
}

// A case record of the kind holding the key.
std::unique_ptr<ComparisonCaseRecord> caseWithKey(int hikakuKbn, const CaseKey& key)
{
    std::unique_ptr<ComparisonCaseRecord> kase = YouinSlots::newCase(dataKbnOf(hikakuKbn));
    kase->COLDATA(kNumber1, key.number1);
    kase->COLDATA(kNumber2, Variant(key.number2));
    kase->COLDATA(kNumber3, Variant(key.number3));
    kase->COLDATA(kJiten, key.jiten);
    return kase;
}

} // namespace

QStringList Users(dao::Database& card, int hikakuKbn, const RecordBase& kase)
{
    QStringList users;
    for (const Use& use : usesOf(card, hikakuKbn, kase))
        users << use.user;
    return users;
}

CaseKey CaseKey::of(const RecordBase& kase)
{
    const std::optional<qint32> number2 = kase.Cell(kNumber2).CaseNumber().value;
    const std::optional<qint32> number3 = kase.Cell(kNumber3).CaseNumber().value;
    const StoredValue::Reading<QDate> day = kase.Cell(kJiten).Date();
    return {kase.Cell(kNumber1).Text(), number2.value_or(0), number3.value_or(0),
            day.value ? day.value->toString(QStringLiteral("yyyyMMdd")) : QString(), number2 && number3 && day.read()};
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
    // an old number that names no case is held by no slot
    if (card && hikakuKbn >= 1 && hikakuKbn <= 4 && old.namesCase) {
        const CaseKey now = CaseKey::of(kase);
        for (const Use& use : usesOf(*card, hikakuKbn, *caseWithKey(hikakuKbn, old))) {
            const YouinSlots::Slot& slot = *use.slot;
            // A slot without a column for the second number names cases whose second number is 0.
            writeUse(*card, use, [&](RecordBase& row) {
                row.COLDATA(slot.no1, Variant(now.number1));
                if (!slot.no2.isEmpty())
                    row.COLDATA(slot.no2, Variant(now.number2));
                row.COLDATA(slot.no3, Variant(now.number3));
                row.COLDATA(slot.jiten, Variant(now.jiten));
            });
        }
    }
    both.commit();
    return true;
}

bool Delete(dao::Database& hikaku, dao::Database* card, int hikakuKbn, qint32 code)
{
    if (hikakuKbn < 1 || hikakuKbn > 4)
        return false;
    std::unique_ptr<ComparisonCaseRecord> kase = YouinSlots::newCase(dataKbnOf(hikakuKbn));
    kase->COLDATA(QStringLiteral("F_CODE"), Variant(code));
    dao::JointTransaction both(hikaku, card);
    if (!kase->ReadPrimary(hikaku))
        return false;
    if (card) {
        // An emptied slot holds what the slot of a new region row holds.
        ClsTTRJyokyo newJyokyo;
        newJyokyo.Clear();
        ClsTTRRuiji newRuiji;
        newRuiji.Clear();
        for (const Use& use : usesOf(*card, hikakuKbn, *kase)) {
            const RecordBase& blank = use.table == newJyokyo.TableName() ? static_cast<RecordBase&>(newJyokyo) : newRuiji;
            writeUse(*card, use, [&](RecordBase& row) {
                for (const QString& column : YouinSlots::columns(*use.slot))
                    row.COLDATA(column, blank.Cell(column).Copy());
            });
        }
    }
    if (!kase->DeletePrimary(hikaku))
        return false;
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
