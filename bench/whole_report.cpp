// Aim: the whole report of a large card goes to one PDF file in under 10 s on one core, its
// memory does not grow with the page count (pages are streamed to the file, not held), and the
// file stays under 50 KB a page; the preview of the same run keeps each page's filled fields,
// not its drawing.
// Work: a card of N residential neighbourhoods, each with 3 similar regions and 5 subject lands,
// every region with its 12 case slots filled, income and cost sheets for every neighbourhood;
// every report page switched on, page order. Arg N: 5, 10, 20 and 40 (the page count doubles; the peak
// memory of `/usr/bin/time -v` should not).
// Reports pages, pages per second, seconds a page (which should stay flat as the card grows) and
// the PDF's bytes per page beside the time.
#include "foundation/MduMain.h"
#include "records/RecordAccess.h"
#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "records/ClsTEra.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunMidashi.h"
#include "records/ClsTHijunSettei.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKijunHyojun.h"
#include "records/ClsTKobetsuSettei.h"
#include "records/ClsTKouji.h"
#include "records/ClsTKoujiHyojun.h"
#include "records/ClsTShueki.h"
#include "records/ClsTShuekiHyojun.h"
#include "records/ClsTToriJirei.h"
#include "records/ClsTToriJireiHyojun.h"
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRJyokyoChiiki.h"
#include "records/ClsTTRJyokyoHyojun.h"
#include "records/ClsTTROpt02.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRRuijiChiiki.h"
#include "records/ClsTTRRuijiHyojun.h"
#include "records/ClsTTRSekisan.h"
#include "records/ClsTTRShuekiChoku.h"
#include "records/ClsTTRShuekiKan.h"
#include "records/ClsTTRTaisho.h"
#include "records/ClsTTRTaishoHyojun.h"
#include "records/ClsTTRTitle.h"
#include "records/ClsTTochiYouto.h"
#include "records/ClsTVer.h"
#include "records/ClsTYoutoChiiki.h"
#include "records/MduClsTSub.h"
#include "records/MduDBCom.h"
#include "records/MduTBL.h"
#include "records/TableRows.h"
#include "reports/kit/MduPrint.h"
#include "reports/kit/RunProgress.h"
#include "reports/runs/PrintRun.h"

#include "QtBenchMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

// These set the size of the card. A neighbourhood is one region plus 3 similar ones, each with 12
// case slots, so it adds 48 case records: Arg 5 gives 240 and Arg 40 gives 1920. Similar regions
// are lettered from A and numbered n * 10 + r, which stays distinct only while kSimilar is at most
// 10.
constexpr int kSimilar = 3;
constexpr int kLands = 5;

// Answers every question No: the written PDF is not opened.
class NoToAll : public MessageService {
protected:
    // The request is not looked at, so a run goes on with nobody there to press a button. It takes
    // effect only while a MessageService::Override on this object is alive.
    MessageAnswer present(const MessageRequest&) override { return MessageAnswer::No; }
};

// The table's shape comes from the record itself: one field definition for each item, counted from
// 1, and the names and indexes the record reports. The record's values are not used, so an empty
// temporary is enough.
void createTable(dao::Database& db, const RecordBase& obj)
{
    QList<dao::FieldDef> fields;
    for (qint32 i = 1; i <= obj.ItemCount(); ++i)
        fields << MduClsTSub::FieldDefOf(obj, i);
    // The record's first column becomes the primary key, so a record class must keep its code in
    // column 1.
    dao::IndexDef key;
    key.name = QStringLiteral("PrimaryKey");
    key.fields = {obj.ColName(1)};
    key.primary = key.unique = key.required = true;
    // The key goes first in the list, followed by the indexes the record class declares.
    db.createTable(obj.TableName(), fields, QList<dao::IndexDef>{key} + obj.indexes());
}

// A database of the card with the version row and the tables of the records, indexed as the
// program makes them.
dao::DatabasePtr createDb(const QString& path, std::initializer_list<const RecordBase*> tables)
{
    // The database is handed back open, and the caller has to close it before other code reads the
    // card by its folder.
    auto db = dao::Database::create(path);
    createTable(*db, ClsTVer());
    db->execute(QStringLiteral("INSERT INTO \"T_VER\" (\"F_CODE\", \"F_APPNAME\") VALUES (1, 'VALMORA_V7')"));
    for (const RecordBase* table : tables)
        createTable(*db, *table);
    return db;
}

