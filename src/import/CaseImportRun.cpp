/*
 * Imports the marked rows of a source into the case table of one kind and its factor-row table.
 * For each row Run calls load, which fills the item record, then key, which decides whether the
 * row is skipped, then write, which stores the case first and its factor rows after it. A price
 * list goes through kouki and a unified-format file through engine. The record objects are shared
 * by all rows of a run, so values stay in them until they are cleared or set again.
 */
#include "import/CaseImportRun.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "import/CaseFolderCopy.h"
#include "import/CaseImportRules.h"
#include "import/clsUniFmt.h"
#include "import/clsUniFmt2011.h"
#include "import/ImportTables.h"
#include "platform/Cp932.h"
#include "platform/Val.h"
#include "records/ClsTesvarKouki.h"
#include "records/MduTBL.h"

#include <optional>

using CaseImportRules::FactorRule;

namespace {

const QString kNumber1 = QStringLiteral("F_NUMBER1");
const QString kNumber2 = QStringLiteral("F_NUMBER2");
const QString kNumber3 = QStringLiteral("F_NUMBER3");
const QString kJiten = QStringLiteral("F_JITEN");
const QString kCode = QStringLiteral("F_CODE");

// A write the record class refused (it traps the engine's error itself).
[[noreturn]] void refused()
{
    // Being a VbError, it is caught per row in Run and becomes a problem line, and the run goes on
    // with the next row.
    throw VbError(VbError::TypeMismatch, QStringLiteral("事例を書き込めませんでした。"));
}

// The transaction type, circumstances and slash flag of a transaction case.
const QHash<QString, QString>& caseTypes()
{
    static const QHash<QString, QString> t = {{QStringLiteral("1"), QStringLiteral("更地")},
                                              {QStringLiteral("2"), QStringLiteral("底地")},
                                              {QStringLiteral("3"), QStringLiteral("借地")},
                                              {QStringLiteral("4"), QStringLiteral("建付地")}};
    return t;
}

QString circumstances(const QString& code)
{
    // An empty code and "0" differ: empty means normal circumstances, "0" means other. A code not
    // listed here gives an empty text.
    if (code.isEmpty())
        return QStringLiteral("正常");
    if (code == QLatin1String("1"))
        return QStringLiteral("買い進み");
    if (code == QLatin1String("2"))
        return QStringLiteral("売り急ぎ");
    if (code == QLatin1String("0"))
        return QStringLiteral("その他");
    return QString();
}

// A code used as a whole number: an empty code is 0; a code that is no number raises TypeMismatch.
qint32 codeNumber(const Variant& code)
{
    return code.toString().trimmed().isEmpty() ? 0 : code.toLong();
}

} // namespace

// Holds what stays the same over a run: the records, their inserters and the item numbers found so
// far. The kind picks the tables and the file picks the reader, so the caller has to pass a pair
// that belongs together.
class CaseImportRun::Impl {
public:
    Impl(dao::Database& db, qint32 kind, CaseImportFile file, qint32 lineOffset)
        : db(db), file(file), lineOffset(lineOffset), caseRec(CaseFolderCopy::NewCase(kind)),
          factor(CaseFolderCopy::NewFactorRow(kind)), factorColumns(*factor)
    {
        caseInserter = std::make_unique<ImportTables::Inserter>(db, caseRec->TableName());
        factorInserter = std::make_unique<ImportTables::Inserter>(db, factor->TableName());
        // The 2018-style split is by class and layout name: Jirei10H18 and Jirei31 share clsUniFmt
        // and differ in the layout they load, while Jirei10H23 has its own class.
        switch (file) {
        case CaseImportFile::PriceList: kouki = std::make_unique<ClsTesvarKouki>(); break;
        case CaseImportFile::Jirei10H23:
            engine = std::make_unique<clsUniFmt2011>();
            engine->InitClass(2, QStringLiteral("JIREI10.TXT"), 3);
            break;
        case CaseImportFile::Jirei10H18:
            engine = std::make_unique<clsUniFmt>();
            engine->InitClass(2, QStringLiteral("JIREI10.TXT"), 3);
            break;
        case CaseImportFile::Jirei31:
            engine = std::make_unique<clsUniFmt>();
            engine->InitClass(2, QStringLiteral("JIREI31.TXT"), 3);
            break;
        }
    }

