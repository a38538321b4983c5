// Every stored column of kind key, code, case number, date or date part (by the column lists: a
// column given such a kind joins), set in turn to each value of its set, one outside it, NULL,
// 'abc' and '1e999', on every screen that loads its table and every page that prints it: the
// screen opens, shows no such value as stored and names what it shows blank; the page prints, a
// value of the set prints by its meaning, and a value that is none prints as the column's
// default or blank, its foot saying so.
#include "../regions/RegionDialogFixture.h"
#include "../youin/YouinFixture.h"
#include "EveryBoxAnswered.h"
#include "PrintTestSupport.h"
#include "RegionSheetScreens.h"
#include "TempDir.h"
#include "platform/AppPaths.h"
#include "records/ColumnTable.h"
#include "records/RecordAccess.h"
#include "regions/RegionForms.h"
#include "regions/cases/FrmHikaku.h"
#include "reports/kit/PageSink.h"
#include "reports/runs/PrintRun.h"
#include "screens/ListPane.h"
#include "screens/MduMainForms.h"
#include "screens/ScreenForm.h"
#include "sheets/frame/SheetForms.h"
#include "shell/ShellForms.h"
#include "widgets/NoteArea.h"
#include "widgets/grid/SpreadGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTreeWidget>


// Named, not anonymous: the unity build joins this file with others.
namespace stored_kinds {

using youin::CardFolder;

// A screen that loads a table: its form and mode, and the columns of the row it shows (a pattern;
// "" for none), each of which it names when it shows it blank.
struct Screen {
    const char* form;
    qint32 mode = 0;
    const char* shows = ".";
    const char* kind = nullptr; // the entry of its kind box ("Cbo") that shows the table; none: as it opens
};

// Where a table's columns are read: the screens that load them and the pages that print them.
struct Readers {
    const char* table;
    const char* columns; // a pattern of the fields
    std::vector<Screen> screens;
    std::vector<qint32> pages;
};

// The sheet screens, each showing the region list (its neighbourhoods' kinds), and the case choice.
std::vector<Screen> regionLists()
{
    std::vector<Screen> screens{{"FrmChoise"}};
    for (const RegionSheetScreen& s : kRegionSheetScreens)
        if (std::none_of(screens.begin(), screens.end(),
                         [&](const Screen& o) { return QLatin1String(o.form) == QLatin1String(s.form) && o.mode == s.mode; }))
            screens.push_back({s.form, s.mode, "."});
    return screens;
}

// The same with the registration screens that show a neighbourhood's kind: its own and its
// similar regions'.
std::vector<Screen> regionsAndLists()
{
    std::vector<Screen> screens{{"FrmJyokyo"}, {"FrmRuiji"}};
    for (const Screen& s : regionLists())
        screens.push_back(s);
    return screens;
}

constexpr char kMiddleSlots[] = "^F_TJIREI_0[234]_(NO2|JITEN)$|^F_SJIREI_0[234]_(NO2|JITEN)$";

// The case choice opens on the similar regions; the neighbourhoods are its other kind.
const Screen kChoiceOfNeighbourhoods{"FrmChoise", 0, ".", "近隣地域"};

// The price screen shows a case's date and building correction.
const Screen kCaseOnPrices{"FrmHijunKakaku", 0, "^F_JIREI_JITEN_|^F_JITEN$|_TATE_KBN$"};
// Of a published or base land, its own date alone.
const Screen kLandOnPrices{"FrmHijunKakaku", 0, "^F_JITEN$"};

const std::vector<Readers>& readers()
{
    static const std::vector<Readers> table{
        {"T_TITLE", ".", {{"FrmTitle", 0, "^F_JITEN_"}, {"FrmSettei", 0, "^F_OPTION_PRINT|^F_PRINT04_"}}, {1, 2, 3, 4, 5, 7}},
        {"T_HIJUNSETTEI", ".", {}, {4}},
        {"T_MAIN", ".", {}, {4}},
        {"T_JYOKYO", "^F_CHIIKI_KBN$", regionsAndLists(), {2, 3, 4, 5, 6, 7, 8}},
        {"T_JYOKYO", "_KBN$|^F_SAIYO$|^F_HENDO_CHK_", {{"FrmJitenShusei"}}, {3, 7}},
        // the middle slots print as the first and last do: page 3 alone
        {"T_JYOKYO", kMiddleSlots, {kChoiceOfNeighbourhoods, {"FrmHijunKakaku"}}, {3}},
        {"T_JYOKYO", "_(NO2|NO3|JITEN)$", {kChoiceOfNeighbourhoods, {"FrmHijunKakaku"}}, {3, 8}},
        // stored and carried through only: no screen reads it; page 3 prints its region
        {"T_RUIJI", "^F_TATE_KBN$", {}, {3}},
        {"T_RUIJI", kMiddleSlots, {{"FrmChoise"}, {"FrmHijunKakaku"}}, {3}},
        {"T_RUIJI", "_(NO2|NO3|JITEN)$", {{"FrmChoise"}, {"FrmHijunKakaku"}}, {3, 8}},
        {"T_TORIJIREI", ".", {{"FrmHikaku", CaseDb::ToriJirei}, kCaseOnPrices}, {3, 8}},
        {"T_SHUEKI", ".", {{"FrmHikaku", CaseDb::Shueki}, kCaseOnPrices}, {3, 8}},
        {"T_KOUJI", ".", {{"FrmHikaku", CaseDb::Kouji}, kLandOnPrices}, {3, 8}},
        {"T_KIJUN", ".", {{"FrmHikaku", CaseDb::Kijun}, kLandOnPrices}, {3, 8}},
        {"T_JITENSHUSEICALC", ".", {{"FrmJitenShusei"}}, {3, 7}},
        {"T_JYOKYO_HYOJUN", ".", {}, {4, 8}},
        {"T_TAISHO_HYOJUN", ".", {}, {4, 8}},
        {"T_RUIJI_CHIIKI", ".", {}, {10}},
    };
    return table;
}

// SQL run on a table first ("; " between statements), so that the pages show its values: every
// slot holds the first slot's cases; the appraiser's rates adopted and printed; the settings of
// table 表A's individual factors, none their default; a stored rate row of the published and the
// base land each.
#define SLOTS(table)                                                                                                  \
    "UPDATE " table " SET F_TJIREI_02_NO1 = 'T1', F_TJIREI_02_NO2 = 1, F_TJIREI_02_FUGOU = '5', "                     \
    "F_TJIREI_03_NO1 = 'T1', F_TJIREI_03_NO2 = 1, F_TJIREI_03_FUGOU = '6', "                                          \
    "F_TJIREI_04_NO1 = 'T1', F_TJIREI_04_NO2 = 1, F_TJIREI_04_FUGOU = '7', "                                          \
    "F_TJIREI_05_NO1 = 'T1', F_TJIREI_05_NO2 = 1, F_TJIREI_05_FUGOU = '8', "                                          \
    "F_SJIREI_02_NO1 = 'S1', F_SJIREI_02_NO2 = 1, F_SJIREI_02_FUGOU = '9', "                                          \
    "F_SJIREI_03_NO1 = 'S1', F_SJIREI_03_NO2 = 1, F_SJIREI_03_FUGOU = '10', "                                         \
    "F_SJIREI_04_NO1 = 'S1', F_SJIREI_04_NO2 = 1, F_SJIREI_04_FUGOU = '11', "                                         \
    "F_SJIREI_05_NO1 = 'S1', F_SJIREI_05_NO2 = 1, F_SJIREI_05_FUGOU = '12'"
const std::map<QString, const char*> kShownFirst{
    {u"T_JYOKYO"_s, "UPDATE T_JYOKYO SET F_SAIYO = 3, F_JITENSHUSEI_PRINT07 = 1; " SLOTS("T_JYOKYO")},
    {u"T_RUIJI"_s, SLOTS("T_RUIJI")},
    {u"T_JITENSHUSEICALC"_s,
     "INSERT INTO T_JITENSHUSEICALC (F_CODE, F_JYOKYO_CODE, F_KBN, F_JITEN_KBN, F_ROW, F_FROM, F_HENDO, F_HENDO2) "
     "SELECT 1, F_CODE, 0, 0, 1, '20230101', 260, 0 FROM T_JYOKYO UNION ALL SELECT 2, F_CODE, 1, 0, 1, '20230701', 270, 0 FROM T_JYOKYO"},
    {u"T_HIJUNSETTEI"_s,
     "INSERT INTO T_HIJUNSETTEI (F_CODE, F_KBN, F_CHIIKI_KBN, F_YOUTO_NAME, F_JYOKEN_NAME, F_KETA, F_WASEKI_KBN, F_HASU, "
     "F_CALC_KIJUN) VALUES (1, 1, 1, '標準住宅地域', '', 3, 2, 2, 1), (2, 1, 1, '標準住宅地域', '街路条件', 3, 2, 2, 1)"},
};
#undef SLOTS

// The tables of a kind no screen loads and no page prints.
const QStringList kReadNowhere{u"KOUKI_LIST"_s /* an import's price list */, u"T_BUNSHO"_s /* phrases */,
                               u"T_ZANCHI"_s, u"T_TAISHO"_s /* its kinds are computed again */, u"T_KOBETSUSETTEI"_s,
                               u"T_SHUEKICHOKU"_s, u"T_JYOKYO_CHIIKI"_s, u"T_RUIJI_HYOJUN"_s, u"T_TORIJIREI_HYOJUN"_s,
                               u"T_SHUEKI_HYOJUN"_s, u"T_KOUJI_HYOJUN"_s, u"T_KIJUN_HYOJUN"_s};

bool ofTheTable(const ColInfo& c)
{
    switch (c.kind) {
    case ColumnKind::Key:
    case ColumnKind::Code:
    case ColumnKind::CaseNumber:
    case ColumnKind::Date:
    case ColumnKind::DateParts: return true;
    default: return false;
    }
}

// A value planted in a column: its SQL, and whether it is none (out of set or no value of the
// kind), which a screen names and a page's foot says; `readAs`: the set value it prints as.
struct Planted {
    QString sql;
    bool none;
    std::optional<qint64> readAs;
};

// Where several values of a set share one meaning, each prints as the value `as` does.
// (A published or base land's building correction goes by its type, not by this kind.)
const struct OneMeaning {
    const char* table;
    const char* field;
    qint64 as; // what every other value of the set prints as; the listed one prints as itself
    qint64 except;
    bool of(const QString& t, const QString& f) const { return t == QLatin1String(table) && f == QLatin1String(field); }
} kOneMeaning[] = {
    {"T_JYOKYO", "F_HENDO_CHK_KOUJI", 1, 0}, {"T_JYOKYO", "F_HENDO_CHK_KIJUN", 1, 0}, // any value but 0: typed by hand
    {"T_TORIJIREI", "F_JIREI_TATE_KBN", 0, 1},   {"T_SHUEKI", "F_JIREI_TATE_KBN", 0, 1}, // the correction applies unless 1
};

QList<Planted> plantedIn(const QString& table, const ColInfo& c)
{
    QList<Planted> values;
    switch (c.kind) {
    case ColumnKind::Code: {
        // the set first, its default and the values others print as leading
        QList<qint64> set{c.codeDefault};
        for (const auto& m : kOneMeaning)
            if (m.of(table, c.fieldName) && !set.contains(m.as))
                set << m.as;
        const QList<qint64> rest = qint64(c.codeHigh) - c.codeLow <= 8 ? QList<qint64>{} : QList<qint64>{c.codeLow, 0, 1, 7, c.codeHigh};
        for (qint64 v = c.codeLow; rest.isEmpty() && v <= c.codeHigh; ++v)
            if (!set.contains(v))
                set << v;
        for (const qint64 v : rest)
            if (!set.contains(v))
                set << v;
        for (const qint64 v : set) {
            std::optional<qint64> as;
            for (const auto& m : kOneMeaning)
                if (m.of(table, c.fieldName) && v != m.except && v != m.as)
                    as = m.as;
            values << Planted{QString::number(v), false, as};
        }
        values << Planted{QString::number(qint64(c.codeHigh) + 7), true, {}};
        break;
    }
    case ColumnKind::Key: values << Planted{u"99"_s, true, {}}; break;
    case ColumnKind::CaseNumber: values << Planted{u"1.5"_s, true, {}}; break;
    case ColumnKind::Date: values << Planted{u"'20231301'"_s, true, {}}; break;
    case ColumnKind::DateParts:
        // a year of 99 is a date to come; a month or day of 99 is none
        if (c.type != dao::FieldType::Text)
            values << Planted{u"99"_s, !c.fieldName.contains(u"_Y"_s), {}};
        break;
    default: break;
    }
    // NULL is none for a code; for a key and a case number it is 0, for a date none set
    values << Planted{u"NULL"_s, c.kind == ColumnKind::Code, {}} << Planted{u"'abc'"_s, true, {}}
           << Planted{u"'1e999'"_s, true, {}};
    return values;
}

// What a printed run shows: each field's text by page, form and field, the foot lines and the boxes.
struct Printed {
    QMap<QString, QString> values;
    QSet<QString> feet;
    QString told;
    WholeReportResult result = WholeReportResult::Failed;
};

const QRegularExpression kRaw(u"\\b(inf|nan|abc|1e999)\\b"_s, QRegularExpression::CaseInsensitiveOption);
const QString kUnshownHead = u"次の値は表示できないため、空欄にしました。"_s;

// Neighbourhood 1 with the transaction case T1 in its first slot (every slot, for a row of the slot
// columns), the income case S1, published price P1 and base land B1 in theirs, the similar region
// R1 comparing the same cases, the subject land A, each with the stored factor row 街路条件：幅員;
// the price date 令和5年9月15日; the cases corrected 95 for their building, the neighbourhood's
// rates typed 101.5 and 102.
struct StoredKinds : CardFolder {
    // one program folder with the report's templates for every row
    static inline std::unique_ptr<TempDir> program;
    static void SetUpTestSuite()
    {
        program = std::make_unique<TempDir>();
        stageTemplates(program->path());
    }
    static void TearDownTestSuite() { program.reset(); }