// For rows whose new code nobody needs afterwards. Fields not named in `values` stay as Clear()
// left them. A region is not inserted this way, because its code must be read back from the record
// for its child rows.
template <class Row>
void insert(dao::Database& db, const QList<std::pair<QString, Variant>>& values)
{
    Row row;
    row.Clear();
    for (const auto& [field, value] : values)
        row.COLDATA(field, value);
    insertNewRow(db, row);
}

// The card: a program folder with the templates, the eras in the master cache, and the card's
// databases in a folder of its own.
class Card {
public:
    // The order matters: the program folder and templates come first, then the card folder, the
    // eras written into it and loaded, and last the other databases with their rows. When the
    // constructor returns, all databases are closed and the report needs only the folder path.
    explicit Card(int neighbourhoods)
    {
        // This setting belongs to the whole process, not to the card, so the destructor clears it
        // and two cards must not be alive at once.
        AppPaths::setProgramFolder(m_dir.path());
        QDir(m_dir.path()).mkpath(QStringLiteral("CorV8"));
        const QDir templates(QStringLiteral(VALMORA_SOURCE_DIR "/data/reports"));
        for (const QString& name : templates.entryList({QStringLiteral("*.svg")}))
            QFile::copy(templates.filePath(name), m_dir.filePath(QStringLiteral("CorV8/") + name));
        m_card = m_dir.filePath(QStringLiteral("card"));
        QDir().mkpath(m_card);
        loadEras();
        const QString folder = MduMain::AddPathSep(m_card);
        // These empty records only describe their tables. createDb takes their addresses, so they
        // must live until its call returns.
        const ClsTTRTitle title;
        const ClsTTRJyokyo jyokyo;
        const ClsTTRRuiji ruiji;
        const ClsTTRTaisho taisho;
        const ClsTTRTaishoHyojun taishoHyojun;
        const ClsTTRRuijiHyojun ruijiHyojun;
        const ClsTTRRuijiChiiki ruijiChiiki;
        const ClsTTRJyokyoHyojun jyokyoHyojun;
        const ClsTTRJyokyoChiiki jyokyoChiiki;
        const ClsTTRJitenShuseiCalc jiten;
        const ClsTTROpt02 option;
        const ClsTTRShuekiChoku choku;
        const ClsTTRShuekiKan kan;
        const ClsTTRSekisan sekisan;
        const ClsTKobetsuSettei settei;
        dao::DatabasePtr db = createDb(folder + QStringLiteral("Terrion.MDB"),
                                       {&title, &jyokyo, &ruiji, &taisho, &taishoHyojun, &ruijiHyojun, &ruijiChiiki,
                                        &jyokyoHyojun, &jyokyoChiiki, &jiten, &option, &choku, &kan, &sekisan, &settei});
        const ClsTKouji kouji;
        const ClsTKijun kijun;
        const ClsTToriJirei toriJirei;
        const ClsTShueki shueki;
        const ClsTKoujiHyojun koujiHyojun;
        const ClsTKijunHyojun kijunHyojun;
        const ClsTToriJireiHyojun toriJireiHyojun;
        const ClsTShuekiHyojun shuekiHyojun;
        dao::DatabasePtr hikaku = createDb(folder + QStringLiteral("Hikaku.MDB"), {&kouji, &kijun, &toriJirei, &shueki, &koujiHyojun,
                                                                                  &kijunHyojun, &toriJireiHyojun, &shuekiHyojun});
        const ClsTHijunMain main;
        const ClsTHijunMidashi midashi;
        const ClsTHijunKakusa kakusa;
        const ClsTHijunJyoken jyoken;
        const ClsTHijunSettei hijunSettei;
        // These tables get no rows. The file is closed at once, while the other two stay open to
        // be filled.
        createDb(folder + QStringLiteral("Hijun.MDB"), {&main, &midashi, &kakusa, &jyoken, &hijunSettei})->close();
        db->execute(QStringLiteral("INSERT INTO \"T_TITLE\" (\"F_CODE\", \"F_JITEN_ERA\", \"F_JITEN_YEAR\", \"F_JITEN_MONTH\", "
                                   "\"F_JITEN_DAY\", \"F_JIMUSHO_NAME\") VALUES (1, ?, 6, 4, 1, ?)"),
                    {QStringLiteral("令和"), QStringLiteral("国土交通省 関東地方整備局 首都国道事務所")});
        // One transaction in each database spans all the inserts, so that the rows are not
        // committed one at a time while the card is built.
        db->beginTrans();
        hikaku->beginTrans();
        // Runs on through all regions of the card, so no two cases share a number.
        int cases = 0;
        for (int n = 1; n <= neighbourhoods; ++n) {
            ClsTTRJyokyo region;
            region.Clear();
            const std::pair<const char*, Variant> columns[] = {
                {"F_FUGOU", n}, {"F_CHIIKI_KBN", 1}, {"F_YOUTO_NAME", QStringLiteral("標準住宅地域")}, {"F_HYOJUN_FUGOU", n},
                {"F_TOKUCHO", QStringLiteral("中規模一般住宅が建ち並ぶ住宅地域で、駅から徒歩圏にある。")},
                {"F_HYOJUN_SHOZAI", QStringLiteral("東京都千代田区霞が関一丁目%1番").arg(n)}, {"F_SAIYO", 1},
                {"F_HIJUN_KAKAKU", 250000 + n}, {"F_HYOKA_KAKAKU", 248000 + n}};
            for (const auto& [column, value] : columns)
                region.COLDATA(QString::fromLatin1(column), value);
            // The slots must be filled before the insert: fillSlots writes the case numbers into
            // the region's record in memory, and a later change would not reach the stored row.
            fillSlots(region, *hikaku, cases);
            insertNewRow(*db, region);
            // The code is not set here, so it is read from the record once the insert is done. The
            // similar regions, lands and sheets below store it as F_JYOKYO_CODE, which ties them
            // to this neighbourhood.
            const Variant code = RecordAccess::Value(region, QStringLiteral("F_CODE"));
            for (int r = 1; r <= kSimilar; ++r) {
                ClsTTRRuiji similar;
                similar.Clear();
                similar.COLDATA(QStringLiteral("F_JYOKYO_CODE"), code);
                similar.COLDATA(QStringLiteral("F_FUGOU"), QString(QChar(u'A' + r - 1)));
                similar.COLDATA(QStringLiteral("F_GYO"), r);
                // Neighbourhood 2 with r = 3 gives "23", and its letter above is C.
                similar.COLDATA(QStringLiteral("F_HYOJUN_FUGOU"), QString::number(n * 10 + r));
                similar.COLDATA(QStringLiteral("F_TOKUCHO"), QStringLiteral("戸建住宅を中心とする住宅地域"));
                fillSlots(similar, *hikaku, cases);
                insertNewRow(*db, similar);
            }
            for (int l = 1; l <= kLands; ++l)
                insert<ClsTTRTaisho>(*db, {{QStringLiteral("F_JYOKYO_CODE"), code}, {QStringLiteral("F_GYO"), l},
                                           {QStringLiteral("F_FUGOU"), QString::number(l)},
                                           {QStringLiteral("F_SHOZAI"), QStringLiteral("千代田区霞が関一丁目%1番%2").arg(n).arg(l)},
                                           {QStringLiteral("F_CHISEKI"), 120.5 + l}, {QStringLiteral("F_BAISHU_KAKAKU"), 245000 + l}});
            insert<ClsTTRShuekiKan>(*db, {{QStringLiteral("F_JYOKYO_CODE"), code}, {QStringLiteral("F_SHUEKI"), 231000.0}});
            insert<ClsTTRSekisan>(*db, {{QStringLiteral("F_JYOKYO_CODE"), code}, {QStringLiteral("F_SEKISAN"), 236000.0}});
            insert<ClsTTRShuekiChoku>(*db, {{QStringLiteral("F_JYOKYO_CODE"), code}, {QStringLiteral("F_TOCHI_SHUEKI"), 233000.0}});
        }
        // Both commits must come before the closes, as closing a database with its transaction
        // still open would lose the rows.
        hikaku->commitTrans();
        db->commitTrans();
        hikaku->close();
        db->close();
    }
    // The body runs before the members are destroyed, so the program folder is cleared before
    // m_dir removes the directory it names.
    ~Card() { AppPaths::setProgramFolder(QString()); }

