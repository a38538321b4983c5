/*
 * Loads neighbourhoods with their similar regions and comparison cases from two databases, builds
 * the periods their prices and rates belong to, and works out correction rates and their wording
 * for a date. DBPath has to open the databases before a load. Callers pass a neighbourhood row
 * mainly as a key: the model finds its own copy by F_CODE, changes that, recomputes the totals
 * concerned and then signals the change. Saving puts the calculated rates into the region rows;
 * the period prices and rates themselves are read here but not written.
 */
#include "pricing/ClsJitenShusei.h"

#include "foundation/MduMain.h"
#include "foundation/StoredNumber.h"
#include "pricing/JitenTotal.h"
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/MduClsTSub.h"
#include "records/MduDBCom.h"
#include "records/MduTBL.h"
#include "records/StoredValue.h"

#include <stdexcept>

using namespace JitenKikanTables;

// One neighbourhood: its row and cases, its similar regions, its periods and totals.
struct ClsJitenShusei::Jyokyo {
    JitenRegion region{std::make_unique<ClsTTRJyokyo>()};
    std::vector<std::unique_ptr<JitenRegion>> ruiji;
    // Holds the three period tables. The settings that JitenTables also carries are filled in the
    // copies made by tablesOf, not here.
    JitenTables t;
    JitenTotal kouji, kijun, kanteishi;

    // The cast relies on region being constructed with a ClsTTRJyokyo, so that initializer and
    // this type have to change together. The row can be changed even through a const Jyokyo.
    ClsTTRJyokyo& record() const { return static_cast<ClsTTRJyokyo&>(region.record()); }
};

namespace {

// The settings of a region read as codes, with the words of each as the time-correction screen
// shows it; what a value read in place of another means comes from the column's declaration.
const struct {
    // Plain ASCII, as it is read with fromLatin1, while the setting's words are read with
    // fromUtf8.
    const char* column;
    const char* setting;
} kSettings[] = {
    {"F_SAIYO", "採用する変動率"},
    {"F_HENDO_CHK_KOUJI", "近隣地域又は類似地域内の公示価格（変動率を手入力する）"},
    {"F_HENDO_CHK_KIJUN", "近隣地域又は類似地域内の基準地の標準価格（変動率を手入力する）"},
    {"F_JITEN_KBN", "時点修正の期間"},
    {"F_FIRSTROW_KBN", "開始行変動率"},
    {"F_LASTROW_KBN", "最終行変動率"},
};

qint32 setting(const ClsTTRJyokyo& r, const char* column)
{
    return ClsJitenShusei::Setting(r, QString::fromLatin1(column));
}

// Being noreturn lets a function that must give a reference, such as FindJyokyo, end in this call
// without a return statement.
[[noreturn]] void outOfRange() { throw VbError(VbError::SubscriptOutOfRange); }

// Element lnIndex (from 1) of a list; out of range raises error 9.
template <typename List>
auto& at(List& list, qint32 lnIndex)
{
    // In a list of three, 1 gives list[0] and 3 gives list[2], while 0 and 4 raise the error.
    if (lnIndex < 1 || lnIndex > qint32(list.size()))
        outOfRange();
    return list[lnIndex - 1];
}

// The first period that starts on the date; null when none does.
JitenKikan* startingOn(JitenKikanTable& table, const QString& date)
{
    for (JitenKikan& k : table) {
        if (k.start == date)
            return &k;
    }
    return nullptr;
}

// Gives the price or the rate, as member selects, of the first period starting on the date. A date
// with no period gives 0, which the caller cannot tell from a stored 0.
double valueOn(const JitenKikanTable& table, const QString& date, double JitenKikan::*member)
{
    for (const JitenKikan& k : table) {
        if (k.start == date)
            return k.*member;
    }
    return 0;
}

// The periods with the settings of the model's own row.
JitenTables tablesOf(const ClsTTRJyokyo& own, JitenTables t)
{
    // t is a copy, so the settings are read afresh from the row for each calculation and do not
    // enter the kept tables. F_FIRSTROW_KBN is not needed here: it has its effect earlier, when
    // the periods are made.
    t.saiyo = setting(own, "F_SAIYO");
    t.jitenKbn = setting(own, "F_JITEN_KBN");
    t.lastRowKbn = setting(own, "F_LASTROW_KBN");
    return t;
}

// A save that cannot go on: the transaction is rolled back.
struct SaveFailed : std::runtime_error {
    SaveFailed() : std::runtime_error("a region row could not be written") {}
};

} // namespace

