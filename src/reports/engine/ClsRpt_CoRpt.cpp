/*
 * Prints the reports of one card folder, one sheet at a time from a screen or for every
 * neighbourhood in a run. DBPath opens the folder's databases first; the numbered Print methods
 * then take their record from the caller, while the runs ending in All read the neighbourhoods
 * themselves in the order of F_FUGOU. For most reports both ways meet in one Sheet method, which
 * hands the work to the page code under reports. The title record, the time-adjustment data and
 * the open databases are shared state that the page code draws on through this object. A numbered
 * Print method also marks the databases as the caller's, which decides what the destructor closes.
 */
#include "reports/engine/ClsRpt_CoRpt.h"

#include "foundation/MduMain.h"
#include "platform/VbError.h"
#include "pricing/ClsJitenShusei.h"
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRTitle.h"
#include "records/MduDBCom.h"
#include "records/TableRows.h"
#include "reports/engine/MduPrint.h"
#include "reports/pages/RptBaishuKakaku.h"
#include "reports/pages/RptChosei.h"
#include "reports/pages/RptHijunKakaku.h"
#include "reports/pages/RptHyojunChosho.h"
#include "reports/pages/RptHyoshi.h"
#include "reports/pages/RptJitenShusei.h"
#include "reports/pages/RptRuijiGaiyo.h"
#include "reports/pages/RptSekisan.h"
#include "reports/pages/RptShuekiChoku.h"
#include "reports/pages/RptShuekiKan.h"
#include "reports/kijun/KijunFrame.h"
#include "reports/sheets/ChiikiFrame.h"
#include "reports/sheets/KobetsuFrame.h"
#include "reports/sheets/KobetsuPages.h"
#include "reports/sheets/SheetPages.h"
#include "reports/sheets/SheetSet.h"
#include <QDir>
#include <QFileInfo>

namespace {

const QString kCode = QStringLiteral("F_CODE");

qint32 whole(const RecordBase& obj, const char* column)
{
    return obj.COLDATA(QString::fromLatin1(column)).toLong();
}

} // namespace

// Both objects exist from the start, because CreateJitenShuseiObj and the runs over all
// neighbourhoods use them without a null check.
ClsRpt_CoRpt::ClsRpt_CoRpt() : m_titleRec(std::make_unique<ClsTTRTitle>()), m_jitenShusei(std::make_unique<ClsJitenShusei>()) {}

ClsRpt_CoRpt::~ClsRpt_CoRpt()
{
    // The page and the settings lookup go before the databases are closed; the lookup was built on
    // a pointer to m_terrion.
    CurrentForm.reset();
    m_kobetsuSettei.reset();
    // The order must match the file table in DBPath, since both are read with the index of
    // m_opened.
    dao::DatabasePtr* const dbs[] = {&m_terrion, &m_hikaku, &m_mst, &m_hijun};
    for (size_t i = 0; i < m_opened.size(); ++i)
        if (!m_ownedByCaller || m_opened[i])
            MduDBCom::CloseDB(*dbs[i], true);
}

void ClsRpt_CoRpt::DBPath(const QString& szPath)
{
    m_path = szPath;
    // a PDF of this card is proposed in its folder under the card's name
    MduPrint::SetPdfProposal(szPath, QDir(szPath).dirName());
    const QString folder = MduMain::AddPathSep(szPath);
    const std::pair<dao::DatabasePtr*, const char*> files[] = {
        {&m_terrion, "Terrion.MDB"}, {&m_hikaku, "Hikaku.MDB"}, {&m_mst, "Mst.MDB"}, {&m_hijun, "Hijun.MDB"}};
    // A card holds no Mst.MDB or Hijun.MDB of its own: only the files that are there are opened.
    for (size_t i = 0; i < m_opened.size(); ++i) {
        dao::DatabasePtr& db = *files[i].first;
        const QString file = folder + QLatin1String(files[i].second);
        // A database that is already set is kept and does not count as opened here, so one
        // supplied by the caller stays the caller's to close.
        if (!db && QFileInfo::exists(file)) {
            MduDBCom::OpenDB(db, file, false, false, true);
            m_opened[i] = db != nullptr;
        }
    }
}