    QString folder() const { return m_card; }
    // Resolves against the temporary directory, not the card folder, so the PDF lies beside the
    // card's databases and goes away with the Card.
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    // Writes the master database, closes it, then has MduTBL load its code tables into the shared
    // cache and close it again. m_card must be set and its folder made before this is called.
    void loadEras()
    {
        auto mst = dao::Database::create(MduMain::AddPathSep(m_card) + QStringLiteral("Mst.MDB"));
        createTable(*mst, ClsTVer());
        mst->execute(QStringLiteral("INSERT INTO \"T_VER\" (\"F_CODE\", \"F_APPNAME\") VALUES (1, 'VALMORA_V7')"));
        createTable(*mst, ClsTEra());
        createTable(*mst, ClsTYoutoChiiki());
        createTable(*mst, ClsTTochiYouto());
        // There is no column list, so the values depend on the order and number of the columns
        // ClsTEra declares.
        mst->execute(QStringLiteral("INSERT INTO \"T_ERA\" VALUES (1, 19261224, '昭和'), (2, 19890107, '平成'), (3, 20190430, '令和')"));
        mst->close();
        MduTBL::OpenMstDB(m_card);
        MduTBL::LoadCodeTables();
        MduTBL::CloseMstDB();
    }

    // The region's 12 case slots: five transaction cases, the published and base land prices and
    // five income cases, each a case of its own.
    static void fillSlots(RecordBase& region, dao::Database& hikaku, int& cases)
    {
        // Stores one case and points the region's slot at it. The case always gets number2 and n3.
        // The slot depends on number2: when it is 0, _NO2 takes n3 and _NO3 is left alone;
        // otherwise both are written. The card's first case is thus T, 1 in its slot, and the
        // eleventh is P, 5, 11.
        auto slot = [&](const QString& prefix, std::unique_ptr<RecordBase> kase, const QString& number, qint32 number2,
                        const QString& jiten) {
            const qint32 n3 = ++cases;
            // The remainders keep the dates valid: months run from 1 to 12 and days from 1 to 28,
            // which every month has. Case 28 gets month 5, day 1.
            const std::pair<const char*, Variant> columns[] = {
                {"F_NUMBER1", number}, {"F_NUMBER2", number2}, {"F_NUMBER3", n3}, {"F_JITEN", jiten},
                {"F_SHOZAI", QStringLiteral("千代田区内幸町二丁目%1番").arg(n3)}, {"F_JIREI_JITEN_ERA", QStringLiteral("令和")},
                {"F_JIREI_JITEN_YY", 5}, {"F_JIREI_JITEN_MM", 1 + n3 % 12}, {"F_JIREI_JITEN_DD", 1 + n3 % 28},
                {"F_JIREI_KAKAKU", 230000 + n3}, {"F_KOUKI_KAKAKU", 240000 + n3}, {"F_JIREI_JIJYO_HOSEI", 100}};
            kase->Clear();
            // The four case types do not share all these columns, so a column the record lacks is
            // skipped.
            for (const auto& [column, value] : columns)
                if (kase->CheckIndex(QString::fromLatin1(column)))
                    kase->COLDATA(QString::fromLatin1(column), value);
            insertNewRow(hikaku, *kase);
            region.COLDATA(prefix + QStringLiteral("_NO1"), number);
            region.COLDATA(prefix + QStringLiteral("_NO2"), number2 == 0 ? n3 : number2);
            if (number2 != 0)
                region.COLDATA(prefix + QStringLiteral("_NO3"), n3);
            region.COLDATA(prefix + QStringLiteral("_JITEN"), jiten);
            region.COLDATA(prefix + QStringLiteral("_FUGOU"), QString::number(n3));
        };
        // The slot number is padded to two digits, as in F_TJIREI_01. Transaction and income cases
        // alternate, so a card's first region gives T the odd numbers 1 to 9 and S the even
        // numbers 2 to 10.
        for (int s = 1; s <= 5; ++s) {
            slot(QStringLiteral("F_TJIREI_%1").arg(s, 2, 10, QLatin1Char('0')), std::make_unique<ClsTToriJirei>(), QStringLiteral("T"), 0,
                 QString());
            slot(QStringLiteral("F_SJIREI_%1").arg(s, 2, 10, QLatin1Char('0')), std::make_unique<ClsTShueki>(), QStringLiteral("S"), 0,
                 QString());
        }
        // These two take the last numbers of the region, 11 and 12 in the first one, and are the
        // slots with a three-part number and a date.
        slot(QStringLiteral("F_KOUJI"), std::make_unique<ClsTKouji>(), QStringLiteral("P"), 5, QStringLiteral("20240101"));
        slot(QStringLiteral("F_KIJUN"), std::make_unique<ClsTKijun>(), QStringLiteral("B"), 5, QStringLiteral("20230701"));
    }

