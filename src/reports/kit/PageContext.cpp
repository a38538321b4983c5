/*
 * Holds what one report run shares: up to four databases, the card's title row, the time
 * correction, the print run and the current page. OpenFolder, or a caller handing in databases,
 * comes first, since the readers of neighbourhoods go through CardDb, which throws without a card.
 * Step then names the page, ReportRegion passes that name on with the region, and OpenPage gets a
 * page from the job or from the sink set in its place. Title reads fall back to empty values
 * instead of throwing.
 */
#include "reports/kit/PageContext.h"

#include "foundation/MduMain.h"
#include "platform/VbError.h"
#include "pricing/ClsJitenShusei.h"
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRTitle.h"
#include "records/MduDBCom.h"
#include "records/TableRows.h"
#include "reports/kit/MduPrint.h"
#include "reports/kit/ReportRun.h"
#include "youin/ClsYouinAll.h"

#include <QDir>

namespace {

const QString kCode = QStringLiteral("F_CODE");

} // namespace

ColumnValues OwnedBy(const RecordBase& jyokyo)
{
    const std::optional<qint32> code = jyokyo.Cell(kCode).Whole().value;
    // An unreadable code becomes a Null condition and is not left out: with no condition at all,
    // the rows of every neighbourhood would match.
    return {{QStringLiteral("F_JYOKYO_CODE"), code ? Variant(*code) : Variant::null()}};
}

PageContext::PageContext()
    : m_title(std::make_unique<ClsTTRTitle>()), m_jitenShusei(std::make_unique<ClsJitenShusei>()),
      m_run(std::make_unique<ReportRun>()), m_jobPages(*m_run)
{
}

PageContext::~PageContext()
{
    // The open page is released before the databases are closed.
    m_jobPages.page().reset();
    // The array order is the closing order. When the caller keeps its databases, only those
    // OpenFolder opened are closed: with a card handed in and Hikaku.MDB opened here, just the
    // second is.
    for (size_t i = 0; i < m_dbs.size(); ++i)
        if (!m_ownedByCaller || m_opened[i])
            MduDBCom::CloseDB(m_dbs[i], true);
}

void PageContext::OpenFolder(const QString& folder)
{
    m_folder = folder;
    // a PDF of this card is proposed under the card's name
    MduPrint::SetPdfProposal(QDir(folder).dirName());
    const QString path = MduMain::AddPathSep(folder);
    // In the order of enum Db, whose values index m_dbs; change both together.
    static const char* const files[] = {"Terrion.MDB", "Hikaku.MDB", "Mst.MDB", "Hijun.MDB"};
    // A card holds no Mst.MDB or Hijun.MDB of its own: only the files that are there are opened.
    for (size_t i = 0; i < m_dbs.size(); ++i) {
        const QString file = path + QLatin1String(files[i]);
        // A database handed in earlier, or opened by an earlier call, is kept even when the folder
        // is another one.
        if (!m_dbs[i] && MduMain::IsFile(file)) {
            MduDBCom::OpenDB(m_dbs[i], file, false, false, true);
            // Set only when the open gave a database; the destructor relies on it to tell these
            // from the caller's own.
            m_opened[i] = m_dbs[i] != nullptr;
        }
    }
}

dao::Database& PageContext::CardDb() const
{
    if (!m_dbs[Card])
        throw VbError(91, QStringLiteral("台帳データベースが開かれていません。"));
    return *m_dbs[Card];
}

bool PageContext::ReadTitle(ClsTTRTitle& obj) const
{
    // ReadPrimary looks the row up by the key held in the object, so the code is set before the
    // read.
    obj.COLDATA(kCode, Variant(qint32(1)));
    if (m_dbs[Card] && obj.ReadPrimary(*m_dbs[Card]))
        return true;
    // An empty era with year, month and day 0 is the form PrintDate accepts as no date set, so a
    // card without a title row does not print an impossible date.
    obj.COLDATA(QStringLiteral("F_JITEN_ERA"), Variant(QString()));
    for (const char* column : {"F_JITEN_YEAR", "F_JITEN_MONTH", "F_JITEN_DAY"})
        obj.COLDATA(QString::fromLatin1(column), Variant(qint16(0)));
    return false;
}

QString PageContext::PrintTitle(const QString& key) const
{
    // Both 02 titles hang on one switch: with F_OPTION_PRINT02 at 1, "用途" gives F_PRINT02_TITLE2,
    // and at any other value both labels give "".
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
        if (!ReadTitle(title) || title.Cell(QString::fromLatin1(t.option)).Code().value != 1)
            return QString();
        return title.Cell(QString::fromLatin1(t.column)).Text();
    }
    return QString();
}