    void SetUp() override
    {
        AppPaths::setProgramFolder(program->path());
        loadMasters(dir.path());
        QFile::remove(dir.file(u"Mst.MDB"_s));
        MduMain::RegisterForm(u"ProbeKindOpener"_s, [] { return new QWidget; });
        ShellForms::Register();
        RegionForms::Register();
        SheetForms::Register();
        card->execute(u"UPDATE T_TITLE SET F_JITEN_ERA = '令和', F_JITEN_YEAR = 5, F_JITEN_MONTH = 9, F_JITEN_DAY = 15"_s);
        const CaseDb::Values dated{{"F_JIREI_JITEN_ERA", u"令和"_s}, {"F_JIREI_JITEN_YY", 4}, {"F_JIREI_JITEN_MM", 3},
                                   {"F_JIREI_JITEN_DD", 1}, {"F_CHIIKI_KBN", 1}, {"F_JIREI_TATE_HOSEI", 95}};
        const qint32 t1 = CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"T1"_s, 0, 1, {}, dated + CaseDb::Values{{"F_JIREI_KAKAKU", 240}});
        const qint32 s1 = CaseDb::addCase(*hikaku, CaseDb::Shueki, u"S1"_s, 0, 1, {}, dated + CaseDb::Values{{"F_JIREI_KAKAKU", 250}});
        const qint32 p1 = CaseDb::addCase(*hikaku, CaseDb::Kouji, u"P1"_s, 5, 1, u"20230101"_s,
                                          {{"F_KOUKI_KAKAKU", 260}, {"F_CHIIKI_KBN", 1}, {"F_JIREI_TATE_HOSEI", 95}});
        const qint32 b1 = CaseDb::addCase(*hikaku, CaseDb::Kijun, u"B1"_s, 5, 1, u"20230701"_s,
                                          {{"F_KOUKI_KAKAKU", 270}, {"F_CHIIKI_KBN", 1}, {"F_JIREI_TATE_HOSEI", 95}});
        const CaseDb::Values slot = CaseDb::firstSlots();
        const qint32 n1 = addNeighbourhood(1, 50000, slot + CaseDb::Values{{"F_HENDO_KOUJI", 101.5}, {"F_HENDO_KIJUN", 102}});
        const qint32 r1 = CaseDb::addSimilar(*card, n1, u"R1"_s, 1, slot + CaseDb::Values{{"F_HYOJUN_FUGOU", u"B"_s}});
        const qint32 a = addLand(n1, u"A"_s, 1);
        addCell(addItem(youin::kGairo, youin::kFukuin), u"普通"_s, u"劣る"_s, -4.5);
        addItem(youin::kGairo, youin::kFukuin, 1, 2);
        for (const auto& [table, parent] : {std::pair{"T_JYOKYO_HYOJUN", n1}, {"T_TAISHO_HYOJUN", a}, {"T_RUIJI_HYOJUN", r1},
                                            {"T_JYOKYO_CHIIKI", n1}, {"T_RUIJI_CHIIKI", r1}})
            addFactor(*card, QLatin1String(table), parent, youin::kGairo, youin::kFukuin, u"6"_s, u"普通"_s, 3, 3);
        for (const auto& [table, parent] : {std::pair{"T_TORIJIREI_HYOJUN", t1}, {"T_SHUEKI_HYOJUN", s1}, {"T_KOUJI_HYOJUN", p1}, {"T_KIJUN_HYOJUN", b1}})
            addFactor(*hikaku, QLatin1String(table), parent, youin::kGairo, youin::kFukuin, u"6"_s, u"普通"_s, 3, 3);
    }
    void TearDown() override
    {
        closeScreens();
        AppPaths::setProgramFolder(QString());
    }
    static void closeScreens()
    {
        for (QWidget* form : MduMain::LoadedForms())
            MduMain::UnloadFormInstance(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The table's database, opened afresh: a screen closes the handles it was given as it closes.
    dao::DatabasePtr dbOf(const QString& table) const
    {
        static const QStringList cases{u"T_TORIJIREI"_s, u"T_SHUEKI"_s, u"T_KOUJI"_s, u"T_KIJUN"_s};
        static const QStringList hijunTables{u"T_HIJUNSETTEI"_s, u"T_MAIN"_s};
        return dao::Database::open(dir.file(cases.contains(table)        ? u"Hikaku.MDB"_s
                                            : hijunTables.contains(table) ? u"Hijun.MDB"_s
                                                                          : u"Terrion.MDB"_s));
    }

    // The column's values in every row of the table, as stored (a number as written, a text quoted).
    QStringList storedColumn(const QString& table, const QString& field) const
    {
        QStringList values;
        dao::DatabasePtr db = dbOf(table);
        const QString sql = u"SELECT quote(%1) AS V FROM %2 ORDER BY F_CODE"_s.arg(dao::quoteIdent(field), dao::quoteIdent(table));
        for (dao::RecordsetPtr rs = db->openSnapshot(sql); !rs->eof(); rs->moveNext())
            values << RecordAccess::Field(*rs, u"V"_s).toString();
        return values;
    }

    // The table's rows kept aside and put back: a screen may save what it shows as it closes.
    static void keep(dao::Database& db, const QString& table, const QString& as)
    {
        db.execute(u"CREATE TABLE %1 AS SELECT * FROM %2"_s.arg(as, table));
    }
    static void putBack(dao::Database& db, const QString& table, const QString& as)
    {
        db.execute(u"DELETE FROM %1"_s.arg(table));
        db.execute(u"INSERT INTO %1 SELECT * FROM %2"_s.arg(table, as));
        db.execute(u"DROP TABLE %1"_s.arg(as));
    }

    Printed printed(const std::vector<qint32>& numbers) const
    {
        EveryBoxAnswered boxes;
        PreviewRecorder preview;
        PageRecorder recorder;
        std::array<bool, 14> pages{};
        for (const qint32 page : numbers)
            pages[size_t(page - 1)] = true;
        Printed p;
        p.result = PrintWholeReport(MduPrint::ePreview, dir.path(), pages, false);
        for (const MessageRequest& box : boxes.shown)
            p.told += box.text;
        for (qsizetype n = 0; n < recorder.pages.size(); ++n) {
            const ReportPage& page = recorder.pages[n];
            for (const QString& line : page.text(kPageNotesField).split(u'\n'))
                p.feet << line;
            for (const ReportFieldDef& field : page.form().fields())
                if (field.isText && field.name != kPageNotesField)
                    p.values[u"%1 %2 %3"_s.arg(n).arg(page.form().name(), field.name)] = page.text(field.name);
        }
        return p;
    }

    // The screen opened on the card and its first entry opened: the boxes it showed, or none
    // when it did not open.
    // The screen's boxes as it opens; `notes` gets what its notes under the grids say.
    std::optional<QStringList> opened(const Screen& s, QString& shownRaw, QString* notes = nullptr) const
    {
        EveryBoxAnswered boxes;
        QWidget* opener = MduMain::CreateFormByName(u"ProbeKindOpener"_s);
        opener->show();
        ScreenForm* screen = ScreenForm::Open(opener, QLatin1String(s.form), dir.path(), s.mode);
        if (screen) {
            if (auto* kinds = screen->findChild<QComboBox*>(u"Cbo"_s); kinds && s.kind) {
                kinds->setCurrentText(QString::fromUtf8(s.kind));
                emit kinds->activated(kinds->currentIndex());
            }
            if (auto* cases = qobject_cast<FrmHikaku*>(screen))
                cases->CmdSearch_Click(); // the empty search lists every case
            auto* list = screen->findChild<QTreeWidget*>(u"Lvw"_s);
            if (auto* pane = dynamic_cast<ListPane*>(screen); pane && list && list->topLevelItemCount() > 0) {
                list->clearSelection();
                list->topLevelItem(0)->setSelected(true);
                pane->Lvw_ItemClick();
                pane->CsCmdOpen_Click();
            }
            for (const QLineEdit* box : screen->findChildren<QLineEdit*>())
                if (box->text().contains(kRaw))
                    shownRaw += box->objectName() + u" "_s + box->text() + u"\n"_s;
            for (const SpreadGrid* grid : screen->findChildren<SpreadGrid*>())
                for (int r = 0; r <= grid->maxRows(); ++r)
                    for (int c = 0; c <= grid->maxCols(); ++c)
                        if (grid->text(c, r).contains(kRaw))
                            shownRaw += u"%1(%2,%3) %4\n"_s.arg(grid->objectName()).arg(c).arg(r).arg(grid->text(c, r));
            for (const NoteArea* note : screen->findChildren<NoteArea*>())
                if (notes)
                    *notes += note->label()->text() + u"\n"_s;
            for (const QTreeWidget* tree : screen->findChildren<QTreeWidget*>())
                for (int i = 0; i < tree->topLevelItemCount(); ++i)
                    for (int c = 0; c < tree->columnCount(); ++c)
                        if (tree->topLevelItem(i)->text(c).contains(kRaw))
                            shownRaw += tree->objectName() + u" "_s + tree->topLevelItem(i)->text(c) + u"\n"_s;
        }
        closeScreens();
        if (!screen)
            return std::nullopt;
        QStringList texts;
        for (const MessageRequest& box : boxes.shown)
            texts << box.text;
        return texts;
    }
};

// The value named in a screen's note: 'abc' and a number out of the set as stored.
QString storedName(const QString& sql)
{
    return sql == u"'abc'"_s ? u"abc"_s : sql.startsWith(u'\'') || sql == u"NULL"_s ? QString() : sql;
}

// The row of the table that reads the column: the first whose pattern takes it; none for a
// column read by no row.
const Readers* readerOf(const QString& table, const QString& field)
{
    for (const Readers& r : readers())
        if (table == QLatin1String(r.table) && field.contains(QRegularExpression(QLatin1String(r.columns))))
            return &r;
    return nullptr;
}

TEST(StoredKindsReaders, EveryColumnOfTheKindsIsReadByARowOrItsTableIsReadNowhere)
{
    for (const QString& name : QDir(u":/columns"_s).entryList()) {
        const QString table = name.section(u'.', 0, 0);
        if (kReadNowhere.contains(table))
            continue;
        for (const ColInfo& column : ColumnTable::of(table)->columns())
            if (ofTheTable(column))
                EXPECT_NE(readerOf(table, column.fieldName), nullptr) << table.toStdString() << "." << column.fieldName.toStdString();
    }
}

// One surface of a row: a screen of it, or (none) its pages.
struct Surface {
    const Readers* row;
    std::optional<Screen> screen;
};
void PrintTo(const Surface& s, std::ostream* os) { *os << s.row->table << " " << (s.screen ? s.screen->form : "pages"); }

std::vector<Surface> surfaces()
{
    std::vector<Surface> all;
    for (const Readers& r : readers()) {
        all.push_back({&r, std::nullopt});
        for (const Screen& screen : r.screens)
            all.push_back({&r, screen});
    }
    return all;
}

struct StoredKindsOn : StoredKinds, ::testing::WithParamInterface<Surface> {};

TEST_P(StoredKindsOn, EachValueOfEachColumnOpensOrPrintsAndIsNamed)
{
    const Readers& r = *GetParam().row;
    const std::optional<Screen>& screen = GetParam().screen;
    const QString table = QLatin1String(r.table);
    if (kShownFirst.count(table))
        for (const QString& sql : QString::fromUtf8(kShownFirst.at(table)).split(u"; "_s))
            dbOf(table)->execute(sql);
    // what the pages print or the screen shows of the card as it is
    Printed clean;
    QStringList cleanBoxes;
    if (screen) {
        QString raw;
        const std::optional<QStringList> boxes = opened(*screen, raw);
        ASSERT_TRUE(boxes) << "does not open on the card as it is";
        cleanBoxes = *boxes;
    } else {
        clean = printed(r.pages);
        ASSERT_EQ(clean.result, WholeReportResult::Printed);
    }
    int runs = 0;
    for (const ColInfo& column : ColumnTable::of(table)->columns()) {
        if (!ofTheTable(column) || readerOf(table, column.fieldName) != &r)
            continue;
        const QString set = dao::quoteIdent(column.fieldName) + u" = "_s;
        QMap<qint64, Printed> bySetValue; // a code's prints by each value of its set
        for (const Planted& v : plantedIn(table, column)) {
            if (screen && !v.none && column.kind == ColumnKind::Code)
                continue; // a screen shows a value of the set as it is
            SCOPED_TRACE((column.fieldName + u" = "_s + v.sql).toStdString());
            keep(*dbOf(table), table, u"SAVED"_s);
            dbOf(table)->execute(u"UPDATE %1 SET %2%3"_s.arg(table, set, v.sql));
            ++runs;
            if (screen) {
                // the screen opens, shows no value as stored and names what it shows blank;
                // opened and left, it writes nothing over the value
                const QStringList planted = storedColumn(table, column.fieldName);
                QString raw;
                QString notes;
                const std::optional<QStringList> boxes = opened(*screen, raw, &notes);
                ASSERT_TRUE(boxes) << "does not open";
                EXPECT_EQ(storedColumn(table, column.fieldName), planted) << "opened and left, the value is written over";
                EXPECT_EQ(raw, QString());
                QStringList added = *boxes;
                for (const QString& before : cleanBoxes)
                    added.removeOne(before);
                for (const QString& box : added)
                    EXPECT_TRUE(box.startsWith(kUnshownHead)) << box.toStdString();
                if (v.none && column.fieldName.contains(QRegularExpression(QLatin1String(*screen->shows ? screen->shows : "^$")))) {
                    // a code shown as its default is named in the note under the grid
                    const QString note = added.filter(kUnshownHead).join(u"\n"_s)
                                       + (column.kind == ColumnKind::Code ? notes : QString());
                    EXPECT_FALSE(note.isEmpty()) << "shown blank unnamed";
                    EXPECT_TRUE(note.contains(storedName(v.sql))) << note.toStdString();
                }
            } else {
                const Printed p = printed(r.pages);
                EXPECT_EQ(p.result, WholeReportResult::Printed) << p.told.toStdString();
                for (auto it = p.values.cbegin(); it != p.values.cend(); ++it)
                    EXPECT_FALSE(it.value().contains(kRaw)) << it.key().toStdString() << " " << it.value().toStdString();
                if (column.kind == ColumnKind::Code && !v.none) {
                    // a value of the set prints by its meaning
                    bySetValue[v.sql.toLongLong()] = p;
                    if (v.readAs && bySetValue.contains(*v.readAs))
                        EXPECT_EQ(p.values, bySetValue[*v.readAs].values) << "prints otherwise than " << *v.readAs;
                } else if (column.kind == ColumnKind::Code && !column.codeDefaultByRow) {
                    // a value outside the set prints as the default; where the column changes
                    // what prints, the foot names it
                    const Printed& byDefault = bySetValue[column.codeDefault];
                    EXPECT_EQ(p.values, byDefault.values) << "prints otherwise than the default " << column.codeDefault;
                    const bool matters = std::any_of(bySetValue.cbegin(), bySetValue.cend(),
                                                     [&](const Printed& o) { return o.values != byDefault.values; });
                    if (matters)
                        EXPECT_FALSE((p.feet - byDefault.feet).isEmpty() && p.told.isEmpty()) << "the foot does not name it";
                } else if (v.none && p.values != clean.values) {
                    // what prints otherwise than before is said at the foot or in the run's box
                    EXPECT_FALSE((p.feet - clean.feet).isEmpty() && p.told.isEmpty()) << "printed otherwise, named nowhere";
                }
            }
            putBack(*dbOf(table), table, u"SAVED"_s);
        }
        // the card shows what the shared meaning is about
        for (const auto& m : kOneMeaning)
            if (!screen && m.of(table, column.fieldName))
                EXPECT_NE(bySetValue[m.as].values, bySetValue[m.except].values) << m.field << ": the card does not show it";
    }
    EXPECT_GT(runs, 0) << "no column of the row";
}

INSTANTIATE_TEST_SUITE_P(EveryRow, StoredKindsOn, ::testing::ValuesIn(surfaces()), [](const auto& info) {
    const Surface& s = info.param;
    const auto row = std::find_if(readers().begin(), readers().end(), [&](const Readers& r) { return &r == s.row; });
    return std::string(s.row->table) + "_" + std::to_string(row - readers().begin()) + "_"
           + (s.screen ? s.screen->form + std::to_string(s.screen->mode) : std::string("pages"));
});

} // namespace stored_kinds