ClsJitenShusei::ClsJitenShusei() { MduClsTSub::ClearCols(m_title); }

qint32 ClsJitenShusei::Setting(const ClsTTRJyokyo& obTFmt, const QString& column)
{
    // Relies on Code() holding a value even when the stored one could not be read as a code.
    // SettingNotes relies on the same when it tells what the substituted value means.
    return *obTFmt.Cell(column).Code().value;
}

// Gives a note for each setting whose stored value could not be read as a code, in the order of
// kSettings. An empty list of columns asks for all of them, and a column that kSettings lacks
// gives no note.
QStringList ClsJitenShusei::SettingNotes(const ClsTTRJyokyo& obTFmt, const QStringList& columns)
{
    QStringList notes;
    for (const auto& s : kSettings) {
        const QString column = QString::fromLatin1(s.column);
        if (!columns.isEmpty() && !columns.contains(column))
            continue;
        const StoredValue::Reading<qint32> read = obTFmt.Cell(column).Code();
        if (!read.read())
            notes << StoredValue::CodeNote(QString::fromUtf8(s.setting), obTFmt.Cell(column).Named(), read.blank,
                                           obTFmt.Column(column).codeMeaning(*read.value));
    }
    return notes;
}

bool ClsJitenShusei::RowOfInterval(const RecordBase& row, qint32 jitenKbn)
{
    const StoredValue::Reading<qint32> read = row.Cell(QStringLiteral("F_JITEN_KBN")).Code();
    // A code that could not be read belongs to no interval, even when the value put in its place
    // happens to equal jitenKbn.
    return read.read() && *read.value == jitenKbn;
}

ClsJitenShusei::~ClsJitenShusei()
{
    if (m_terrion)
        MduDBCom::CloseDB(m_terrion, true);
    if (m_hikaku)
        MduDBCom::CloseDB(m_hikaku, true);
}

void ClsJitenShusei::DBPath(const QString& szPath)
{
    // The path is replaced on every call, but a database that is already open is kept, so a second
    // call with another folder does not move the model to that folder's data.
    m_path = szPath;
    const QString folder = MduMain::AddPathSep(szPath);
    if (!m_terrion)
        MduDBCom::OpenDB(m_terrion, folder + QStringLiteral("Terrion.MDB"), false, false, true);
    if (!m_hikaku)
        MduDBCom::OpenDB(m_hikaku, folder + QStringLiteral("Hikaku.MDB"), false, false, true);
}

// Adds to what is already held, as nothing is cleared first. A neighbourhood loaded twice is held
// twice, and FindJyokyo then gives the earlier one.
void ClsJitenShusei::LoadData() { appendNeighbourhoods(QString(), {}); }

void ClsJitenShusei::LoadNeighbourhood(const ClsTTRJyokyo& obTFmt)
{
    appendNeighbourhoods(QStringLiteral(" WHERE \"F_CODE\" = ?"), {obTFmt.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1)});
}