StoredCell PageContext::TitleColumn(const QString& name) const
{
    ClsTTRTitle title;
    // The answer is ignored on purpose of the fallback: without a row, the cell comes from the
    // object as ReadTitle left it.
    ReadTitle(title);
    return title.Cell(name);
}

void PageContext::LoadJitenShusei(const QString& folder)
{
    // The folder is set before LoadData, and the card's stored rows are handed over only after it.
    m_jitenShusei->DBPath(folder);
    m_jitenShusei->LoadData();
    ClsTTRJitenShuseiCalc row;
    ClsTTRJyokyo jyokyo;
    forEachRow(CardDb(), jyokyo, {}, {QStringLiteral("F_FUGOU")}, [&] {
        // Read once per neighbourhood, as the inner loop compares each of its period rows with it.
        const qint32 jitenKbn = ClsJitenShusei::Setting(jyokyo, QStringLiteral("F_JITEN_KBN"));
        // The card pointer needs no test here, since CardDb has already thrown if it is unset.
        forEachRow(*m_dbs[Card], row, OwnedBy(jyokyo),
                   {QStringLiteral("F_KBN"), QStringLiteral("F_FROM")}, [&] {
                       const QString from = row.From();
                       const double hendo = row.Cell(QStringLiteral("F_HENDO")).Number();
                       // A kind that cannot be read becomes -1 and is passed over, like every
                       // number other than 0, 1 and 2.
                       switch (row.Cell(QStringLiteral("F_KBN")).Key().value.value_or(-1)) {
                       case 0: m_jitenShusei->KoujiKakaku(jyokyo, from, hendo); break;
                       case 1: m_jitenShusei->KijunKakaku(jyokyo, from, hendo); break;
                       case 2:
                           // Rows of kind 2 count only when they fit the interval setting of their
                           // neighbourhood; kinds 0 and 1 are taken whatever it is.
                           if (ClsJitenShusei::RowOfInterval(row, jitenKbn))
                               m_jitenShusei->KanteishiHendoRitsu(jyokyo, from, hendo);
                           break;
                       default: break;
                       }
                   });
    });
}

void PageContext::NoteBlankValue(const QString& reason) const { Run().NoteBlankValue(reason); }
void PageContext::NoteHijunGap(const QString& line) const { Run().NoteHijunGap(line); }
void PageContext::NoteLeftOut(const QString& line) const { Run().NoteLeftOut(line); }
void PageContext::NoteLeftOut(const QString& within, const QString& field, const QString& why) const
{
    Run().NoteLeftOut(within, field, why);
}

// Only remembered here: the run learns of the new page at the next ReportRegion, so call this
// before the regions of the page.
void PageContext::Step(const QString& page) { m_step = page; }

void PageContext::ReportRegion(const RecordBase& jyokyo) const
{
    // a symbol that is no number names the region without its numeral
    const StoredCell fugou = jyokyo.Cell(QStringLiteral("F_FUGOU"));
    const std::optional<qint32> symbol = fugou.IsNull() ? std::nullopt : fugou.Whole().value;
    ReportRegion(symbol ? QStringLiteral("同一状況地域 ") + MduMain::RomanNumeral(*symbol, false) : QStringLiteral("同一状況地域"));
}

void PageContext::ReportRegion(const QString& region) const { Run().Step(m_step, region); }

void PageContext::ForEachNeighbourhood(const std::function<void(ClsTTRJyokyo&)>& each) const
{
    ClsTTRJyokyo jyokyo;
    forEachRow(CardDb(), jyokyo, {}, {QStringLiteral("F_FUGOU")}, [&] {
        // Told before the callback, so that whatever it notes or throws falls on this
        // neighbourhood and not the one before.
        ReportRegion(jyokyo);
        // The record is a local of this function, so a callback must copy what it needs beyond the
        // call.
        each(jyokyo);
    });
}

void PageContext::PrepareFactors(ClsYouinAll& set, qint32 youinKbn, qint32 santeiKbn, const QString& folder) const
{
    // Another folder changes only where the comparison tables are read; the card database is still
    // this context's.
    set.PrepareTree(folder.isEmpty() ? m_folder : folder, m_dbs[Card], youinKbn, santeiKbn);
}

PageSink& PageContext::Pages(std::int32_t mode)
{
    // A sink that is set wins in every mode, and the job's pages are then not touched.
    if (m_sink)
        return *m_sink;
    // Set at each call, so the mode given to OutputPage counts even if the page was opened under
    // another.
    m_jobPages.setMode(mode);
    return m_jobPages;
}

ReportFields& PageContext::OpenPage(const QString& templateName, std::int32_t mode)
{
    // Cleared first because require may throw: Page() then gives null instead of the page before.
    m_page = nullptr;
    m_page = &Pages(mode).require(templateName);
    return *m_page;
}