    void load(const CaseImportSource& source, qint32 row)
    {
        if (kouki) {
            kouki->Clear();
            // The items of a price list start in column 2 of the source, so column 2 fills item 1
            // and column 3 fills item 2.
            for (qint32 c = 2; c <= source.ColCount(); ++c)
                kouki->COLDATA(Variant(c - 1), source.Cell(c, row));
        } else { // every field takes its cell
            // The fields of a unified-format line start in column 4 and i counts from 0, so column
            // 4 fills field 1. As all DataCnt fields are overwritten, no clearing is needed as it
            // is for the price list.
            source.ReadRow(row, 4, engine->DataCnt(), [this](qint32 i, const CaseImportSource::CellRead& cell) {
                if (const QStringView* text = std::get_if<QStringView>(&cell))
                    engine->COLDATAText(i + 1, *text);
                else
                    engine->COLDATA(Variant(i + 1), std::get<Variant>(cell));
            });
        }
    }

    // An item of the loaded line: a price list's as it is moved on, a unified-format file's as the engine reads it.
    StoredCopy listed(const QString& key) { return kouki->Cell(itemNumber(key)).Copy(); }
    // Needs engine, which is null for a price list, just as listed needs kouki. Shared code uses
    // text, which works for both.
    Variant item(const QString& key) { return engine->COLDATA(itemNumber(key)); }
    QString text(const QString& key) { return kouki ? kouki->Cell(itemNumber(key)).Text() : item(key).toString(); }

    // The key item of the row: the price list's date, a case file's first number.
    QString keyItem() const
    {
        switch (file) {
        case CaseImportFile::PriceList: return QStringLiteral("F_JITEN");
        case CaseImportFile::Jirei31: return QStringLiteral("[収益事例番号][収益事例番号1]");
        default: return QStringLiteral("[取引事例番号][取引事例番号1]");
        }
    }
    // The key of the row; empty: the row is skipped.
    QString key()
    {
        // The price list's date is brought to the form that write stores in F_JITEN, so the skip
        // test and the stored key use the same text.
        return kouki ? MduMain::DateToYMD(text(keyItem())) : text(keyItem());
    }
    // The key item as the listing's header names it: the price list's caption, a layout item's own name.
    QString keyName() const
    {
        // Takes the part after the last "[" and drops the closing "]": "[取引事例番号][取引事例番号1]" gives
        // "取引事例番号1".
        return kouki ? kouki->Column(keyItem()).caption : keyItem().section(u'[', -1).chopped(1);
    }

    // Writes the case of the loaded row with its factor rows; raises when a write is refused.
    void write(const QString& rowKey)
    {
        ComparisonCaseRecord& c = *caseRec;
        c.Clear();
        if (kouki) {
            set(kNumber1, listed(kNumber1));
            set(kNumber2, listed(kNumber2));
            set(kNumber3, listed(kNumber3));
            set(kJiten, Variant(rowKey));
        } else {
            // The file has two numbers for three columns: the second goes to F_NUMBER3 and
            // F_NUMBER2 is fixed at 0. Numbers 12 and 3 are thus stored as 12, 0, 3 with an empty
            // F_JITEN.
            const QString prefix = file == CaseImportFile::Jirei31 ? QStringLiteral("[収益事例番号][収益事例番号")
                                                                    : QStringLiteral("[取引事例番号][取引事例番号");
            set(kNumber1, item(prefix + QStringLiteral("1]")));
            set(kNumber2, Variant(qint32(0)));
            set(kNumber3, item(prefix + QStringLiteral("2]")));
            set(kJiten, Variant(QString()));
        }
        // The number columns and F_JITEN must be set before this look-up. On a hit the record
        // takes on the stored row, so the other columns are set afterwards; set earlier, they
        // would be overwritten, and stored columns the import does not touch keep their values.
        const bool found = c.ReadNo(db);
        if (kouki)
            setPriceListColumns();
        else
            setUniFmtColumns();
        if (found ? !c.UpdateRec(db) : !insert(*caseInserter, c))
            refused();
        // Taken after the case is stored, when its F_CODE is settled. It stays in the factor
        // record for all putFactorRow calls of this case.
        factor->COLDATA(factorColumns.parent, c.Cell(caseColumn(kCode)).Copy());
        if (kouki)
            writePriceListFactors(!found);
        else
            writeUniFmtFactors(!found);
    }

    // The indexes that find a case by its number and the factor rows of a case.
    void ensureIndexes()
    {
        caseRec->EnsureIndexes(db);
        factor->EnsureIndexes(db);
    }