// Report numbers count from 1, so number 1 is entry 0 of m_enabled. Zero, a negative number or one
// past the end raises the subscript error, as in the reading overload.
void ClsRpt_CoRpt::PrintEnable(std::int32_t lnIndex, bool bEnabled)
{
    if (lnIndex < 1 || lnIndex > std::int32_t(m_enabled.size()))
        throw VbError(VbError::SubscriptOutOfRange);
    m_enabled[lnIndex - 1] = bEnabled;
}

bool ClsRpt_CoRpt::PrintEnable(std::int32_t lnIndex) const
{
    if (lnIndex < 1 || lnIndex > std::int32_t(m_enabled.size()))
        throw VbError(VbError::SubscriptOutOfRange);
    return m_enabled[lnIndex - 1];
}

// Needs Terrion.MDB to be open already, because reading the rates raises error 91 without it.
// LoadData runs first, and the stored rates are then entered into the loaded object.
void ClsRpt_CoRpt::CreateJitenShuseiObj(const QString& szPath)
{
    m_jitenShusei->DBPath(szPath);
    m_jitenShusei->LoadData();
    LoadJitenShuseiRates();
}

dao::Database& ClsRpt_CoRpt::Terrion() const
{
    // Turns a missing database into an error with a message the user can read, where the plain
    // pointer would be dereferenced as null.
    if (!m_terrion)
        throw VbError(91, QStringLiteral("台帳データベースが開かれていません。"));
    return *m_terrion;
}

// Walks the neighbourhoods and, inside each, its rate rows by kind and starting point, and passes
// every rate to the time-adjustment object under the kind of its row.
void ClsRpt_CoRpt::LoadJitenShuseiRates()
{
    ClsTTRJyokyo jyokyo;
    ClsTTRJitenShuseiCalc row;
    forEachRow(Terrion(), jyokyo, {}, {QStringLiteral("F_FUGOU")}, [&] {
        const qint32 jitenKbn = whole(jyokyo, "F_JITEN_KBN");
        // The plain pointer is enough here, as Terrion() has checked it for the outer loop.
        forEachRow(*m_terrion, row, {{QStringLiteral("F_JYOKYO_CODE"), jyokyo.COLDATA(kCode)}},
                   {QStringLiteral("F_KBN"), QStringLiteral("F_FROM")}, [&] {
                       const QString from = row.COLDATA(QStringLiteral("F_FROM")).toString();
                       const double hendo = row.COLDATA(QStringLiteral("F_HENDO")).toDouble();
                       switch (whole(row, "F_KBN")) {
                       case 0: m_jitenShusei->KoujiKakaku(jyokyo, from, hendo); break;
                       case 1: m_jitenShusei->KijunKakaku(jyokyo, from, hendo); break;
                       case 2:
                           // Rows of kind 2 count only if their F_JITEN_KBN is that of the
                           // neighbourhood, and only for 0 or 1. In a neighbourhood with 1, a row
                           // with 1 is used and a row with 0 passed over; in one with 2, no row of
                           // this kind is used.
                           if (whole(row, "F_JITEN_KBN") == jitenKbn && (jitenKbn == 0 || jitenKbn == 1))
                               m_jitenShusei->KanteishiHendoRitsu(jyokyo, from, hendo);
                           break;
                       default: break;
                       }
                   });
    });
}

// Reads the title row, which has the code 1. Several callers ignore the result and print anyway,
// so on failure the date is set to an empty era and zeros.
bool ClsRpt_CoRpt::ReadTitle(ClsTTRTitle& obj) const
{
    obj.COLDATA(kCode, Variant(qint32(1)));
    if (m_terrion && obj.ReadPrimary(*m_terrion))
        return true;
    obj.COLDATA(QStringLiteral("F_JITEN_ERA"), Variant(QString()));
    for (const char* column : {"F_JITEN_YEAR", "F_JITEN_MONTH", "F_JITEN_DAY"})
        obj.COLDATA(QString::fromLatin1(column), Variant(qint16(0)));
    return false;
}

