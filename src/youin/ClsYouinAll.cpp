/*
 * Keeps a table of factor values as a list of entries, m_tbls, and answers questions about its
 * texts, ranks, differences and prices by entry number, grid column or row name. Entries count
 * from 1, with the top record as entry 1; tbl turns a number into an entry and TBLIndex turns a
 * grid column into a number. m_youinKbn, 1 or 2, picks which of an entry's two row lists and
 * settings objects the lookups use. A pair of names becomes one row number through m_template, and
 * that number fits the row list of each entry. The setters store a value and then run the
 * follow-up calculation, so the databases, the kind and the tree have to be in place first.
 */
#include "youin/ClsYouinAll.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "foundation/StoredNumber.h"
#include "records/ClsTHijunMain.h"
#include "records/MduDBCom.h"
#include "records/MduValmoraCase.h"
#include "youin/YouinSlots.h"
#include "youin/YouinValueList.h"

#include <cmath>

namespace {

// Runs a member that may raise and answers the fallback instead.
template <typename R, typename F>
R guarded(R fallback, F&& f)
{
    // Only exceptions derived from std::exception are turned into the fallback. Whatever the
    // callable changed before raising stays changed, so callers store a value before the guarded
    // part if it has to survive a failed calculation.
    try {
        return f();
    } catch (const std::exception&) {
        return fallback;
    }
}

// The value at `decimals` decimals, rounded half away from zero on its four-decimal amount.
QString fixedText(double value, int decimals)
{
    // The work is done on whole ten-thousandths to keep binary fractions out of the rounding.
    // 12.345 at 2 decimals gives raw 123450 and unit 100, then q = (123450 + 50) / 100 = 1235,
    // which prints as "12.35".
    const std::int64_t raw = Currency::fromDouble(value).raw();
    std::int64_t unit = 1;
    // decimals has to lie between 0 and 4. At 4 the unit stays 1 and the half added below is 0, so
    // the amount passes through unrounded.
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    const std::int64_t q = (std::llabs(raw) + unit / 2) / unit;
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    QString text = QString::number(q / scale);
    // The remainder is padded with zeros to the full number of decimals, so that q = 1205 at scale
    // 100 gives "12.05" and not "12.5".
    if (decimals > 0)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(q % scale, decimals, 10, QLatin1Char('0'));
    // The sign is put back only when a digit survives the rounding: -0.004 at 2 decimals has q = 0
    // and prints as "0.00", without a minus.
    return raw < 0 && q != 0 ? QLatin1Char('-') + text : text;
}

} // namespace

ClsYouinAll::ClsYouinAll(QObject* parent) : QObject(parent) {}

ClsYouinAll::~ClsYouinAll() = default;

void ClsYouinAll::DBPath(const QString& szPath)
{
    for (auto [db, file] : {std::pair{&m_hijunDB, QStringLiteral("Hijun.MDB")},
                            std::pair{&m_hikakuDB, QStringLiteral("Hikaku.MDB")}}) {
        // A handle that is already set is kept, so databases handed over through Databases are not
        // opened a second time from the folder.
        if (*db)
            continue;
        try {
            MduDBCom::OpenDB(*db, MduMain::AddPathSep(szPath) + file, false, false, true);
        } catch (const std::exception& error) {
            // The error is shown and the loop goes on, so one file that cannot be opened does not
            // keep the other from being tried. The handle has to be tested before use, as
            // HijunValueList does.
            MduMain::ShowErrMsg(MduMain::ErrorOf(error));
        }
    }
}

// Replaces both handles, open or not. A null one passed here is opened from the folder by the next
// DBPath.
void ClsYouinAll::Databases(const FolderDatabases& databases)
{
    m_hijunDB = databases.hijun;
    m_hikakuDB = databases.hikaku;
}

// Sets up the tree in a fixed order: the databases, both kinds and the card are in place before
// LoadHijunCalc runs as the last step.
void ClsYouinAll::PrepareTree(const QString& folder, dao::DatabasePtr card, qint32 youinKbn, qint32 santeiKbn)
{
    Tree(true);
    DBPath(folder);
    YouinKbn(youinKbn);
    HyojunHikakuKbn(1);
    DBObj(std::move(card));
    SanteiKbn(santeiKbn);
    LoadHijunCalc(false);
}