// The order of the steps matters. The title comes first because its price date bounds the periods;
// the regions must exist before their cases can be loaded; the cases must be there before
// MakeKikanTable, which looks for the oldest case date; and the stored prices and rates come last,
// since they go into periods found by their dates.
void ClsJitenShusei::appendNeighbourhoods(const QString& where, const QList<Variant>& params)
{
    ClsTTRTitle title;
    MduClsTSub::ClearCols(title);
    // The title is the row with code 1. When there is none, the title is cleared again so that the
    // key set here does not remain in it.
    title.COLDATA(QStringLiteral("F_CODE"), Variant(std::int32_t(1)));
    if (!title.ReadPrimary(*m_terrion))
        MduClsTSub::ClearCols(title);
    m_title.CopyData(title);

    // Limits the later passes to the neighbourhoods added by this call. Those loaded before keep
    // their periods and whatever has been entered in them. An index is used because push_back may
    // move the vector's storage.
    const auto first = m_jyokyo.size();
    for (auto rs = m_terrion->openSnapshot(QStringLiteral("SELECT * FROM \"T_JYOKYO\"") + where
                                               + QStringLiteral(" ORDER BY \"F_FUGOU\""),
                                           params);
         !rs->eof(); rs->moveNext()) {
        auto e = std::make_unique<Jyokyo>();
        e->record().RsToObj(*rs);
        m_jyokyo.push_back(std::move(e));
    }
    for (auto i = first; i < m_jyokyo.size(); ++i) {
        Jyokyo& e = *m_jyokyo[i];
        for (auto rs = m_terrion->openSnapshot(
                 QStringLiteral("SELECT * FROM \"T_RUIJI\" WHERE \"F_JYOKYO_CODE\" = ? ORDER BY \"F_GYO\""),
                 {e.record().Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1)});
             !rs->eof(); rs->moveNext()) {
            auto ruiji = std::make_unique<JitenRegion>(std::make_unique<ClsTTRRuiji>());
            ruiji->record().RsToObj(*rs);
            e.ruiji.push_back(std::move(ruiji));
        }
    }
    for (auto i = first; i < m_jyokyo.size(); ++i) {
        for (auto& ruiji : m_jyokyo[i]->ruiji)
            ruiji->LoadCases(*m_hikaku);
    }
    for (auto i = first; i < m_jyokyo.size(); ++i)
        m_jyokyo[i]->region.LoadCases(*m_hikaku);
    MakeKikanTable(first);
    for (auto i = first; i < m_jyokyo.size(); ++i)
        LoadStoredRows(*m_jyokyo[i]);
}

// Files the stored prices and rates into the periods just made, through the public setters, so the
// totals are recomputed and the signals emitted for each row that finds its period. Rows whose
// dates fit no period are passed over. For kinds 0 and 1 F_HENDO holds a price and F_HENDO2 the
// rate; for kind 2 F_HENDO is the rate itself.
void ClsJitenShusei::LoadStoredRows(Jyokyo& e)
{
    const ClsTTRJyokyo& own = e.record();
    for (auto rs = m_terrion->openSnapshot(QStringLiteral("SELECT * FROM \"T_JITENSHUSEICALC\" WHERE \"F_JYOKYO_CODE\" = ?"
                                                          " ORDER BY \"F_KBN\", \"F_FROM\""),
                                           {own.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1)});
         !rs->eof(); rs->moveNext()) {
        ClsTTRJitenShuseiCalc row;
        row.RsToObj(*rs);
        const QString from = row.From();
        const QString to = row.To();
        // a rate that is no number gives none, never an error that ends the correction
        const double hendo = row.Cell(QStringLiteral("F_HENDO")).Number();
        const double hendo2 = row.Cell(QStringLiteral("F_HENDO2")).Number();
        switch (row.Cell(QStringLiteral("F_KBN")).Key().value.value_or(-1)) { // a key: Null is 0, as the screen files it
        case 0:
            // The setters ignore a date without a period but would still recompute the total and
            // signal a change, so such a row is stopped here.
            if (startingOn(e.t.kouji, from)) {
                // The price goes in before the rate. When F_HENDO_CHK_KOUJI is 0, storing a price
                // recalculates the rates from the prices, which in the reverse order would fall on
                // the rate this row had just stored.
                KoujiKakaku(own, from, hendo);
                KoujiHendo(own, from, hendo2);
            }
            break;
        case 1:
            if (startingOn(e.t.kijun, from)) {
                // Price before rate for the same reason as above, here depending on
                // F_HENDO_CHK_KIJUN.
                KijunKakaku(own, from, hendo);
                KijunHendo(own, from, hendo2);
            }
            break;
        case 2: {
            if (!row.Cell(QStringLiteral("F_JITEN_KBN")).Code().read())
                break;
            for (const JitenKikan& k : e.t.kanteishi) {
                // Both ends have to match, unlike the other kinds, because the length of these
                // periods depends on F_JITEN_KBN: rates stored under another interval can share a
                // start date and still belong to a different period.
                if (k.start == from && k.end == to) {
                    KanteishiHendoRitsu(own, from, hendo);
                    break;
                }
            }
            break;
        }
        default:
            break;
        }
    }
}