    // A reference, so the database must outlive the run object.
    dao::Database& db;
    const CaseImportFile file;
    const qint32 lineOffset;

private:
    // Turns an exception into false, so that an insert reports failure the way UpdateRec does and
    // write can treat both alike. The engine's own message is dropped in favour of the text in
    // refused.
    static bool insert(ImportTables::Inserter& inserter, RecordBase& record)
    {
        try {
            inserter.Insert(record);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    // The address is joined from its two parts without a separator; the other columns are moved on
    // as stored cells.
    void setPriceListColumns()
    {
        set(QStringLiteral("F_KEN"), listed(QStringLiteral("F_KEN_NAME")));
        set(QStringLiteral("F_SHI"), listed(QStringLiteral("F_SHI_NAME")));
        set(QStringLiteral("F_SHOZAI"), Variant(text(QStringLiteral("F_SHOZAI1")) + text(QStringLiteral("F_SHOZAI2"))));
        set(QStringLiteral("F_JYUKYO_HYOJI"), listed(QStringLiteral("F_JYUKYO")));
        set(QStringLiteral("F_KOUKI_KAKAKU"), listed(QStringLiteral("F_KAKAKU")));
    }

    void setUniFmtColumns()
    {
        const bool income = file == CaseImportFile::Jirei31;
        // A code that is no number raises here, before anything of the case is written, and the
        // row ends up among the problems.
        const qint32 ken = codeNumber(item(QStringLiteral("[市区町村コード][県コード]")));
        const qint32 shi = codeNumber(item(QStringLiteral("[市区町村コード][市区町村コード]")));
        set(QStringLiteral("F_KEN"), Variant(MduTBL::GetKenName(ken)));
        set(QStringLiteral("F_SHI"), Variant(MduTBL::GetShiName(ken, shi)));
        // The address sits in a different item in each layout, and only the Jirei10H23 layout
        // splits it in two, which are joined without a separator.
        if (income)
            set(QStringLiteral("F_SHOZAI"), item(QStringLiteral("[所在地][所在地番]")));
        else if (file == CaseImportFile::Jirei10H23)
            set(QStringLiteral("F_SHOZAI"), Variant(text(QStringLiteral("[所在地]")) + text(QStringLiteral("[地番]"))));
        else
            set(QStringLiteral("F_SHOZAI"), item(QStringLiteral("[所在及び地番]")));
        set(QStringLiteral("F_JYUKYO_HYOJI"),
            item(income ? QStringLiteral("[住居表示][住居表示]") : QStringLiteral("[「住居表示」][住居表示]")));
        set(QStringLiteral("F_CHOUSA_DATE"), item(QStringLiteral("[調査年月日]")));
        // An income case ends here: it has no transaction type, date, price or building correction
        // to store.
        if (income) {
            set(QStringLiteral("F_JIREI_SHOYU_MAE"), item(QStringLiteral("[所有者]")));
            set(QStringLiteral("F_JIREI_JIJYO_HOSEI"), item(QStringLiteral("[契約の事情][補正率]")));
            return;
        }
        set(QStringLiteral("F_JIREI_SHOYU_MAE"), item(QStringLiteral("[所有地][前]")));
        set(QStringLiteral("F_JIREI_SHOYU_ATO"), item(QStringLiteral("[所有地][後]")));
        // A type code missing from caseTypes leaves F_JIREI_RUIKEI as it is, so an existing case
        // keeps its stored type.
        const auto type = caseTypes().constFind(text(QStringLiteral("[類型][区分]")));
        if (type != caseTypes().constEnd())
            set(QStringLiteral("F_JIREI_RUIKEI"), Variant(*type));
        setTransactionDate();
        // The corrected price wins unless it is 0: corrected 48000 is stored as 48000, while
        // corrected 0 with a unit price of 52000 stores 52000.
        const Variant corrected = item(QStringLiteral("[取引価格][更地価格等補正]"));
        set(QStringLiteral("F_JIREI_KAKAKU"),
            corrected.toDouble() == 0 ? item(QStringLiteral("[取引価格][土地単価]")) : corrected);
        set(QStringLiteral("F_JIREI_KAKAKU_TATE"), item(QStringLiteral("[取引価格][建物単価]")));
        set(QStringLiteral("F_JIREI_JIJYO_NAIYO"), Variant(circumstances(text(QStringLiteral("[取引の事情][事情の内容][区分]")))));
        set(QStringLiteral("F_JIREI_JIJYO_NAIYO_ETC"), item(QStringLiteral("[取引の事情][事情の内容][その他]")));
        set(QStringLiteral("F_JIREI_JIJYO_HOSEI"), item(QStringLiteral("[取引の事情][補正率]")));
        // The flag is stored inverted: "0" becomes 1 and "1" becomes 0. Any other text leaves the
        // column as it is.
        const QString slash = text(QStringLiteral("[建付原価の補正][スラッシュフラグ]"));
        if (slash == QLatin1String("0") || slash == QLatin1String("1"))
            set(QStringLiteral("F_JIREI_TATE_KBN"), Variant(std::int16_t(slash == QLatin1String("0") ? 1 : 0)));
        set(QStringLiteral("F_JIREI_TATE_HOSEI"), item(QStringLiteral("[建付原価の補正][補正率]")));
    }

    // Stores the transaction date as era name, year, month and day, converted from the Western
    // date of the file.
    void setTransactionDate()
    {
        QString date;
        if (file == CaseImportFile::Jirei10H23) {
            date = text(QStringLiteral("[取引時点][契約日]"));
            // Without a usable contract date, the date of the registration's cause is taken
            // instead.
            if (ValDigits(date) == 0)
                date = text(QStringLiteral("[取引時点][登記原因日]"));
        } else {
            date = text(QStringLiteral("[取引時点][時点]"));
        }
        MduTBL::EraDate era;
        era.Seireki = date;
        MduTBL::SeirekiToWareki(era);
        // Wareki is cut into three pairs of digits: "230401" gives year 23, month 4, day 1. Era
        // and year are stored just for a full eight-character date; a shorter one leaves them
        // blank and 0 but still passes on month and day, and an empty date makes all three numbers
        // 0.
        const bool whole = date.size() == 8;
        set(QStringLiteral("F_JIREI_JITEN_ERA"), Variant(whole ? era.EraName : QString()));
        set(QStringLiteral("F_JIREI_JITEN_YY"), Variant(qint32(whole ? era.Wareki.mid(0, 2).toInt() : 0)));
        set(QStringLiteral("F_JIREI_JITEN_MM"), Variant(qint32(date.isEmpty() ? 0 : era.Wareki.mid(2, 2).toInt())));
        set(QStringLiteral("F_JIREI_JITEN_DD"), Variant(qint32(date.isEmpty() ? 0 : era.Wareki.mid(4, 2).toInt())));
    }

    void writePriceListFactors(bool newCase)
    {
        for (const FactorRule& r : CaseImportRules::KoukiFactorRows()) {
            // A rule other than "value" is read as "code:<table>", and mid(5) cuts off "code:" to
            // leave the table name.
            if (r.Rule == QLatin1String("value"))
                putFactorRow(r, listed(r.Source), newCase);
            else
                putFactorRow(r, Variant(CaseImportRules::CodeText(r.Rule.mid(5), text(r.Source))), newCase);
        }
    }

    void writeUniFmtFactors(bool newCase)
    {
        const bool form2011 = file == CaseImportFile::Jirei10H23;
        // Only the code "0" counts as flat, so an empty item is treated as sloping ground. The
        // income layout has its own name for the item. The slope rules below all rest on this one
        // flag.
        const bool flat = text(file == CaseImportFile::Jirei31 ? QStringLiteral("[画地条件][傾斜度][傾斜有無]")
                                                               : QStringLiteral("[画地条件][傾斜度][有無]"))
                          == QLatin1String("0");
        for (const FactorRule& r : CaseImportRules::UniFmtFactorRows()) {
            // Rows marked for the 2011 form are left out for both Jirei10H18 and Jirei31.
            if (r.Only2011 && !form2011)
                continue;
            Variant data;
            if (r.Rule == QLatin1String("value")) {
                data = item(r.Source);
            } else if (r.Rule.startsWith(QLatin1String("code:"))) {
                data = Variant(CaseImportRules::CodeText(r.Rule.mid(5), text(r.Source)));
            } else if (r.Rule == QLatin1String("presence")) {
                // Unlike "nonempty", this rule also writes a row for an empty item, saying that
                // the thing is absent.
                data = Variant(text(r.Source).isEmpty() ? QStringLiteral("無") : QStringLiteral("有"));
            } else if (r.Rule == QLatin1String("nonempty")) {
                // No row is written for an empty item; an existing case keeps the row it has, with
                // its old data.
                if (text(r.Source).isEmpty())
                    continue;
                data = item(r.Source);
            } else if (r.Rule == QLatin1String("area")) {
                const QStringList src = r.Source.split(QLatin1Char('|'));
                const double book = item(src[0]).toDouble();
                const double measured = item(src[1]).toDouble();
                // The first area is used unless it is 0 and the second is not: 0 and 120.5 give
                // 120.5, 100 and 120.5 give 100, and two zeros give 0.
                data = Variant(book == 0 && measured != 0 ? measured : book);
            } else if (r.Rule == QLatin1String("ratio")) {
                const QStringList src = r.Source.split(QLatin1Char('|'));
                const double depth = item(src[0]).toDouble();
                const double frontage = item(src[1]).toDouble();
                // Avoids a division by 0 and, for a missing depth as well, leaves the row
                // unwritten.
                if (depth == 0 || frontage == 0)
                    continue;
                // Source names the depth first and the frontage second: depth 20 and frontage 8
                // give 2.5.
                data = Variant(MduValmora::RoundCurrency(Currency::fromDouble(depth / frontage), 3, 2, 0));
            } else if (r.Rule == QLatin1String("slope:flat")) {
                data = Variant(flat ? QStringLiteral("平坦地") : QStringLiteral("傾斜地"));
            } else if (r.Rule == QLatin1String("slope:value")) {
                // Flat ground gets 0 whatever the source item holds; in the code variant below it
                // gets an empty text.
                data = flat ? Variant(qint32(0)) : item(r.Source);
            } else if (r.Rule.startsWith(QLatin1String("slope:code:"))) {
                // mid(11) cuts off "slope:code:" to leave the table name.
                data = Variant(flat ? QString() : CaseImportRules::CodeText(r.Rule.mid(11), text(r.Source)));
            }
            putFactorRow(r, data, newCase);
        }
    }

    // One factor row: an existing row keeps its print flag, rank and differences and takes
    // the new data. A new case has no rows yet, so nothing is looked up for it.
    template <typename Data>
    void putFactorRow(const FactorRule& r, const Data& data, bool newCase)
    {
        // Condition and item, together with the parent code set in write, have to be in the record
        // before ReadOtherKey looks for an existing row.
        FactorRowRecord& f = *factor;
        const FactorColumns& k = factorColumns;
        f.COLDATA(k.condition, Variant(r.Condition));
        f.COLDATA(k.item, Variant(r.Item));
        const bool exists = !newCase && f.ReadOtherKey(db);
        // These starting values are set for each new row because the shared record still holds
        // those of the row before.
        if (!exists) {
            f.COLDATA(k.print, Variant(std::int16_t(1)));
            f.COLDATA(k.rank, Variant(r.Rank));
            f.COLDATA(k.shusei, Variant(0.0));
            f.COLDATA(k.calc, Variant(0.0));
        }
        f.COLDATA(k.data, data);
        if (exists ? !f.UpdateRec(db) : !insert(*factorInserter, f))
            refused();
    }

    // A column of the case record by its position (names resolve through a look-up).
    Variant caseColumn(const QString& name) const { return Variant(caseRec->ColIndex(name)); }
    // Value is a Variant or a StoredCopy, so a price-list cell can be moved on without a detour
    // through Variant.
    template <typename Value>
    void set(const QString& name, const Value& value) { caseRec->COLDATA(caseColumn(name), value); }

    // The number of a source item (a field name or an item path), found once per run.
    const Variant& itemNumber(const QString& key)
    {
        // The reference points into the hash and may go stale when another key is inserted, so
        // callers use it at once and do not keep it.
        auto it = itemNumbers.constFind(key);
        if (it == itemNumbers.constEnd())
            it = itemNumbers.insert(key, Variant(kouki ? kouki->ColIndex(key) : engineField(key)));
        return *it;
    }

    // An engine field by its item path, compared as the engine compares them (full width).
    qint32 engineField(const QString& path) const
    {
        // Both names are widened, so half-width and full-width spellings of a path match. The walk
        // over all fields is slow, which is why itemNumber keeps its results.
        const QString wide = Cp932::toFullWidth(path);
        for (qint32 k = 1; k <= engine->DataCnt(); ++k)
            if (Cp932::toFullWidth(engine->LongName(Variant(k))) == wide)
                return k;
        // Fields count from 1, so 0 stands for a path that the layout does not have.
        return 0;
    }

    // The factor-row columns the run writes, by position.
    struct FactorColumns {
        explicit FactorColumns(const RecordBase& f)
            : parent(f.ColIndex(QStringLiteral("F_PARENT_CODE"))), condition(f.ColIndex(QStringLiteral("F_JYOKEN_NAME"))),
              item(f.ColIndex(QStringLiteral("F_KOMOKU_NAME"))), print(f.ColIndex(QStringLiteral("F_PRINT_KBN"))),
              rank(f.ColIndex(QStringLiteral("F_RANK"))), shusei(f.ColIndex(QStringLiteral("F_SHUSEI_KAKUSA"))),
              calc(f.ColIndex(QStringLiteral("F_CALC_KAKUSA"))), data(f.ColIndex(QStringLiteral("F_DATA")))
        {
        }
        const Variant parent, condition, item, print, rank, shusei, calc, data;
    };

    // Members are initialised in the order declared here. factorColumns reads its positions from
    // *factor, so it must stay below it.
    std::unique_ptr<ComparisonCaseRecord> caseRec;
    std::unique_ptr<FactorRowRecord> factor;
    const FactorColumns factorColumns;
    QHash<QString, Variant> itemNumbers;
    // The constructor makes exactly one of kouki and engine; a non-null kouki is the test for a
    // price list throughout the class.
    std::unique_ptr<ClsTesvarKouki> kouki;
    std::unique_ptr<UniFmtEngine> engine;
    std::unique_ptr<ImportTables::Inserter> caseInserter;
    std::unique_ptr<ImportTables::Inserter> factorInserter;
};

// Goes through Cell for one column after another: col 4 with count 3 passes columns 4, 5 and 6 as
// 0, 1 and 2. What take receives is good just for that call.
void CaseImportSource::ReadRow(qint32 row, qint32 col, qint32 count,
                               const std::function<void(qint32, const CellRead&)>& take) const
{
    for (qint32 i = 0; i < count; ++i)
        take(i, Cell(col + i, row));
}

CaseImportRun::CaseImportRun(dao::Database& target, qint32 eHikakuKbn, CaseImportFile file, qint32 lineOffset)
    : d(std::make_unique<Impl>(target, eHikakuKbn, file, lineOffset))
{
}

// Defined here because destroying the unique_ptr needs the complete Impl.
CaseImportRun::~CaseImportRun() = default;

// Equals the number of Step signals in a run that is not stopped, since Run emits one per marked
// row, skipped and failed rows included.
qint32 CaseImportRun::MarkedCount(const CaseImportSource& source)
{
    qint32 n = 0;
    for (qint32 row = 1; row <= source.RowCount(); ++row)
        n += source.Marked(row) ? 1 : 0;
    return n;
}

CaseImportReport CaseImportRun::Run(const CaseImportSource& source)
{
    CaseImportReport report;
    dao::Database& db = d->db;
    // A stop asked for before the run starts is forgotten here.
    m_stop = false;
    // Done before the transaction opens, so rolling that back does not take the indexes away
    // again.
    d->ensureIndexes();
    dao::Transaction whole(db); // rolled back if a step throws or the run is stopped
    for (qint32 row = 1; row <= source.RowCount(); ++row) {
        if (!source.Marked(row))
            continue;
        const QString line = QStringLiteral("%1行目：").arg(row + d->lineOffset);
        // A VbError costs just this row: AllOrNothing undoes its partial writes and the rows
        // before it stay. Any other exception leaves Run, and the whole import is rolled back.
        try {
            d->load(source, row);
            const QString rowKey = d->key();
            if (rowKey.isEmpty()) {
                report.Problems << line + d->keyName() + QStringLiteral("がありません。");
            } else {
                // The case and its factor rows: all or nothing.
                ImportTables::AllOrNothing(db, [&] { d->write(rowKey); });
                // Reached only when write has returned, so a refused row is not counted.
                ++report.Written;
            }
        } catch (const VbError& e) {
            report.Problems << line + e.description();
        }
        // The flag is read right after the signal, so a stop requested by a directly connected
        // slot takes effect before the next row.
        emit Step();
        if (m_stop) {
            // A fresh report, because the count and problems gathered so far describe rows that
            // the rollback takes away.
            CaseImportReport stopped;
            stopped.Stopped = true;
            return stopped;
        }
    }
    // Problems do not prevent the commit: the rows that went through are kept and the report names
    // the others.
    whole.commit();
    return report;
}