// The name goes into the top record, in the column belonging to the current kind, and into
// m_hijunName, so the two agree. For a kind other than 1 or 2 neither is touched. The tree needs
// its top entry before this is called.
void ClsYouinAll::HijunName(const QString& szHijunName)
{
    RecordBase& top = *m_tbls.at(0)->DataObj;
    if (m_youinKbn == 1)
        top.COLDATA(QStringLiteral("F_HYOJUN_HIJUN_NAME"), szHijunName);
    else if (m_youinKbn == 2)
        top.COLDATA(QStringLiteral("F_CHIIKI_HIJUN_NAME"), szHijunName);
    else
        return;
    m_hijunName = szHijunName;
}

QString ClsYouinAll::YoutoName() const
{
    return m_tbls.at(0)->YoutoName;
}

// Finds the entry whose record has the code, starting at 2 because the top entry is not part of
// the search; TopCode answers for that one. 0 means not found, which tbl in turn takes as no
// entry. A record without a readable code compares as -1.
qint32 ClsYouinAll::TreeIndex(qint32 lnCode) const
{
    for (qint32 i = 2; i <= TreeCnt(); ++i) {
        if (tbl(i)->DataObj->Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1) == lnCode)
            return i;
    }
    return 0;
}

// 0 stands for an empty tree, -1 for a top record whose code holds no whole number.
qint32 ClsYouinAll::TopCode() const
{
    return m_tbls.empty() ? 0 : m_tbls[0]->DataObj->Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1);
}

RecordBase* ClsYouinAll::DataObj(qint32 lnTBLIndex) const
{
    YouinTbl* t = tbl(lnTBLIndex);
    return t ? t->DataObj.get() : nullptr;
}

qint32 ClsYouinAll::DataKbn(qint32 lnTBLIndex) const
{
    YouinTbl* t = tbl(lnTBLIndex);
    return t ? t->DataKbn : 0;
}

qint32 ClsYouinAll::SlotNo(qint32 lnTBLIndex) const
{
    YouinTbl* t = tbl(lnTBLIndex);
    return t ? t->SlotNo : 0;
}

// Defines one accessor per grid column of an entry. An entry number outside the tree gives column
// 0 instead of failing.
#define YOUIN_COLUMN(member, field)                                                                                    \
    qint32 ClsYouinAll::member(qint32 lnTBLIndex) const                                                                \
    {                                                                                                                  \
        YouinTbl* t = tbl(lnTBLIndex);                                                                                 \
        return t ? t->field : 0;                                                                                       \
    }
YOUIN_COLUMN(HojyoColFromIndex, HojyoCol)
YOUIN_COLUMN(DataColFromIndex, DataCol)
YOUIN_COLUMN(UnitColFromIndex, UnitCol)
YOUIN_COLUMN(RankColFromIndex, RankCol)
YOUIN_COLUMN(ShuseiKakusaColFromIndex, ShuseiKakusaCol)
YOUIN_COLUMN(CalcKakusaColFromIndex, CalcKakusaCol)
#undef YOUIN_COLUMN

QString ClsYouinAll::JyokenCntFromIndex(qint32 lnTBLIndex) const
{
    YouinTbl& t = *m_tbls.at(lnTBLIndex - 1);
    const ClsHijunSettei* s = settei(t);
    return s ? QString::number(s->JyokenCnt()) : QString();
}

QString ClsYouinAll::JyokenNameFromIndex(qint32 lnTBLIndex, qint32 lnIndex) const
{
    YouinTbl& t = *m_tbls.at(lnTBLIndex - 1);
    const ClsHijunSettei* s = settei(t);
    return s ? s->JyokenNameFromIndex(lnIndex) : QString();
}

QString ClsYouinAll::DataKbnStringFromIndex(qint32 lnTBLIndex) const
{
    static const QStringList names{QStringLiteral("近隣地域"), QStringLiteral("類似地域"), QStringLiteral("公示地"),
                                   QStringLiteral("基準地"),   QStringLiteral("取引事例"), QStringLiteral("対象地"),
                                   QStringLiteral("収益事例")};
    // The kinds count from 1 and the list from 0, so kind 3 reads names[2], 公示地. A kind outside 1
    // to 7 has an empty name.
    const qint32 kbn = m_tbls.at(lnTBLIndex - 1)->DataKbn;
    return kbn >= 1 && kbn <= names.size() ? names[kbn - 1] : QString();
}