    QTemporaryDir m_dir;
    QString m_card;
};

// The length 14 is part of the type PrintWholeReport is given, so it has to change together with
// the report's list of pages.
std::array<bool, 14> allPages()
{
    std::array<bool, 14> on{};
    on.fill(true);
    return on;
}

// Counts the pages of a run.
class PageCount : public RunProgress {
public:
    void step(const QString&, const QString&) override {}
    // The count replaces the earlier one instead of adding to it, so `pages` ends as the last
    // figure reported, even over several iterations.
    void pageOutput(std::int32_t count) override { pages = count; }
    std::int32_t pages = 0;
};

// The card is built before the loop and so is not timed. Each iteration writes to the same path,
// and the size is read after the last one.
void WholeReportPdf(benchmark::State& state)
{
    const Card card(int(state.range(0)));
    NoToAll answers;
    MessageService::Override quiet(answers);
    const QString path = card.file(QStringLiteral("whole.pdf"));
    PageCount count;
    for (auto _ : state)
        PrintWholeReport(MduPrint::ePdf, card.folder(), allPages(), false, &count, path);
    const double bytes = double(QFileInfo(path).size());
    state.counters["pages"] = count.pages;
    // An iteration-invariant rate multiplies the count by the iterations and divides by the time;
    // the inverted counter below turns that over. 200 pages in 8 s would show as 25 pages a second
    // and 0.04 s a page.
    state.counters["pages_per_s"] = benchmark::Counter(count.pages, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["s_per_page"] = benchmark::Counter(
        count.pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes"] = bytes;
    // A run that reported no page gives 0 here instead of a division by zero.
    state.counters["bytes_per_page"] = count.pages > 0 ? bytes / count.pages : 0;
}

// The same run into the preview's page store (the window is not shown).
void WholeReportPreview(benchmark::State& state)
{
    const Card card(int(state.range(0)));
    NoToAll answers;
    MessageService::Override quiet(answers);
    // The handler drops the pages it is given, so the time covers producing them and not showing
    // them. It is set for the whole process, hence the reset to nullptr after the loop.
    MduPrint::SetPreviewHandler([](const QVector<MduPrint::PreviewPage>&, std::int32_t) {});
    PageCount count;
    for (auto _ : state)
        PrintWholeReport(MduPrint::ePreview, card.folder(), allPages(), false, &count);
    state.counters["pages"] = count.pages;
    state.counters["pages_per_s"] = benchmark::Counter(count.pages, benchmark::Counter::kIsIterationInvariantRate);
    MduPrint::SetPreviewHandler(nullptr);
}

// Peak memory is counted for the whole process, so to compare it between card sizes, run each Arg
// in a process of its own.
BENCHMARK(WholeReportPdf)->Arg(5)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(WholeReportPreview)->Arg(5)->Arg(10)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) { return runBenchmarks<QApplication>(argc, argv); }