// Gives the user's own wording for a caption, or an empty text when the key is unknown, the title
// row is missing or the option beside it is not 1. For 用途, for example, F_PRINT02_TITLE2 is
// returned only while F_OPTION_PRINT02 is 1. The row is read afresh on each call.
QString ClsRpt_CoRpt::GetPrintTitle(const QString& key) const
{
    static const struct {
        const char16_t* key;
        const char* column;
        const char* option;
    } titles[] = {
        {u"地域名", "F_PRINT02_TITLE1", "F_OPTION_PRINT02"},
        {u"用途", "F_PRINT02_TITLE2", "F_OPTION_PRINT02"},
        {u"最寄り駅名タイトル１", "F_PRINT03_TITLE1", "F_OPTION_PRINT03"},
    };
    for (const auto& t : titles) {
        if (key != QStringView(t.key))
            continue;
        ClsTTRTitle title;
        if (!ReadTitle(title) || whole(title, t.option) != 1)
            return QString();
        return title.COLDATA(QString::fromLatin1(t.column)).toString();
    }
    return QString();
}

// Unlike ReadTitle, this prepares no blank date: without a title row, any column comes back as an
// empty text.
Variant ClsRpt_CoRpt::GetTitleColumn(const QString& name) const
{
    ClsTTRTitle title;
    title.COLDATA(kCode, Variant(qint32(1)));
    if (!m_terrion || !title.ReadPrimary(*m_terrion))
        return Variant(QString());
    return title.COLDATA(name);
}

// Like the other numbered entries, this leaves the databases it did not open to the caller when
// the object goes away.
void ClsRpt_CoRpt::Print01(std::int32_t mode)
{
    m_ownedByCaller = true;
    PrintHyoshi(mode);
}

void ClsRpt_CoRpt::Print02(std::int32_t mode)
{
    m_ownedByCaller = true;
    ClsTTRTitle title;
    ReadTitle(title);
    PrintHyojunChosho(title, mode);
}

void ClsRpt_CoRpt::Print08(const QString& szPath, std::int32_t mode)
{
    m_ownedByCaller = true;
    // Only the path is taken over; nothing is opened, so the databases must already be set.
    m_path = szPath;
    PrintKobetsuAll(mode);
}

void ClsRpt_CoRpt::Print08Single(const ClsYouinAll& obYouin, std::int32_t eKinrinRuiji, std::int32_t mode)
{
    m_ownedByCaller = true;
    JobPages pages(*this, mode);
    // The sheet set wraps the caller's factor data and lasts only for this call, so the page code
    // must not hold on to it.
    KobetsuFrame::PrintKobetsuSheet(YouinSheetSet(obYouin), eKinrinRuiji, KobetsuContext(), pages);
}

void ClsRpt_CoRpt::Print10(const ClsYouinAll& obYouin, std::int32_t mode)
{
    m_ownedByCaller = true;
    JobPages pages(*this, mode);
    // The region sheet needs nothing from this object but the title lookup, so it gets that alone
    // instead of a full context.
    ChiikiFrame::PrintChiikiSheet(YouinSheetSet(obYouin), [this](const QString& key) { return GetPrintTitle(key); }, pages);
}

void ClsRpt_CoRpt::Print09Single(const RecordBase& obTFmt, qint32 eChiikiKbn, const QString& szHijunName,
                                 const QString& szYoutoName, qint32 eKinrinRuiji, std::int32_t mode)
{
    m_ownedByCaller = true;
    PrintKijunKobetsuSheet(obTFmt, eChiikiKbn, szHijunName, szYoutoName, eKinrinRuiji, mode);
}

void ClsRpt_CoRpt::Print11Single(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    m_ownedByCaller = true;
    PrintKijunChiikiSheet(obTFmt, mode);
}

void ClsRpt_CoRpt::PrintKijunKobetsuAll(std::int32_t mode) { KijunFrame::PrintKijunKobetsuAll(*this, mode); }