// Gathers a label for each value that StoredNumber::Holds rejects, so that the user can be told
// which figures are absent. The labels follow what the grid shows for each entry. The current kind
// has to be 1 or 2, since rows gives no list for another kind.
QStringList ClsYouinAll::NoFigureNames() const
{
    QStringList names;
    for (qint32 e = 1; e <= TreeCnt(); ++e) {
        YouinTbl& t = *tbl(e);
        const ClsHijunSettei* s = setteiAt(e);
        const QString entry = FugouStringFromIndex(e) + QStringLiteral("の");
        const auto name = [&](double value, const QString& what) {
            if (!StoredNumber::Holds(value))
                names << entry + what;
        };
        for (const YouinRow& r : *rows(t))
            name(r.ShuseiKakusa, r.JyokenName + QStringLiteral("：") + r.KomokuName);
        if (e == 1)
            continue; // entry 1 shows its rows alone
        // a condition's difference by the label of its total row (街路条件合計)
        for (qint32 n = 1; s && n <= s->JyokenCnt(); ++n)
            name(s->ShuseiKakusaFromIndex(n), s->JyokenNameFromIndex(n) + QStringLiteral("合計"));
        // the total and the trial price by the column and head row the grid shows them in
        if (s)
            name(s->TotalShuseiKakusa(), QStringLiteral("決定格差（3行目）"));
        // Which price is checked depends on m_santeiKbn: the entry's own ShuseiKakaku for 1, the
        // price in its first filled slot for 3. The average over the entries is checked once,
        // after the loop, and also only for 3.
        if (m_santeiKbn == 1)
            name(t.ShuseiKakaku, QStringLiteral("ランク（3行目）"));
        if (m_santeiKbn == 3)
            name(ChiikiHikakuKingaku(e), QStringLiteral("算定価格"));
    }
    if (m_santeiKbn == 3 && !StoredNumber::Holds(ChiikiJireiAveKakaku()))
        names << QStringLiteral("取引事例中庸値");
    return names;
}

QString ClsYouinAll::FugouStringFromIndex(qint32 lnTBLIndex) const
{
    const YouinTbl& t = *m_tbls.at(lnTBLIndex - 1);
    const RecordBase& r = *t.DataObj;
    // Region entries (1 and 2) are named by the symbol in F_HYOJUN_FUGOU behind a fixed prefix,
    // kind 6 by the symbol of its record, and cases by their number. Kinds 3 and 4 share one
    // number format, 5 and 7 the other.
    switch (t.DataKbn) {
    case 1:
    case 2:
        return QStringLiteral("標準地") + YouinSlots::symbol(r, QStringLiteral("F_HYOJUN_FUGOU"));
    case 6:
        return YouinSlots::symbol(r);
    case 3:
    case 4:
        return MduValmora::CaseNumberText(r, 1);
    case 5:
    case 7:
        return MduValmora::CaseNumberText(r, 3);
    default:
        return QString();
    }
}

QString ClsYouinAll::PrintFugouFromIndex(qint32 lnTBLIndex) const
{
    const YouinTbl& t = *m_tbls.at(lnTBLIndex - 1);
    switch (t.DataKbn) {
    case 1:
    case 2:
        return YouinSlots::symbol(*t.DataObj, QStringLiteral("F_HYOJUN_FUGOU"));
    case 6:
        return YouinSlots::symbol(*t.DataObj);
    case 3:
    case 4:
    case 5:
    case 7: {
        // The symbol of the slot the case was loaded from, while that slot still holds the case.
        const YouinSlots::Slot* slot = YouinSlots::slot(t.SlotNo);
        // The slots belong to the top record, so the case is compared with that row and not with
        // its own. Once the slot names a different case, or the entry has no slot, the symbol is
        // empty, which keeps another case's symbol from being printed beside this one.
        const RecordBase& top = *m_tbls[0]->DataObj;
        return slot && YouinSlots::holds(*slot, top, *t.DataObj) ? top.Cell(slot->fugou).Text() : QString();
    }
    default:
        return QString();
    }
}