// With false the rates are only put into the rows in memory and the result is true. With true the
// rows are also written, all or none: a missing database or any standard exception gives false.
// The rates already put into the rows in memory are not taken back by a rollback.
bool ClsJitenShusei::SaveData(bool bUpdateFlg)
{
    if (!bUpdateFlg) {
        SaveJitenRitsu(false);
        return true;
    }
    if (!m_terrion)
        return false;
    try {
        // Has to enclose the whole loop over the neighbourhoods, so that a failure in a later one
        // also undoes the rows written for those before it.
        dao::Transaction work(*m_terrion);
        SaveJitenRitsu(true);
        work.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ClsJitenShusei::SaveJitenRitsu(bool bUpdateFlg)
{
    for (const auto& e : m_jyokyo)
        storeRates(*e, bUpdateFlg);
}

void ClsJitenShusei::storeRates(Jyokyo& e, bool bUpdateFlg)
{
    // Called back by StoreRates with a date. Each call also replaces m_lastBunsho, so after
    // storing rates that text belongs to the last date calculated.
    auto rateOf = [&](const QString& date) { return CalcJitenRitsu(date, e).rate; };
    for (const auto& ruiji : e.ruiji) {
        CaseSlotRecord& r = ruiji->record();
        r.DBHikakuObj(m_hikaku);
        ruiji->StoreRates(rateOf);
        if (bUpdateFlg && !static_cast<ClsTTRRuiji&>(r).UpdateRec(*m_terrion))
            throw SaveFailed();
    }
    ClsTTRJyokyo& own = e.record();
    own.DBHikakuObj(m_hikaku);
    // The row is read again before an update, so that the rates are put on top of what the
    // database holds now. This must precede StoreRates, or the reading would replace the new
    // rates. rateOf takes its settings from this same row, so the neighbourhood's own rates follow
    // the settings just read.
    if (bUpdateFlg && !own.ReadPrimary(*m_terrion))
        throw SaveFailed();
    e.region.StoreRates(rateOf);
    if (bUpdateFlg && !own.UpdateRec(*m_terrion))
        throw SaveFailed();
}

void ClsJitenShusei::CalcRates(const ClsTTRJyokyo& obTFmt) { storeRates(FindJyokyo(obTFmt), false); }

const ClsTTRJyokyo& ClsJitenShusei::JyokyoObj(const ClsTTRJyokyo& obTFmt) const { return FindJyokyo(obTFmt).record(); }

JitenRitsu ClsJitenShusei::CalcJitenRitsu(const QString& szDate, const Jyokyo& e)
{
    JitenRitsu r = JitenRitsuCalc::CalcJitenRitsu(szDate, tablesOf(e.record(), e.t), KakakuJiten());
    // Kept as a side effect, since GetJitenShuseiBunsho returns the wording from here and drops
    // the rate.
    m_lastBunsho = r.text;
    return r;
}

QString ClsJitenShusei::GetJitenShuseiBunsho(const QString& szJitenDate, const ClsTTRJyokyo& obTFmt)
{
    CalcJitenRitsu(szJitenDate, FindJyokyo(obTFmt));
    return m_lastBunsho;
}

// Must be called before the three getters below. It builds the list they read, and as they take no
// neighbourhood they answer for the one given here last, until the next call. The list is a
// snapshot: later changes of settings or rates do not reach it.
qint32 ClsJitenShusei::GetJitenShuseiHendoArrayCnt(const ClsTTRJyokyo& obTFmt)
{
    m_hendoArray = JitenRitsuCalc::MakeHendoArray(tablesOf(FindJyokyo(obTFmt).record(), FindJyokyo(obTFmt).t), KakakuJiten());
    return qint32(m_hendoArray.size());
}

namespace {
// A report date as a number; a conversion error for the empty text.
qint32 dateNumber(const QString& text)
{
    bool ok = false;
    // Text of digits alone becomes that number, while a date with separators in it raises the same
    // error as an empty one.
    const qint32 n = text.toInt(&ok);
    if (!ok)
        throw VbError(VbError::TypeMismatch);
    return n;
}
} // namespace

qint32 ClsJitenShusei::GetJitenShuseiHendoStartDate(qint32 lnIndex) const { return dateNumber(at(m_hendoArray, lnIndex).start); }
qint32 ClsJitenShusei::GetJitenShuseiHendoEndDate(qint32 lnIndex) const { return dateNumber(at(m_hendoArray, lnIndex).end); }
double ClsJitenShusei::GetJitenShuseiHendoRitsu(qint32 lnIndex) const { return at(m_hendoArray, lnIndex).rate; }

// Only F_CODE of the given row counts, so a caller may pass its own copy and still reach the
// model's data. A code that is not loaded raises error 9. The reference stays good while more
// neighbourhoods are loaded, because the list holds pointers, and it can be written through
// although the method is const.
ClsJitenShusei::Jyokyo& ClsJitenShusei::FindJyokyo(const ClsTTRJyokyo& obTFmt) const
{
    const double code = obTFmt.Cell(QStringLiteral("F_CODE")).Number();
    for (const auto& e : m_jyokyo) {
        if (e->record().Cell(QStringLiteral("F_CODE")).Number() == code)
            return *e;
    }
    outOfRange();
}

qint32 ClsJitenShusei::RuijiTreeCnt(const ClsTTRJyokyo& obTFmt) const { return qint32(FindJyokyo(obTFmt).ruiji.size()); }

ClsTTRRuiji& ClsJitenShusei::RuijiObj(const ClsTTRJyokyo& obTFmt, qint32 lnRuijiIndex) const
{
    // The cast holds because appendNeighbourhoods creates each similar region with a ClsTTRRuiji.
    return static_cast<ClsTTRRuiji&>(at(FindJyokyo(obTFmt).ruiji, lnRuijiIndex)->record());
}

qint32 ClsJitenShusei::HikakuCnt(const ClsTTRJyokyo& obTFmt, qint32 lnRuijiIndex) const
{
    return qint32(at(FindJyokyo(obTFmt).ruiji, lnRuijiIndex)->cases().size());
}

qint32 ClsJitenShusei::DataKbn(const ClsTTRJyokyo& obTFmt, qint32 lnRuijiIndex, qint32 lnHikakuIndex) const
{
    return at(at(FindJyokyo(obTFmt).ruiji, lnRuijiIndex)->cases(), lnHikakuIndex).kind;
}

ComparisonCaseRecord& ClsJitenShusei::HikakuDataObj(const ClsTTRJyokyo& obTFmt, qint32 lnRuijiIndex,
                                                     qint32 lnHikakuIndex) const
{
    return *at(at(FindJyokyo(obTFmt).ruiji, lnRuijiIndex)->cases(), lnHikakuIndex).record;
}

qint32 ClsJitenShusei::KinrinHikakuCnt(const ClsTTRJyokyo& obTFmt) const
{
    return qint32(FindJyokyo(obTFmt).region.cases().size());
}

qint32 ClsJitenShusei::KinrinDataKbn(const ClsTTRJyokyo& obTFmt, qint32 lnHikakuIndex) const
{
    return at(FindJyokyo(obTFmt).region.cases(), lnHikakuIndex).kind;
}

ComparisonCaseRecord& ClsJitenShusei::KinrinHikakuDataObj(const ClsTTRJyokyo& obTFmt, qint32 lnHikakuIndex) const
{
    return *at(FindJyokyo(obTFmt).region.cases(), lnHikakuIndex).record;
}

// Price date and periods.

QString ClsJitenShusei::KakakuJiten() const
{
    return m_title.KakakuJiten();
}

// The earliest date among the cases of the similar regions and of the neighbourhood itself, or the
// empty text when no case has a date.
QString ClsJitenShusei::GetOldestJiten(const Jyokyo& e) const
{
    QString oldest;
    auto visit = [&](const JitenRegion& region) {
        for (const JitenCase& c : region.cases()) {
            const QString date = JitenRegion::CaseDate(c);
            // Dates are compared as text, which is their order in time only while all are written
            // year first and with the same width. An empty date would sort before every other and
            // has to be left out.
            if (!date.isEmpty() && (oldest.isEmpty() || date < oldest))
                oldest = date;
        }
    };
    for (const auto& ruiji : e.ruiji)
        visit(*ruiji);
    visit(e.region);
    return oldest;
}

// Replaces all three tables from index first on, together with the prices and rates in them, so
// stored values have to be filed again afterwards.
void ClsJitenShusei::MakeKikanTable(std::size_t first)
{
    const QString priceDate = KakakuJiten();
    for (auto i = first; i < m_jyokyo.size(); ++i) {
        Jyokyo& e = *m_jyokyo[i];
        const QString oldest = GetOldestJiten(e);
        e.t.kouji = MakeKoujiKikan(oldest, priceDate);
        e.t.kijun = MakeKijunKikan(oldest, priceDate);
        MakeKanteishiKikan(e);
    }
}

void ClsJitenShusei::MakeKanteishiKikan(Jyokyo& e)
{
    // The namespace is spelled out because the plain name would find this member function first,
    // in spite of the using directive. The new periods are made from dates and settings alone, so
    // rates entered in the old ones do not carry over. The settings come from the model's own row:
    // a caller has to store a changed one there first.
    e.t.kanteishi = JitenKikanTables::MakeKanteishiKikan(GetOldestJiten(e), KakakuJiten(),
                                                         setting(e.record(), "F_JITEN_KBN"),
                                                         setting(e.record(), "F_FIRSTROW_KBN"));
}

QString ClsJitenShusei::StartYYMMKouji(const ClsTTRJyokyo& obTFmt, qint32 lnIndex) const { return at(FindJyokyo(obTFmt).t.kouji, lnIndex).start; }
QString ClsJitenShusei::EndYYMMKouji(const ClsTTRJyokyo& obTFmt, qint32 lnIndex) const { return at(FindJyokyo(obTFmt).t.kouji, lnIndex).end; }
QString ClsJitenShusei::StartYYMMKijun(const ClsTTRJyokyo& obTFmt, qint32 lnIndex) const { return at(FindJyokyo(obTFmt).t.kijun, lnIndex).start; }
QString ClsJitenShusei::EndYYMMKijun(const ClsTTRJyokyo& obTFmt, qint32 lnIndex) const { return at(FindJyokyo(obTFmt).t.kijun, lnIndex).end; }

QString ClsJitenShusei::StartYYMMKanteishi(const ClsTTRJyokyo& obTFmt, qint32 lnIndex) const
{
    const JitenKikanTable& table = FindJyokyo(obTFmt).t.kanteishi;
    // An index outside the table gives an empty text here, where the other period getters raise
    // error 9. An unknown neighbourhood still raises it.
    return lnIndex < 1 || lnIndex > table.size() ? QString() : table[lnIndex - 1].start;
}

QString ClsJitenShusei::EndYYMMKanteishi(const ClsTTRJyokyo& obTFmt, qint32 lnIndex) const { return at(FindJyokyo(obTFmt).t.kanteishi, lnIndex).end; }

qint32 ClsJitenShusei::KoujiCnt(const ClsTTRJyokyo& obTFmt) const { return qint32(FindJyokyo(obTFmt).t.kouji.size()); }
qint32 ClsJitenShusei::KijunCnt(const ClsTTRJyokyo& obTFmt) const { return qint32(FindJyokyo(obTFmt).t.kijun.size()); }
qint32 ClsJitenShusei::KanteishiCnt(const ClsTTRJyokyo& obTFmt) const { return qint32(FindJyokyo(obTFmt).t.kanteishi.size()); }

// Settings.

void ClsJitenShusei::JitenKbn(const ClsTTRJyokyo& obTFmt)
{
    Jyokyo& e = FindJyokyo(obTFmt);
    // Copied into the model's row first, since MakeKanteishiKikan reads it from there. The total
    // follows the new periods, and the signals come last so that a listener reads the finished
    // state.
    e.record().COLDATA(QStringLiteral("F_JITEN_KBN"), obTFmt.Cell(QStringLiteral("F_JITEN_KBN")).Copy());
    MakeKanteishiKikan(e);
    CalcKanteishiTotal(e, obTFmt);
    emit ChangeJitenKbn(obTFmt);
    emit ChangeKanteishiHendo(obTFmt);
}

void ClsJitenShusei::FirstRowKbn(const ClsTTRJyokyo& obTFmt)
{
    Jyokyo& e = FindJyokyo(obTFmt);
    e.record().COLDATA(QStringLiteral("F_FIRSTROW_KBN"), obTFmt.Cell(QStringLiteral("F_FIRSTROW_KBN")).Copy());
    MakeKanteishiKikan(e);
    CalcKanteishiTotal(e, obTFmt);
    // The same signal as for a changed interval, because here too the periods themselves have been
    // replaced.
    emit ChangeJitenKbn(obTFmt);
    emit ChangeKanteishiHendo(obTFmt);
}

void ClsJitenShusei::LastRowKbn(const ClsTTRJyokyo& obTFmt)
{
    Jyokyo& e = FindJyokyo(obTFmt);
    e.record().COLDATA(QStringLiteral("F_LASTROW_KBN"), obTFmt.Cell(QStringLiteral("F_LASTROW_KBN")).Copy());
    // The last-row setting enters only the total, not the making of the periods, so the periods
    // and the rates entered in them stay.
    CalcKanteishiTotal(e, obTFmt);
    emit ChangeKanteishiHendo(obTFmt);
}

void ClsJitenShusei::SaiyoKbn(const ClsTTRJyokyo& obTFmt)
{
    Jyokyo& e = FindJyokyo(obTFmt);
    // CalcJitenRitsu takes F_SAIYO from this row through tablesOf, so the choice takes effect with
    // the next calculation.
    e.record().COLDATA(QStringLiteral("F_SAIYO"), obTFmt.Cell(QStringLiteral("F_SAIYO")).Copy());
    MakeKanteishiKikan(e);
}

// Totals.

void ClsJitenShusei::CalcKoujiTotal(Jyokyo& e, const ClsTTRJyokyo& obTFmt)
{
    // At 0 the rates are derived from the prices before they are totalled; otherwise they were
    // entered by hand and are left alone. The switch is read from the caller's row, not from the
    // model's copy.
    if (setting(obTFmt, "F_HENDO_CHK_KOUJI") == 0)
        JitenTotals::CalcHendoFromKakaku(e.t.kouji);
    e.kouji = JitenTotals::KoujiTotal(e.t.kouji, KakakuJiten());
}

void ClsJitenShusei::CalcKijunTotal(Jyokyo& e, const ClsTTRJyokyo& obTFmt)
{
    // The same choice for this table, with its own switch, so one table can have rates entered by
    // hand while the other derives them.
    if (setting(obTFmt, "F_HENDO_CHK_KIJUN") == 0)
        JitenTotals::CalcHendoFromKakaku(e.t.kijun);
    e.kijun = JitenTotals::KijunTotal(e.t.kijun, KakakuJiten());
}

void ClsJitenShusei::CalcKanteishiTotal(Jyokyo& e, const ClsTTRJyokyo& obTFmt)
{
    // When no total comes back, the previous total and its wording stay as they were. Both
    // settings are taken from the caller's row, while the periods were made with those of the
    // model's row, so the two rows have to agree on F_JITEN_KBN.
    if (auto total = JitenTotals::KanteishiTotal(e.t.kanteishi, KakakuJiten(), setting(obTFmt, "F_JITEN_KBN"),
                                                 setting(obTFmt, "F_LASTROW_KBN")))
        e.kanteishi = *total;
}

double ClsJitenShusei::KoujiTotalHendo(const ClsTTRJyokyo& obTFmt) const { return FindJyokyo(obTFmt).kouji.total; }
double ClsJitenShusei::KijunTotalHendo(const ClsTTRJyokyo& obTFmt) const { return FindJyokyo(obTFmt).kijun.total; }
double ClsJitenShusei::KanteishiTotalHendo(const ClsTTRJyokyo& obTFmt) const { return FindJyokyo(obTFmt).kanteishi.total; }
QString ClsJitenShusei::KoujiBun(const ClsTTRJyokyo& obTFmt) const { return FindJyokyo(obTFmt).kouji.text; }
QString ClsJitenShusei::KijunBun(const ClsTTRJyokyo& obTFmt) const { return FindJyokyo(obTFmt).kijun.text; }
QString ClsJitenShusei::KanteishiBun(const ClsTTRJyokyo& obTFmt) const { return FindJyokyo(obTFmt).kanteishi.text; }

// Prices and rates.

ClsJitenShusei::Jyokyo& ClsJitenShusei::StoreOn(const ClsTTRJyokyo& obTFmt, JitenKikanTable JitenTables::*table,
                                                 const QString& szDate, double JitenKikan::*member, double value)
{
    Jyokyo& e = FindJyokyo(obTFmt);
    // A date on which no period starts stores nothing and raises nothing. The neighbourhood is
    // returned all the same, so the caller goes on to its total.
    if (JitenKikan* k = startingOn(e.t.*table, szDate))
        k->*member = value;
    return e;
}

double ClsJitenShusei::KoujiHendo(const ClsTTRJyokyo& obTFmt, const QString& szDate) const
{
    return valueOn(FindJyokyo(obTFmt).t.kouji, szDate, &JitenKikan::rate);
}

void ClsJitenShusei::KoujiHendo(const ClsTTRJyokyo& obTFmt, const QString& szDate, double dHendo)
{
    Jyokyo& e = StoreOn(obTFmt, &JitenTables::kouji, szDate, &JitenKikan::rate, dHendo);
    // Totals directly instead of through CalcKoujiTotal, which could replace the rate just entered
    // by one derived from the prices.
    e.kouji = JitenTotals::KoujiTotal(e.t.kouji, KakakuJiten());
    emit ChangeKoujiTotalHendo(obTFmt);
}

double ClsJitenShusei::KijunHendo(const ClsTTRJyokyo& obTFmt, const QString& szDate) const
{
    return valueOn(FindJyokyo(obTFmt).t.kijun, szDate, &JitenKikan::rate);
}

void ClsJitenShusei::KijunHendo(const ClsTTRJyokyo& obTFmt, const QString& szDate, double dHendo)
{
    Jyokyo& e = StoreOn(obTFmt, &JitenTables::kijun, szDate, &JitenKikan::rate, dHendo);
    // Bypasses CalcKijunTotal for the same reason, so an entered rate is kept.
    e.kijun = JitenTotals::KijunTotal(e.t.kijun, KakakuJiten());
    emit ChangeKijunTotalHendo(obTFmt);
}

double ClsJitenShusei::KoujiKakaku(const ClsTTRJyokyo& obTFmt, const QString& szDate) const
{
    return valueOn(FindJyokyo(obTFmt).t.kouji, szDate, &JitenKikan::price);
}

void ClsJitenShusei::KoujiKakaku(const ClsTTRJyokyo& obTFmt, const QString& szDate, double dKakaku)
{
    // StoreOn runs first, as its result is the argument, so the total already sees the new price.
    // The rates may have been recalculated along with it, hence a signal for the rates and another
    // for the total.
    CalcKoujiTotal(StoreOn(obTFmt, &JitenTables::kouji, szDate, &JitenKikan::price, dKakaku), obTFmt);
    emit ChangeKoujiHendo(obTFmt);
    emit ChangeKoujiTotalHendo(obTFmt);
}

double ClsJitenShusei::KijunKakaku(const ClsTTRJyokyo& obTFmt, const QString& szDate) const
{
    return valueOn(FindJyokyo(obTFmt).t.kijun, szDate, &JitenKikan::price);
}

void ClsJitenShusei::KijunKakaku(const ClsTTRJyokyo& obTFmt, const QString& szDate, double dKakaku)
{
    CalcKijunTotal(StoreOn(obTFmt, &JitenTables::kijun, szDate, &JitenKikan::price, dKakaku), obTFmt);
    emit ChangeKijunHendo(obTFmt);
    emit ChangeKijunTotalHendo(obTFmt);
}

double ClsJitenShusei::KanteishiHendoRitsu(const ClsTTRJyokyo& obTFmt, const QString& szDate) const
{
    return valueOn(FindJyokyo(obTFmt).t.kanteishi, szDate, &JitenKikan::rate);
}

void ClsJitenShusei::KanteishiHendoRitsu(const ClsTTRJyokyo& obTFmt, const QString& szDate, double dHendoRitsu)
{
    // These periods have no switch between prices and entered rates: the rate is stored as given
    // and only the total is recomputed, with a single signal for both.
    CalcKanteishiTotal(StoreOn(obTFmt, &JitenTables::kanteishi, szDate, &JitenKikan::rate, dHendoRitsu), obTFmt);
    emit ChangeKanteishiHendo(obTFmt);
}