void ClsRpt_CoRpt::PrintKijunKobetsuSheet(const RecordBase& obTFmt, qint32 eChiikiKbn, const QString& szHijunName,
                                          const QString& szYoutoName, qint32 eKinrinRuiji, std::int32_t mode)
{
    // Each sheet gets its own JobPages, built on this object and the print mode, through which its
    // pages go out.
    JobPages pages(*this, mode);
    KijunFrame::PrintKijunKobetsuSheet(obTFmt, eChiikiKbn, szHijunName, szYoutoName, eKinrinRuiji, KijunContext(), pages);
}

void ClsRpt_CoRpt::PrintKijunChiikiAll(std::int32_t mode) { KijunFrame::PrintKijunChiikiAll(*this, mode); }

void ClsRpt_CoRpt::PrintKijunChiikiSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    JobPages pages(*this, mode);
    KijunFrame::PrintKijunChiikiSheet(obTFmt, KijunContext(), pages);
}

KijunFrame::Context ClsRpt_CoRpt::KijunContext()
{
    // The database pointer is null when Hijun.MDB was not opened, which is the normal case for a
    // card. The two lookups refer to this object, so the context must not outlive it.
    return {m_hijun.get(), [this](const QString& key) { return GetPrintTitle(key); },
            [this](const QString& column) { return GetTitleColumn(column); }};
}

void ClsRpt_CoRpt::PrintKobetsuAll(std::int32_t mode) { KobetsuFrame::PrintKobetsuAll(*this, mode); }
void ClsRpt_CoRpt::PrintChiikiAll(std::int32_t mode) { ChiikiFrame::PrintChiikiAll(*this, mode); }

KobetsuFrame::Context ClsRpt_CoRpt::KobetsuContext()
{
    // Created on first use and kept for the later sheets. It holds the Terrion pointer of that
    // moment, so the database has to be set before the first call.
    if (!m_kobetsuSettei)
        m_kobetsuSettei = std::make_unique<KobetsuPages::Lookup>(m_terrion.get());
    KobetsuPages::Lookup* lookup = m_kobetsuSettei.get();
    return {[this](const QString& key) { return GetPrintTitle(key); },
            [lookup](const SheetSet& set, qint32 entry, qint32 kinrinRuiji, ClsTKobetsuSettei& row) {
                lookup->GetKobetsuSettei(set, entry, kinrinRuiji, row);
            }};
}

void ClsRpt_CoRpt::PrintHyoshi(std::int32_t mode) { RptHyoshi::Print(*this, mode); }

void ClsRpt_CoRpt::PrintHyojunChosho(const ClsTTRTitle& title, std::int32_t mode)
{
    RptHyojunChosho::Print(*this, title, mode);
}

// Uses the shared title record as it stands, where Print02 reads the title row itself.
void ClsRpt_CoRpt::PrintHyojunChoshoAll(std::int32_t mode) { PrintHyojunChosho(*m_titleRec, mode); }

// Calls the given function for each neighbourhood, after reporting it through ReportRegion. One
// record object serves all rows, so the function must not keep a reference to it. An exception
// from a page ends the run.
void ClsRpt_CoRpt::ForEachJyokyo(const std::function<void(ClsTTRJyokyo&)>& page)
{
    if (!m_terrion)
        throw VbError(91, QStringLiteral("台帳データベースが開かれていません。"));
    ClsTTRJyokyo jyokyo;
    forEachRow(*m_terrion, jyokyo, {}, {QStringLiteral("F_FUGOU")}, [&] {
        ReportRegion(jyokyo);
        page(jyokyo);
    });
}

// Fills the caller's page and leaves its output to the caller; PrintHijunKakakuAll opens and
// prints its pages itself.
void ClsRpt_CoRpt::Print03(const ClsTTRJyokyo& obTFmt, std::unique_ptr<ReportPage>& crfrm, std::int32_t mode)
{
    m_ownedByCaller = true;
    ClsTTRTitle title;
    ReadTitle(title);
    PrintHijunKakakuSheet(crfrm, obTFmt, title, mode);
}