// Reads one member of a row, chosen by a member pointer, for the four getters that share the
// lookup. An unknown entry or row gives T(), an empty string or 0, which a caller cannot tell from
// a stored empty value.
template <typename T>
T ClsYouinAll::rowField(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                        T YouinRow::*field) const
{
    const YouinRow* r = row(lnTBLIndex, szJyokenName, szKomokuName);
    return r ? r->*field : T();
}

QString ClsYouinAll::DataValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const
{
    return rowField(lnTBLIndex, szJyokenName, szKomokuName, &YouinRow::DataValue);
}

void ClsYouinAll::DataValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                            const QString& szData)
{
    YouinRow* r = row(lnTBLIndex, szJyokenName, szKomokuName);
    if (!r)
        return;
    r->DataValue = szData;
    // Nested stores change other rows: each level keeps its own copy of the key.
    const QString jyoken = szJyokenName;
    const QString komoku = szKomokuName;
    // The value is already in the row here, so an exception while links are followed or the rank
    // is derived leaves the entered text in place and does not reach the caller.
    guarded(0, [&] {
        SetLinkData(lnTBLIndex, jyoken, komoku);
        SetRankFromData(lnTBLIndex, jyoken, komoku);
        return 0;
    });
}

QStringList ClsYouinAll::HijunValueList(const QString& szJyokenName, const QString& szKomokuName) const
{
    if (m_tbls.empty() || !m_hijunDB)
        return {};
    // For m_santeiKbn 1 to 4 the key comes from the adopted region through HijunAdoption. For
    // other values it is put together from the current kind, the region kind and the top entry's
    // YoutoName. The flag is passed on so that Read knows which sort of key it has.
    const bool ofTable = m_santeiKbn >= 1 && m_santeiKbn <= 4;
    HijunItemKey key;
    if (ofTable) {
        key = HijunAdoption::ItemKey(HijunRegion(), szJyokenName, szKomokuName);
    } else {
        key.kbn = m_youinKbn;
        key.chiikiKbn = m_chiikiKbn;
        key.youtoName = m_tbls.front()->YoutoName;
        key.jyokenName = szJyokenName;
        key.komokuName = szKomokuName;
    }
    return YouinValueList::Read(*m_hijunDB, key, ofTable);
}

QString ClsYouinAll::RankValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const
{
    return rowField(lnTBLIndex, szJyokenName, szKomokuName, &YouinRow::RankValue);
}

void ClsYouinAll::RankValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                            const QString& szData)
{
    YouinTbl* t = tbl(lnTBLIndex);
    // FindRow answers 0 for a kind other than 1 or 2, so once n is above 0 the row list used below
    // exists.
    const qint32 n = t ? FindRow(szJyokenName, szKomokuName) : 0;
    if (n == 0)
        return;
    (*rows(*t))[n - 1].RankValue = szData;
    // A rank set here leads straight to the difference of the same row. Unlike DataValue, it
    // follows no links and leaves the row's text alone.
    guarded(0, [&] {
        CalcHijunKakusa(lnTBLIndex, n);
        return 0;
    });
}

double ClsYouinAll::ShuseiKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const
{
    return rowField(lnTBLIndex, szJyokenName, szKomokuName, &YouinRow::ShuseiKakusa);
}

void ClsYouinAll::ShuseiKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                               double dData)
{
    // Both difference setters go through storeKakusa and are told apart by its last argument:
    // false here, true from CalcKakusa. An exception from it is dropped.
    guarded(0, [&] {
        storeKakusa(lnTBLIndex, szJyokenName, szKomokuName, dData, false);
        return 0;
    });
}

double ClsYouinAll::CalcKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const
{
    return rowField(lnTBLIndex, szJyokenName, szKomokuName, &YouinRow::CalcKakusa);
}

void ClsYouinAll::CalcKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                             double dData)
{
    guarded(0, [&] {
        storeKakusa(lnTBLIndex, szJyokenName, szKomokuName, dData, true);
        return 0;
    });
}

