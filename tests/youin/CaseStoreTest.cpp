// The statements of the comparison-case screen: the search by a Jet pattern, the key change
// that the card's case slots follow (both files or neither), the deletion that empties them (both
// files or neither), the save of a case with its factor rows (all or nothing).
#include "YouinFixture.h"
#include "records/RecordAccess.h"
#include "youin/CaseStore.h"

using namespace youin;

namespace {

using CaseDb::dump;

const QString kKoatsu = u"高圧線下地"_s;

struct CaseStoreTest : CardFolder {
    // The first number parts the search returns, in order.
    QStringList search(const QString& text)
    {
        ClsTToriJirei kase;
        QStringList found;
        CaseStore::Search(*hikaku, kase, text, [&] { found << RecordAccess::Value(kase, "F_NUMBER1").toString(); });
        return found;
    }
    // A single-case object of a published land price loaded with the region kind.
    std::unique_ptr<ClsYouinAll> loadKouji(qint32 code, qint32 chiikiKbn, ClsTKouji& kase)
    {
        auto obj = std::make_unique<ClsYouinAll>();
        obj->Tree(false);
        obj->DBPath(dir.path());
        obj->DBObj(hikaku);
        obj->YouinKbn(1);
        obj->HyojunHikakuKbn(2);
        obj->HikakuKbn(1);
        obj->ChiikiKbn(chiikiKbn);
        kase.COLDATA("F_CODE", code);
        EXPECT_TRUE(kase.ReadPrimary(*hikaku));
        obj->LoadData(kase);
        return obj;
    }
};

TEST_F(CaseStoreTest, SearchKeepsJetWildcardsAndTakesEverythingElseLiterally)
{
    for (const QString& n1 : {u"A12"_s, u"b3"_s, u"Z13"_s, u"a%b"_s, u"O'Neil"_s, u"x_y"_s, u"C*D"_s, u"[x]"_s,
                              u"ｱ12"_s, u"axb"_s})
        CaseDb::addCase(*hikaku, CaseDb::ToriJirei, n1, 0, 1, QString());
    struct Case {
        QString text;
        QStringList found;
    };
    const Case cases[] = {
        {u""_s, {u"A12"_s, u"C*D"_s, u"O'Neil"_s, u"Z13"_s, u"[x]"_s, u"a%b"_s, u"axb"_s, u"b3"_s, u"x_y"_s, u"ｱ12"_s}},
        {u"12"_s, {u"A12"_s, u"ｱ12"_s}},
        {u"%"_s, {u"a%b"_s}},
        {u"a%"_s, {u"a%b"_s}},
        {u"'"_s, {u"O'Neil"_s}},
        {u"O'N"_s, {u"O'Neil"_s}},
        {u"_"_s, {u"x_y"_s}},
        {u"B"_s, {u"a%b"_s, u"axb"_s, u"b3"_s}},             // letters regardless of case
        {u"a?b"_s, {u"a%b"_s, u"axb"_s}},                    // one character
        {u"#"_s, {u"A12"_s, u"Z13"_s, u"b3"_s, u"ｱ12"_s}},   // one digit
        {u"[AZ]1"_s, {u"A12"_s, u"Z13"_s}},                  // one of a list
        {u"[!AZ]1"_s, {u"ｱ12"_s}},                           // none of a list
        {u"[a-c]#"_s, {u"A12"_s, u"b3"_s}},                  // a range
        {u"C*D"_s, {u"C*D"_s}},
        {u"[*]"_s, {u"C*D"_s}},                              // a wildcard taken literally
        {u"["_s, {u"[x]"_s}},                                // a bracket without its end
        {u"%'_"_s, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search(c.text), c.found) << c.text.toStdString();
}

// The key a case's number gives: a part read as a case number; one that is none (a text, a
// number past 32 bits or with a fraction) reads as 0 and the key names no case, never a
// conversion error that ends the rename.
TEST_F(CaseStoreTest, AKeyWhoseNumberPartIsNoNumberNamesNoCase)
{
    const struct {
        Variant stored;
        qint32 number3;
        bool namesCase;
        Variant date = u"20240101"_s; // and a date that names no day names no case either
        QString keyDate = u"20240101"_s;
    } cases[] = {{12, 12, true},      {Variant::null(), 0, true}, {u"abc"_s, 0, false},
                 {u"1e999"_s, 0, false}, {3e9, 0, false},          {2.5, 0, false},
                 {12, 12, true, Variant::null(), QString()},        {12, 12, true, u""_s, QString()},
                 {12, 12, false, u"20250100"_s, QString()},         {12, 12, false, u"20251301"_s, QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.debugText().toStdString() + " " + c.date.debugText().toStdString());
        ClsTToriJirei kase;
        kase.COLDATA("F_NUMBER1", u"T"_s);
        kase.COLDATA("F_NUMBER3", c.stored);
        kase.COLDATA("F_JITEN", c.date);
        const CaseStore::CaseKey key = CaseStore::CaseKey::of(kase);
        EXPECT_EQ(key.number1, u"T"_s);
        EXPECT_EQ(key.number3, c.number3);
        EXPECT_EQ(key.jiten, c.keyDate);
        EXPECT_EQ(key.namesCase, c.namesCase);
    }
}

TEST_F(CaseStoreTest, RenameMovesTheSlotsOfTheOldKeyOnlyAndBothFilesOrNeither)
{
    // Per kind: the old and the new key, and the slot columns that hold a case of that kind.
    struct Kind {
        int kind;
        CaseStore::CaseKey old, now;
        QString prefix; // of a slot of the kind
    };
    const Kind kinds[] = {
        {CaseDb::Kouji, {u"世田谷"_s, 5, 3, u"20240101"_s}, {u"世田谷"_s, 5, 4, u"20240101"_s}, u"F_KOUJI"_s},
        {CaseDb::Kijun, {u"横浜"_s, 3, 1, u"20240701"_s}, {u"川崎"_s, 3, 1, u"20250701"_s}, u"F_KIJUN"_s},
        {CaseDb::ToriJirei, {u"A"_s, 0, 3, QString()}, {u"A"_s, 0, 4, QString()}, u"F_TJIREI_02"_s},
        {CaseDb::Shueki, {u"S"_s, 0, 1, QString()}, {u"S'1"_s, 0, 1, QString()}, u"F_SJIREI_05"_s},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        const bool land = k.kind <= 2;
        const auto slotValues = [&](const QString& prefix, const CaseStore::CaseKey& key) {
            CaseDb::Values v{{prefix + u"_NO1"_s, key.number1}, {prefix + u"_JITEN"_s, key.jiten},
                             {prefix + u"_FUGOU"_s, u"記号"_s}};
            if (land)
                v << std::pair{prefix + u"_NO2"_s, Variant(key.number2)} << std::pair{prefix + u"_NO3"_s, Variant(key.number3)};
            else
                v << std::pair{prefix + u"_NO2"_s, Variant(key.number3)};
            return v;
        };
        // Another case of the kind: the same first part, another third part.
        CaseStore::CaseKey other = k.old;
        other.number3 += 10;
        const qint32 code = CaseDb::addCase(*hikaku, k.kind, k.old.number1, k.old.number2, k.old.number3, k.old.jiten);
        const qint32 jyokyo = addNeighbourhood(1, 100000, slotValues(k.prefix, k.old));
        const qint32 holdsOther = addNeighbourhood(2, 100000, slotValues(k.prefix, other));
        const QString ruijiSlot = land ? k.prefix : u"%1_01"_s.arg(k.prefix.left(k.prefix.size() - 3));
        const qint32 ruiji = CaseDb::addSimilar(*card, jyokyo, u"a"_s, 1, slotValues(ruijiSlot, k.old));

        auto kase = CaseDb::newCase(k.kind);
        kase->COLDATA("F_CODE", code);
        ASSERT_TRUE(kase->ReadPrimary(*hikaku));
        for (const auto& [field, value] : {std::pair{"F_NUMBER1", Variant(k.now.number1)}, {"F_NUMBER2", Variant(k.now.number2)},
                                           {"F_NUMBER3", Variant(k.now.number3)}, {"F_JITEN", Variant(k.now.jiten)}})
            kase->COLDATA(field, value);

        // A refusal in the card leaves the case row as well.
        card->execute(u"CREATE TRIGGER refuse BEFORE UPDATE ON T_RUIJI BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
        const QStringList before = dump(*hikaku, {kase->TableName()}) + dump(*card, {u"T_JYOKYO"_s, u"T_RUIJI"_s});
        EXPECT_ANY_THROW(CaseStore::Rename(*hikaku, card.get(), *kase, k.kind, k.old));
        EXPECT_EQ(dump(*hikaku, {kase->TableName()}) + dump(*card, {u"T_JYOKYO"_s, u"T_RUIJI"_s}), before);
        card->execute(u"DROP TRIGGER refuse"_s);

        ASSERT_TRUE(CaseStore::Rename(*hikaku, card.get(), *kase, k.kind, k.old));
        EXPECT_EQ(CaseDb::column(*hikaku, kase->TableName(), code, u"F_NUMBER1"_s), Variant(k.now.number1).toString());
        EXPECT_EQ(CaseDb::column(*hikaku, kase->TableName(), code, u"F_NUMBER3"_s), Variant(k.now.number3).toString());
        const auto expectSlot = [&](const QString& table, qint32 region, const QString& prefix,
                                    const CaseStore::CaseKey& key) {
            for (const auto& [field, value] : slotValues(prefix, key))
                EXPECT_EQ(CaseDb::column(*card, table, region, field), value.toString()) << field.toStdString();
        };
        expectSlot(u"T_JYOKYO"_s, jyokyo, k.prefix, k.now);
        expectSlot(u"T_RUIJI"_s, ruiji, ruijiSlot, k.now);
        expectSlot(u"T_JYOKYO"_s, holdsOther, k.prefix, other);

        // Without a card (the card-storage folder) only the case row changes.
        const QStringList slotsNow = dump(*card, {u"T_JYOKYO"_s, u"T_RUIJI"_s});
        kase->COLDATA("F_NUMBER1", u"別"_s);
        ASSERT_TRUE(CaseStore::Rename(*hikaku, nullptr, *kase, k.kind, k.now));
        EXPECT_EQ(CaseDb::column(*hikaku, kase->TableName(), code, u"F_NUMBER1"_s), Variant(u"別"_s).toString());
        EXPECT_EQ(dump(*card, {u"T_JYOKYO"_s, u"T_RUIJI"_s}), slotsNow);
        card->execute(u"DELETE FROM T_JYOKYO"_s);
        card->execute(u"DELETE FROM T_RUIJI"_s);
    }
}

// One case slot as the card stores it: the key and symbol columns' prefix, the prefix of its
// differences, rate and price, and its adoption flag (none for the land slots).
struct SlotCase {
    int kind;
    int nn; // 1 to 5 for transaction and income slots, 0 for the land slots
    QString key, row, adopted;
};

QList<SlotCase> slotsOfKind(int kind)
{
    if (kind == CaseDb::Kouji || kind == CaseDb::Kijun) {
        const QString p = kind == CaseDb::Kouji ? u"F_KOUJI"_s : u"F_KIJUN"_s;
        return {{kind, 0, p, p, QString()}};
    }
    const bool income = kind == CaseDb::Shueki;
    QList<SlotCase> list;
    for (int n = 1; n <= 5; ++n) {
        const QString nn = u"%1"_s.arg(n, 2, 10, QLatin1Char('0'));
        list.append({kind, n, (income ? u"F_SJIREI_"_s : u"F_TJIREI_"_s) + nn, (income ? u"F_SJ"_s : u"F_TJ"_s) + nn,
                     (income ? u"F_SSAIYO"_s : u"F_TSAIYO"_s) + nn});
    }
    return list;
}

// The columns of a slot naming the case of the key, with a symbol and what is kept for it.
CaseDb::Values filledSlot(const SlotCase& slot, const CaseStore::CaseKey& key, const QString& symbol)
{
    CaseDb::Values v{{slot.key + u"_NO1"_s, key.number1}, {slot.key + u"_JITEN"_s, key.jiten},
                     {slot.key + u"_FUGOU"_s, symbol}, {slot.row + u"_SHUSEI_KAKUSA"_s, 95.5},
                     {slot.row + u"_CALC_KAKUSA"_s, 96.25}, {slot.row + u"_JITENRITSU"_s, 103.45},
                     {slot.row + u"_KAKAKU"_s, 60000.0}};
    if (slot.nn == 0)
        v << std::pair{slot.key + u"_NO2"_s, Variant(key.number2)} << std::pair{slot.key + u"_NO3"_s, Variant(key.number3)};
    else
        v << std::pair{slot.key + u"_NO2"_s, Variant(key.number3)} << std::pair{slot.adopted, Variant(std::int16_t(1))};
    return v;
}

QString factorTableOf(int kind)
{
    return CaseDb::newCase(kind)->TableName() + u"_HYOJUN"_s;
}

TEST_F(CaseStoreTest, DeleteEmptiesEverySlotNamingTheCaseSoANewCaseOfThatNumberEntersNone)
{
    const QStringList regionTables{u"T_JYOKYO"_s, u"T_RUIJI"_s};
    for (const int kind : {CaseDb::Kouji, CaseDb::Kijun, CaseDb::ToriJirei, CaseDb::Shueki}) {
        const bool land = kind <= 2;
        const CaseStore::CaseKey key{u"桶川"_s, land ? 5 : 0, 1, land ? u"20240101"_s : QString()};
        CaseStore::CaseKey other = key;
        other.number3 = 2;
        const QString caseTable = CaseDb::newCase(kind)->TableName();
        for (const QString& regionTable : regionTables) {
            for (const SlotCase& slot : slotsOfKind(kind)) {
                SCOPED_TRACE((slot.key + u" of "_s + regionTable).toStdString());
                // Neighbourhood 1 (or its similar region a) names the case in the slot; neighbourhood
                // 2 names another case in the same slot; a new row of each table shows an empty slot.
                CaseDb::addCase(*hikaku, kind, other.number1, other.number2, other.number3, other.jiten);
                const qint32 code = CaseDb::addCase(*hikaku, kind, key.number1, key.number2, key.number3, key.jiten);
                addFactor(*hikaku, factorTableOf(kind), code, kGairo, kFukuin, u"4.0"_s, u"やや劣る"_s, 98);
                const bool similar = regionTable == u"T_RUIJI"_s;
                const qint32 jyokyo = addNeighbourhood(1, 100000, similar ? CaseDb::Values{} : filledSlot(slot, key, u"D"_s));
                const qint32 region = similar ? CaseDb::addSimilar(*card, jyokyo, u"a"_s, 1, filledSlot(slot, key, u"D"_s)) : jyokyo;
                const qint32 keeps = addNeighbourhood(2, 100000, filledSlot(slot, other, u"E"_s));
                const qint32 fresh = similar ? CaseDb::addSimilar(*card, keeps, u"z"_s, 1) : addNeighbourhood(3);

                auto kase = CaseDb::newCase(kind);
                kase->COLDATA("F_CODE", code);
                ASSERT_TRUE(kase->ReadPrimary(*hikaku));
                EXPECT_EQ(CaseStore::Users(*card, kind, *kase).size(), 1);
                ASSERT_TRUE(CaseStore::Delete(*hikaku, card.get(), kind, code));

                EXPECT_EQ(CaseDb::column(*hikaku, caseTable, code, u"F_CODE"_s), u"<none>"_s);
                EXPECT_EQ(countRows(*hikaku, factorTableOf(kind)), 0);
                for (const auto& [column, value] : filledSlot(slot, key, u"D"_s))
                    EXPECT_EQ(CaseDb::column(*card, regionTable, region, column), CaseDb::column(*card, regionTable, fresh, column))
                        << column.toStdString();
                for (const auto& [column, value] : filledSlot(slot, other, u"E"_s))
                    EXPECT_EQ(CaseDb::column(*card, u"T_JYOKYO"_s, keeps, column), value.toString()) << "kept: " << column.toStdString();

                // A new case of the same number, under the same code: no slot names it, no rank of
                // the old one comes back.
                ASSERT_EQ(CaseDb::addCase(*hikaku, kind, key.number1, key.number2, key.number3, key.jiten), code);
                ASSERT_TRUE(kase->ReadPrimary(*hikaku));
                EXPECT_EQ(CaseStore::Users(*card, kind, *kase), QStringList{});
                EXPECT_EQ(countRows(*hikaku, factorTableOf(kind)), 0);
                for (const QString& table : regionTables) {
                    for (auto rs = card->openSnapshot(u"SELECT * FROM %1"_s.arg(table)); !rs->eof(); rs->moveNext()) {
                        std::unique_ptr<CaseSlotRecord> row;
                        if (table == u"T_JYOKYO"_s)
                            row = std::make_unique<ClsTTRJyokyo>();
                        else
                            row = std::make_unique<ClsTTRRuiji>();
                        row->RsToObj(*rs);
                        for (const SlotCase& each : slotsOfKind(kind)) {
                            const auto found = row->ReadSlotCase(*hikaku, kind, each.nn);
                            EXPECT_FALSE(found && RecordAccess::Value(*found, "F_CODE").toLong() == code) << each.key.toStdString();
                        }
                    }
                }
                for (const QString& table : regionTables)
                    card->execute(u"DELETE FROM %1"_s.arg(table));
                for (const QString& table : {caseTable, factorTableOf(kind)})
                    hikaku->execute(u"DELETE FROM %1"_s.arg(table));
            }
        }
    }
}

TEST_F(CaseStoreTest, ADeleteRefusedInEitherFileLeavesBothAsTheyWere)
{
    const SlotCase slot = slotsOfKind(CaseDb::ToriJirei)[2];
    const CaseStore::CaseKey key{u"桶川"_s, 0, 3, QString()};
    const qint32 code = CaseDb::addCase(*hikaku, CaseDb::ToriJirei, key.number1, 0, key.number3, key.jiten);
    addFactor(*hikaku, u"T_TORIJIREI_HYOJUN"_s, code, kGairo, kFukuin, u"4.0"_s, u"やや劣る"_s);
    const qint32 jyokyo = addNeighbourhood(1, 100000, filledSlot(slot, key, u"C"_s));
    CaseDb::addSimilar(*card, jyokyo, u"b"_s, 1, filledSlot(slot, key, u"C"_s));
    const auto state = [&] {
        return dump(*hikaku, {u"T_TORIJIREI"_s, u"T_TORIJIREI_HYOJUN"_s}) + dump(*card, {u"T_JYOKYO"_s, u"T_RUIJI"_s});
    };
    const QStringList before = state();
    // The card refuses the second slot; the case file refuses the case's factor rows, after both slots.
    // (The card's refusal reaches the caller; the case's, trapped by the record, answers False.)
    const struct {
        dao::Database* db;
        QString trigger;
        bool raises;
    } refusals[] = {
        {card.get(), u"BEFORE UPDATE ON T_RUIJI"_s, true},
        {hikaku.get(), u"BEFORE DELETE ON T_TORIJIREI_HYOJUN"_s, false},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.trigger.toStdString());
        r.db->execute(u"CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END"_s.arg(r.trigger));
        if (r.raises)
            EXPECT_ANY_THROW(CaseStore::Delete(*hikaku, card.get(), CaseDb::ToriJirei, code));
        else
            EXPECT_FALSE(CaseStore::Delete(*hikaku, card.get(), CaseDb::ToriJirei, code));
        EXPECT_EQ(state(), before);
        r.db->execute(u"DROP TRIGGER refuse"_s);
    }
    ASSERT_TRUE(CaseStore::Delete(*hikaku, card.get(), CaseDb::ToriJirei, code));
    EXPECT_NE(state(), before);
}

TEST_F(CaseStoreTest, SaveWritesTheCaseWithItsFactorRowsOrNothing)
{
    const qint32 code = CaseDb::addCase(*hikaku, CaseDb::Kouji, u"P"_s, 5, 7, u"20240101"_s, {{"F_KEN", u"東京都"_s}});
    addFactor(*hikaku, u"T_KOUJI_HYOJUN"_s, code, kKakuchi, kKoatsu, u"有"_s, QString());
    ClsTKouji kase;
    auto obj = loadKouji(code, 1, kase);
    obj->DataValue(1, kKakuchi, kKoatsu, u"無"_s);
    const QStringList tables{u"T_KOUJI"_s, u"T_KOUJI_HYOJUN"_s};

    // Refused at the last step, the case row: the factor rows written before it are undone too.
    hikaku->execute(u"CREATE TRIGGER refuse BEFORE UPDATE OF F_KEN ON T_KOUJI WHEN NEW.F_KEN = '神奈川県' "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    const QStringList before = dump(*hikaku, tables);
    ClsTKouji row;
    EXPECT_ANY_THROW(CaseStore::Save(*hikaku, *obj, row, code, [&] { row.COLDATA("F_KEN", u"神奈川県"_s); }));
    EXPECT_EQ(dump(*hikaku, tables), before);

    ASSERT_TRUE(CaseStore::Save(*hikaku, *obj, row, code, [&] { row.COLDATA("F_KEN", u"千葉県"_s); }));
    EXPECT_EQ(CaseDb::column(*hikaku, u"T_KOUJI"_s, code, u"F_KEN"_s), Variant(u"千葉県"_s).toString());
    auto rs = hikaku->openSnapshot(u"SELECT F_DATA FROM T_KOUJI_HYOJUN WHERE F_PARENT_CODE = ? AND F_KOMOKU_NAME = ?"_s,
                                   {code, kKoatsu});
    EXPECT_EQ(RecordAccess::Field(*rs, "F_DATA").toString(), u"無"_s);

    // The stored row is the base: a key changed since loading is not written back as loaded.
    hikaku->execute(u"UPDATE T_KOUJI SET F_NUMBER1 = 'Q' WHERE F_CODE = ?"_s, {code});
    ASSERT_TRUE(CaseStore::Save(*hikaku, *obj, row, code, [] {}));
    EXPECT_EQ(CaseDb::column(*hikaku, u"T_KOUJI"_s, code, u"F_NUMBER1"_s), Variant(u"Q"_s).toString());

    // A case gone meanwhile: nothing is written, not even its factor rows.
    hikaku->execute(u"DELETE FROM T_KOUJI WHERE F_CODE = ?"_s, {code});
    hikaku->execute(u"DELETE FROM T_KOUJI_HYOJUN"_s);
    EXPECT_FALSE(CaseStore::Save(*hikaku, *obj, row, code, [] {}));
    EXPECT_EQ(countRows(*hikaku, u"T_KOUJI_HYOJUN"_s), 0);
}

} // namespace