void ClsRpt_CoRpt::PrintHijunKakakuAll(std::int32_t mode)
{
    // Each neighbourhood gets its page in three steps that cannot change places: open the
    // template, fill it, print it. CurrentForm is used again for each one.
    ForEachJyokyo([&](ClsTTRJyokyo& jyokyo) {
        MduPrint::OpenRptPage(CurrentForm, MduPrint::TemplatePath(QLatin1String(RptHijunKakaku::kTemplate)), mode);
        PrintHijunKakakuSheet(CurrentForm, jyokyo, *m_titleRec, mode);
        MduPrint::PrintRptPage(CurrentForm.get(), mode);
    });
}

void ClsRpt_CoRpt::PrintHijunKakakuSheet(std::unique_ptr<ReportPage>& page, const ClsTTRJyokyo& obTFmt,
                                         const ClsTTRTitle& obTitle, std::int32_t mode)
{
    RptHijunKakaku::Fill(*this, page, obTFmt, obTitle, mode);
}

bool ClsRpt_CoRpt::IsCaseOfPass(int nPass, std::int32_t lnDataKbn) { return RptHijunKakaku::IsCaseOfPass(nPass, lnDataKbn); }

void ClsRpt_CoRpt::Print04(ClsTTRJyokyo& obTFmt, const QString& szPath, std::int32_t eBaishuKbn, const QString& szChimoku,
                           std::int32_t mode)
{
    m_ownedByCaller = true;
    ClsTTRTitle title;
    ReadTitle(title);
    PrintBaishuKakakuSheet(obTFmt, title, szPath, eBaishuKbn, szChimoku, mode);
}

void ClsRpt_CoRpt::PrintBaishuKakakuAll(std::int32_t mode)
{
    // The folder comes from m_path here, so DBPath or Print08 must have set it; Print04 is given
    // the folder by its caller.
    ForEachJyokyo([&](ClsTTRJyokyo& jyokyo) { PrintBaishuKakakuSheet(jyokyo, *m_titleRec, m_path, 0, QString(), mode); });
}

void ClsRpt_CoRpt::PrintBaishuKakakuSheet(ClsTTRJyokyo& obTFmt, const ClsTTRTitle& obTitle, const QString& szPath,
                                          std::int32_t eBaishuKbn, const QString& szChimoku, std::int32_t mode)
{
    RptBaishuKakaku::Print(*this, obTFmt, obTitle, szPath, eBaishuKbn, szChimoku, mode);
}

void ClsRpt_CoRpt::Print05(ClsTTRJyokyo& obTFmt, const QString&, std::int32_t eChoseiKbn, const QString& szChimoku,
                           std::int32_t mode)
{
    m_ownedByCaller = true;
    ClsTTRTitle title;
    ReadTitle(title);
    PrintChoseiSheet(obTFmt, title, eChoseiKbn, szChimoku, mode);
}

void ClsRpt_CoRpt::PrintChoseiAll(std::int32_t mode)
{
    ForEachJyokyo([&](ClsTTRJyokyo& jyokyo) { PrintChoseiSheet(jyokyo, *m_titleRec, 0, QString(), mode); });
}

void ClsRpt_CoRpt::PrintChoseiSheet(ClsTTRJyokyo& obTFmt, const ClsTTRTitle& obTitle, std::int32_t eChoseiKbn,
                                    const QString& szChimoku, std::int32_t mode)
{
    RptChosei::Print(*this, obTFmt, obTitle, eChoseiKbn, szChimoku, mode);
}

void ClsRpt_CoRpt::Print06(std::int32_t mode)
{
    m_ownedByCaller = true;
    PrintRuijiGaiyoSheet(mode);
}

void ClsRpt_CoRpt::PrintRuijiGaiyoSheet(std::int32_t mode) { RptRuijiGaiyo::Print(*this, mode); }