QString ClsYouinAll::kakusaText(qint32 lnTreeIndex, double dValue) const
{
    if (!StoredNumber::Holds(dValue)) // no figure: blank
        return QString();
    const ClsHijunSettei* s = setteiAt(lnTreeIndex);
    const qint32 keta = s ? s->TotalKeta() : 0;
    // TotalKeta counts from 1, so 1 to 5 mean 0 to 4 decimals, the range fixedText can handle.
    // With 3, a value of 97.5 prints as "97.50"; a setting outside the range, or no settings at
    // all, also gives 2 decimals.
    return fixedText(dValue, keta >= 1 && keta <= 5 ? keta - 1 : 2);
}

QString ClsYouinAll::ShuseiKakusaString(qint32 lnTBLIndex, const QString& szJyokenName,
                                        const QString& szKomokuName) const
{
    // A difference the adopted table cannot give has no figure; a table that cannot be read is
    // named by the page that reads it.
    bool gap = false;
    // When the check raises, gap stays false and the figure stored in the row is shown.
    try {
        gap = IsHijunGapOf(lnTBLIndex, szJyokenName, szKomokuName);
    } catch (const std::exception&) {
    }
    const YouinRow* r = gap ? nullptr : row(lnTBLIndex, szJyokenName, szKomokuName);
    // A row's difference is printed as stored, while the condition and total texts below add 100
    // to theirs.
    return r ? kakusaText(lnTBLIndex, r->ShuseiKakusa) : QString();
}

QString ClsYouinAll::JyokenShuseiKakusaString(qint32 lnTreeIndex, const QString& szJyokenName) const
{
    const ClsHijunSettei* s = HasHijunGapIn(szJyokenName, lnTreeIndex) ? nullptr : setteiAt(lnTreeIndex);
    // The settings keep a condition's difference as a distance from 100: -3.5 at one decimal
    // prints as "96.5". The numeric getters return the distance itself, so their results must not
    // be mixed with these texts.
    return s ? kakusaText(lnTreeIndex, 100 + s->ShuseiKakusa(szJyokenName)) : QString();
}

QString ClsYouinAll::TotalShuseiKakusaString(qint32 lnTreeIndex) const
{
    // A total that rests on a gap in the adopted table is left blank, so that a sum lacking one of
    // its parts is not shown as a figure.
    const ClsHijunSettei* s = RestsOnHijunGap(lnTreeIndex) ? nullptr : setteiAt(lnTreeIndex);
    return s ? kakusaText(lnTreeIndex, 100 + s->TotalShuseiKakusa()) : QString();
}

double ClsYouinAll::TotalShuseiKakusaFromTreeIndex(qint32 lnTreeIndex) const
{
    const ClsHijunSettei* s = setteiAt(lnTreeIndex);
    return s ? s->TotalShuseiKakusa() : 0;
}

double ClsYouinAll::TotalKetaFromTreeIndex(qint32 lnTreeIndex) const
{
    const ClsHijunSettei* s = setteiAt(lnTreeIndex);
    return s ? s->TotalKeta() : 0;
}

QStringList ClsYouinAll::SettingsNotesFromTreeIndex(qint32 lnTreeIndex) const
{
    const ClsHijunSettei* s = setteiAt(lnTreeIndex);
    return s ? s->SettingsNotes() : QStringList();
}

double ClsYouinAll::JyokenShuseiKakusaFromTreeIndex(qint32 lnTreeIndex, qint32 lnIndex) const
{
    const ClsHijunSettei* s = setteiAt(lnTreeIndex);
    return s ? s->ShuseiKakusaFromIndex(lnIndex) : 0;
}

// Maps a grid column to the entry that owns it by comparing the entry's six column numbers.
// Columns left of entry 1's HojyoCol belong to no entry. The answer 0 can be passed on to tbl or
// setteiAt, which treat it as no entry; the column-based getters below depend on that.
qint32 ClsYouinAll::TBLIndex(qint32 lnCol) const
{
    if (m_tbls.empty() || lnCol < m_tbls[0]->HojyoCol)
        return 0;
    for (qint32 i = 1; i <= TreeCnt(); ++i) {
        const YouinTbl& t = *m_tbls[i - 1];
        for (qint32 col : {t.HojyoCol, t.DataCol, t.UnitCol, t.RankCol, t.ShuseiKakusaCol, t.CalcKakusaCol}) {
            if (col == lnCol)
                return i;
        }
    }
    return 0;
}

bool ClsYouinAll::CheckDataCol(qint32 lnCol) const
{
    const YouinTbl* t = tbl(TBLIndex(lnCol));
    return t && t->DataCol == lnCol;
}

bool ClsYouinAll::CheckRankCol(qint32 lnCol) const
{
    const YouinTbl* t = tbl(TBLIndex(lnCol));
    return t && t->RankCol == lnCol;
}

bool ClsYouinAll::CheckShuseiKakusaCol(qint32 lnCol) const
{
    const YouinTbl* t = tbl(TBLIndex(lnCol));
    return t && t->ShuseiKakusaCol == lnCol;
}

bool ClsYouinAll::CheckCalcKakusaCol(qint32 lnCol) const
{
    const YouinTbl* t = tbl(TBLIndex(lnCol));
    return t && t->CalcKakusaCol == lnCol;
}

QString ClsYouinAll::DataKbnStringFromCol(qint32 lnCol) const
{
    const qint32 i = TBLIndex(lnCol);
    return i ? DataKbnStringFromIndex(i) : QString();
}

QString ClsYouinAll::Fugou(qint32 lnCol) const
{
    const qint32 i = TBLIndex(lnCol);
    // Reading the symbol may raise for a record it cannot make sense of; here that gives an empty
    // text, while FugouStringFromIndex lets the exception through.
    return i ? guarded(QString(), [&] { return FugouStringFromIndex(i); }) : QString();
}

double ClsYouinAll::JyokenShuseiKakusa(qint32 lnCol, const QString& szJyokenName) const
{
    const ClsHijunSettei* s = setteiAt(TBLIndex(lnCol));
    return s ? s->ShuseiKakusa(szJyokenName) : 0;
}

double ClsYouinAll::JyokenCalcKakusa(qint32 lnCol, const QString& szJyokenName) const
{
    const ClsHijunSettei* s = setteiAt(TBLIndex(lnCol));
    return s ? s->CalcKakusa(szJyokenName) : 0;
}

double ClsYouinAll::TotalShuseiKakusa(qint32 lnCol) const
{
    const ClsHijunSettei* s = setteiAt(TBLIndex(lnCol));
    return s ? s->TotalShuseiKakusa() : 0;
}

double ClsYouinAll::TotalCalcKakusa(qint32 lnCol) const
{
    const ClsHijunSettei* s = setteiAt(TBLIndex(lnCol));
    return s ? s->TotalCalcKakusa() : 0;
}

double ClsYouinAll::ShuseiKakaku(qint32 lnTreeIndex) const
{
    YouinTbl* t = tbl(lnTreeIndex);
    if (!t || m_youinKbn != 1)
        return 0;
    // The top entry's price is read from its record, the other entries' from the field kept in the
    // entry. Prices exist only for kind 1; for kind 2 the answer is 0.
    if (lnTreeIndex == 1)
        return guarded(0.0, [&] { return t->DataObj->Cell(QStringLiteral("F_HYOKA_KAKAKU")).Number(); });
    return t->ShuseiKakaku;
}

double ClsYouinAll::ChiikiHikakuKingaku(qint32 lnTBLIndex) const
{
    const YouinTbl* t = tbl(lnTBLIndex);
    if (!t)
        return 0;
    return guarded(0.0, [&] {
        const RecordBase& r = *t->DataObj;
        // The first slot with a first number part decides, in slot order: with slots 3 and 7
        // filled, the price of slot 3 is returned. 0 covers a record with no filled slot as well
        // as one that cannot be read.
        for (qint32 n = 1; n <= 12; ++n) {
            const YouinSlots::Slot& s = *YouinSlots::slot(n);
            if (!r.Cell(s.no1).Text().isEmpty())
                return r.Cell(s.kakaku).Number();
        }
        return 0.0;
    });
}