// Works with the adjustment data of the caller, so CreateJitenShuseiObj is not needed for this
// entry.
void ClsRpt_CoRpt::Print07(const ClsJitenShusei& obJitenShusei, const ClsTTRJyokyo& obTFmtJyokyo, std::int32_t mode)
{
    m_ownedByCaller = true;
    ClsTTRTitle title;
    ReadTitle(title);
    PrintJitenShuseiSheet(obJitenShusei, obTFmtJyokyo, title, mode);
}

void ClsRpt_CoRpt::PrintJitenShuseiAll(std::int32_t mode)
{
    // Takes the adjustment data from m_jitenShusei, so CreateJitenShuseiObj has to run first for
    // the stored rates to be in it.
    ForEachJyokyo([&](ClsTTRJyokyo& jyokyo) { PrintJitenShuseiSheet(*m_jitenShusei, jyokyo, *m_titleRec, mode); });
}

void ClsRpt_CoRpt::PrintJitenShuseiSheet(const ClsJitenShusei& obJitenShusei, const ClsTTRJyokyo& obTFmtJyokyo,
                                         const ClsTTRTitle& obTitle, std::int32_t mode)
{
    RptJitenShusei::Print(*this, obJitenShusei, obTFmtJyokyo, obTitle, mode);
}
// Runs in the same order as ForEachJyokyo and raises the same error without a database, but hands
// out the record read-only, for sheets that do not change it.
void ClsRpt_CoRpt::forEachNeighbourhood(const std::function<void(const ClsTTRJyokyo&)>& sheet)
{
    ClsTTRJyokyo jyokyo;
    forEachRow(Terrion(), jyokyo, {}, {QStringLiteral("F_FUGOU")}, [&] {
        ReportRegion(jyokyo);
        sheet(jyokyo);
    });
}

void ClsRpt_CoRpt::Print12(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    m_ownedByCaller = true;
    PrintShuekiKanSheet(obTFmt, mode);
}

void ClsRpt_CoRpt::Print13(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    m_ownedByCaller = true;
    PrintSekisanSheet(obTFmt, mode);
}

void ClsRpt_CoRpt::Print14(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    m_ownedByCaller = true;
    PrintShuekiChokuSheet(obTFmt, mode);
}

void ClsRpt_CoRpt::PrintShuekiKanAll(std::int32_t mode)
{
    // An error in one sheet ends this run, unlike in PrintSekisanAll.
    forEachNeighbourhood([&](const ClsTTRJyokyo& jyokyo) { PrintShuekiKanSheet(jyokyo, mode); });
}

void ClsRpt_CoRpt::PrintShuekiKanSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    RptShuekiKan::Print(*this, obTFmt, mode);
}

void ClsRpt_CoRpt::PrintSekisanAll(std::int32_t mode)
{
    forEachNeighbourhood([&](const ClsTTRJyokyo& jyokyo) {
        // The try block covers the sheet only. If the second of three neighbourhoods fails, the
        // first and third are still printed and no error is shown; an exception from ReportRegion
        // or from reading the rows still ends the run.
        try {
            PrintSekisanSheet(jyokyo, mode);
        } catch (const std::exception&) {
            // The neighbourhood is passed over; the report goes on with the next one.
        }
    });
}

void ClsRpt_CoRpt::PrintSekisanSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    RptSekisan::Print(*this, obTFmt, mode);
}

void ClsRpt_CoRpt::PrintShuekiChokuAll(std::int32_t mode)
{
    forEachNeighbourhood([&](const ClsTTRJyokyo& jyokyo) { PrintShuekiChokuSheet(jyokyo, mode); });
}

void ClsRpt_CoRpt::PrintShuekiChokuSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    RptShuekiChoku::Print(*this, obTFmt, mode);
}

// This and the next method fill page fields from one given row and use no state of this object, so
// they need neither DBPath nor a running job.
void ClsRpt_CoRpt::PrintShuekiChoku1(const RecordBase& row, ReportFields& page) { RptShuekiChoku::Fill1(page, row); }

void ClsRpt_CoRpt::PrintShuekiChoku2(const RecordBase& row, ReportFields& page) { RptShuekiChoku::Fill2(page, row); }