double ClsYouinAll::ChiikiJireiAveKakaku() const
{
    double sum = 0;
    int count = 0;
    for (const auto& t : m_tbls) {
        guarded(0, [&] {
            const RecordBase& r = *t->DataObj;
            // Only slots 1 to 5 count towards the average, and an entry adds at most one price,
            // that of its first filled slot. Entries holding 100000 and 110500 give 210500 / 2 =
            // 105250 before rounding.
            for (qint32 n = 1; n <= 5; ++n) {
                const YouinSlots::Slot& s = *YouinSlots::slot(n);
                if (!r.Cell(s.no1).Text().isEmpty()) {
                    // The price is read before the count goes up, so an entry whose price raises
                    // adds to neither and does not pull the average down.
                    sum += r.Cell(s.kakaku).Number();
                    ++count;
                    break;
                }
            }
            return 0;
        });
    }
    // Without a price there is nothing to divide by; the answer is then 0, unlike the no-figure
    // value returned below for a sum that has none.
    if (count == 0)
        return 0;
    if (!StoredNumber::Holds(sum)) // a slot price without a figure leaves the average without one
        return StoredNumber::NotComputed();
    return guarded(0.0, [&] { return MduMain::RoundValue(sum / count, 1, 0); });
}

// The one place where entry numbers are checked and shifted to the list's zero base. The tree
// keeps ownership of the entry returned.
YouinTbl* ClsYouinAll::tbl(qint32 lnTBLIndex) const
{
    return lnTBLIndex >= 1 && lnTBLIndex <= TreeCnt() ? m_tbls[lnTBLIndex - 1].get() : nullptr;
}

const ClsHijunSettei* ClsYouinAll::setteiAt(qint32 lnTBLIndex) const
{
    YouinTbl* t = tbl(lnTBLIndex);
    return t ? settei(*t) : nullptr;
}

QVector<YouinRow>* ClsYouinAll::rows(YouinTbl& t, qint32 youinKbn) const
{
    // 0 stands for the current kind; 1 or 2 asks for a given list whatever kind is set. The list
    // returned is the entry's own, so writing through it changes the entry although the method is
    // const.
    switch (youinKbn == 0 ? m_youinKbn : youinKbn) {
    case 1: return &t.KobetsuRows;
    case 2: return &t.ChiikiRows;
    default: return nullptr;
    }
}

ClsHijunSettei* ClsYouinAll::settei(YouinTbl& t) const
{
    switch (m_youinKbn) {
    case 1: return &t.KobetsuHijunSettei;
    case 2: return &t.ChiikiHijunSettei;
    default: return nullptr;
    }
}

// Returns a row number counted from 1, with 0 for an unknown pair of names or kind. The number
// comes from the shared template, so the row lists of the entries have to keep the template's
// order and length.
qint32 ClsYouinAll::FindRow(const QString& szJyokenName, const QString& szKomokuName, qint32 youinKbn) const
{
    const qint32 kind = youinKbn == 0 ? m_youinKbn : youinKbn;
    if (kind != 1 && kind != 2)
        return 0;
    return m_template.index[kind - 1].value({szJyokenName, szKomokuName}, 0);
}

// Finds the row for a stored record, trying the expected place `next` before the hash lookup. On a
// match the number recorded in firstRow for that place is returned, not `next` itself. youinKbn
// must be 1 or 2 here, because it indexes the template directly and 0 is not replaced by the
// current kind.
qint32 ClsYouinAll::storedRow(const QString& szJyokenName, const QString& szKomokuName, qint32 youinKbn,
                              qint32 next) const
{
    const QVector<YouinRow>& list = m_template.rows[youinKbn - 1];
    if (next >= 1 && next <= list.size() && list[next - 1].KomokuName == szKomokuName
        && list[next - 1].JyokenName == szJyokenName)
        return m_template.firstRow[youinKbn - 1][next - 1];
    return FindRow(szJyokenName, szKomokuName, youinKbn);
}

YouinRow* ClsYouinAll::row(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const
{
    YouinTbl* t = tbl(lnTBLIndex);
    const qint32 n = t ? FindRow(szJyokenName, szKomokuName) : 0;
    // The pointer leads into the entry's row list and holds only as long as that list is not
    // resized or rebuilt.
    return n ? &(*rows(*t))[n - 1] : nullptr;
}
