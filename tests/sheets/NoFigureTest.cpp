// Every computed column (marked "no figure" in its column list) stored as NULL or as a text no
// conversion takes, on each page and screen that shows it: what it shows from that column, and
// what rests on it, is blank, and the page or screen itself names it. And each cause of a blank,
// a row left out or a negative figure, on each page that can print it: its foot says so.
#include "../reports/PrintTestSupport.h"
#include "../youin/YouinFixture.h"
#include "EveryBoxAnswered.h"
#include "income_cost/CalcSekisan.h"
#include "income_cost/CalcShuekiChoku.h"
#include "income_cost/CalcShuekiKan.h"
#include "platform/AppPaths.h"
#include "records/ColumnTable.h"
#include "reports/kit/FieldLabels.h"
#include "reports/kit/PageSink.h"
#include "reports/runs/PrintRun.h"
#include "screens/MduMainForms.h"
#include "screens/ScreenForm.h"
#include "sheets/income/IncomeSheet.h"
#include "sheets/frame/SheetForms.h"
#include "sheets/frame/SheetScreen.h"
#include "TempDir.h"
#include "widgets/NumberInput.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/report/ReportTemplate.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTreeWidget>

#include <functional>

using namespace youin;

namespace {

// What a surface shows: every grid cell ("Spd(c,r)"), number box and printed field by place.
using Values = QMap<QString, QString>;

// A cell's name in the note of a screen that names each blank value, from what the screen shows
// with every figure there ("" for a cell it does not name).
using CellName = std::function<QString(const Values& figures, int c, int r)>;

// A page of the report (by its number) or a screen (its form and mode), with the tables whose
// figure columns it shows.
struct Surface {
    const char* name;
    const char* form; // a screen's; none for a page
    qint32 mode;      // the screen's mode, or the page's number
    std::initializer_list<const char*> tables;
    const char* note = ""; // the label under a screen's grid
    CellName cellName = {}; // a screen that names each blank value by its place; else by the column's caption
};

// The price screens' names of a blank value: "<entry>の<what>".
QString cell(const Values& v, int c, int r) { return v.value(u"Spd(%1,%2)"_s.arg(c).arg(r)); }

QString hijunName(const Values& v, int c, int r)
{
    static const char* const what[] = {"標準地符号", "符号", "時点", "算定価格", "価格", "事情補正", "時点修正", "建付減価補正", "標準化補正", "地域格差"};
    return c >= 1 && c <= 10 ? cell(v, 2, r) + u"の"_s + QString::fromUtf8(what[c - 1]) : QString();
}

QString baishuName(const Values& v, int c, int r)
{
    if (r == 0) { // the total boxes
        static const char* const totals[] = {"買収地価格の合計", "試算価格の合計", "差額の合計"};
        return c >= 0 && c < 3 ? QString::fromUtf8(totals[c]) : QString();
    }
    // a row's value by its land and the header the screen shows over its column, without its unit
    static const QList<int> computed{6, 7, 8};
    return computed.contains(c) || c >= 11 ? cell(v, 3, r) + u"の"_s + cell(v, c, 0).section(u" ("_s, 0, 0) : QString();
}

// The difference screen: an entry to each block of six columns from column 7, its symbol in the
// block's second column of row 1 (in the area mode, where the entry is a standard land, "符号:7");
// its decided difference in the block's fifth column, by the row's condition and item (a
// condition's total row by its label); head row 3's total difference and trial
// price (fifth and fourth column) by the heading of their column and the row's number; row 2 of
// its second the area mode's price.
QString kakusaName(const Values& v, int c, int r)
{
    if (c == 6 && r == 2)
        return u"取引事例中庸値"_s;
    if (c < 7)
        return QString();
    const int base = 7 + (c - 7) / 6 * 6;
    QString entry = cell(v, base + 1, 1);
    for (int k = base; k < base + 6; ++k)
        if (cell(v, k, 1).startsWith(u"符号:"_s))
            entry = u"標準地"_s + cell(v, k, 1).mid(3);
    const QString item = cell(v, 6, r), condition = cell(v, 3, r);
    QString what;
    if (r == 3 && (c == base + 4 || c == base + 3))
        what = cell(v, c, 0) + u"（3行目）"_s;
    else if (c == base + 4)
        what = item.endsWith(u"合計"_s) ? item : condition + u"："_s + item;
    else if (c == base + 1 && r == 2)
        what = u"算定価格"_s;
    return what.isEmpty() ? QString() : entry + u"の"_s + what;
}

// The pages and screens that show figure columns. A factor row of the neighbourhood or of a similar
// region is entry 1 of its comparison, printed on no page. T_TAISHO's figures are kept for no
// surface (the pages compute them again); T_ZANCHI has no page or screen.
const Surface kSurfaces[] = {
    {"page3", nullptr, 3, {"T_JYOKYO", "T_RUIJI"}},
    {"page4", nullptr, 4, {"T_TAISHO_HYOJUN"}},
    {"page8", nullptr, 8, {"T_TAISHO_HYOJUN", "T_TORIJIREI_HYOJUN", "T_SHUEKI_HYOJUN", "T_KOUJI_HYOJUN", "T_KIJUN_HYOJUN"}},
    {"page10", nullptr, 10, {"T_RUIJI_CHIIKI"}},
    {"page12", nullptr, 12, {"T_SHUEKIKAN"}},
    {"page13", nullptr, 13, {"T_SEKISAN"}},
    {"page14", nullptr, 14, {"T_SHUEKICHOKU"}},
    {"hijun", "FrmHijunKakaku", 0, {"T_JYOKYO", "T_RUIJI"}, "LblHijunGap", hijunName},
    {"kakusa1", "FrmKakusa", 1, {"T_JYOKYO_HYOJUN", "T_TAISHO_HYOJUN"}, "LblHijunGap", kakusaName},
    {"kakusa2", "FrmKakusa", 2, {"T_RUIJI_HYOJUN", "T_TORIJIREI_HYOJUN", "T_SHUEKI_HYOJUN", "T_KOUJI_HYOJUN", "T_KIJUN_HYOJUN"}, "LblHijunGap", kakusaName},
    {"kakusa3", "FrmKakusa", 3, {"T_JYOKYO_CHIIKI", "T_RUIJI_CHIIKI", "T_JYOKYO"}, "LblHijunGap", kakusaName},
    {"baishu", "FrmBaishuKakaku", 0, {"T_TAISHO_HYOJUN"}, "LblBlank", baishuName},
    {"choku", "FrmShuekiChoku", 0, {"T_SHUEKICHOKU"}, "LblUncomputed"},
    {"kan", "FrmShuekiKan", 0, {"T_SHUEKIKAN"}, "LblUncomputed"},
    {"sekisan", "FrmSekisan", 0, {"T_SEKISAN"}, "LblUncomputed"},
};
void PrintTo(const Surface& s, std::ostream* os) { *os << s.name; }

const QStringList kShownNowhere{u"T_TAISHO"_s, u"T_ZANCHI"_s};

// Neighbourhood 1 (valuation 50000) with its transaction case T1 in slot 01, income case S1,
// published price P1 and base land B1 in theirs, the similar region R1 comparing the same cases,
// the subject land A, each with the stored factor row 街路条件：幅員
// (individual and area), every figure column of their tables holding the figure 3; and its
// income and cost sheets as computed. The report's templates are in the program folder.
struct NoFigure : CardFolder, ::testing::WithParamInterface<Surface> {
    TempDir program;

    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        stageTemplates(program.path());
        CaseDb::loadEras(dir.path());
        QFile::remove(dir.file(u"Mst.MDB"_s));
        MduMain::RegisterForm(u"ProbeSheetOpener"_s, [] { return new QWidget; });
        SheetForms::Register();
        card->execute(u"UPDATE T_TITLE SET F_JITEN_ERA = '令和', F_JITEN_YEAR = 5, F_JITEN_MONTH = 9, F_JITEN_DAY = 15"_s);

        const qint32 t1 = CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"T1"_s, 0, 1, {}, {{"F_JIREI_KAKAKU", 240}});
        const qint32 s1 = CaseDb::addCase(*hikaku, CaseDb::Shueki, u"S1"_s, 0, 1, {}, {{"F_JIREI_KAKAKU", 250}});
        const qint32 p1 = CaseDb::addCase(*hikaku, CaseDb::Kouji, u"P1"_s, 5, 1, u"20230101"_s, {{"F_KOUKI_KAKAKU", 260}});
        const qint32 b1 = CaseDb::addCase(*hikaku, CaseDb::Kijun, u"B1"_s, 5, 1, u"20230701"_s, {{"F_KOUKI_KAKAKU", 270}});
        const CaseDb::Values slot = CaseDb::firstSlots();
        const qint32 n1 = addNeighbourhood(1, 50000, slot);
        const qint32 r1 = CaseDb::addSimilar(*card, n1, u"R1"_s, 1, slot + CaseDb::Values{{"F_HYOJUN_FUGOU", u"B"_s}});
        const qint32 a = addLand(n1, u"A"_s, 1);
        addCell(addItem(kGairo, kFukuin), u"普通"_s, u"劣る"_s, -4.5);
        addItem(kGairo, kFukuin, 1, 2);
        for (const auto& [table, parent] : {std::pair{"T_JYOKYO_HYOJUN", n1}, {"T_TAISHO_HYOJUN", a}, {"T_RUIJI_HYOJUN", r1},
                                            {"T_JYOKYO_CHIIKI", n1}, {"T_RUIJI_CHIIKI", r1}})
            addFactor(*card, QLatin1String(table), parent, kGairo, kFukuin, u"6"_s, u"普通"_s);
        for (const auto& [table, parent] : {std::pair{"T_TORIJIREI_HYOJUN", t1}, {"T_SHUEKI_HYOJUN", s1}, {"T_KOUJI_HYOJUN", p1}, {"T_KIJUN_HYOJUN", b1}})
            addFactor(*hikaku, QLatin1String(table), parent, kGairo, kFukuin, u"6"_s, u"普通"_s);
        for (const QString& table : tables().mid(0, 12))
            setFigures(table, u"3"_s);
        storeSheet<CalcShuekiChoku>(n1);
        storeSheet<CalcShuekiKan>(n1);
        storeSheet<CalcSekisan>(n1);
    }
    // An income or cost sheet as its calculator computes it from every entered number set to one
    // of 2 to 8 in turn (a tenth of it where its figure takes no more, as c at most 1) and every case
    // row numbered, so that every block and row holds a figure other than 0 and prints.
    template <class Calc>
    void storeSheet(qint32 jyokyo)
    {
        Calc sheet;
        sheet.Clear();
        int n = 0;
        for (const ColInfo& column : ColumnTable::of(sheet.Record().TableName())->columns()) {
            if (column.text && column.fieldName.contains(u"JIREI"_s))
                sheet.COLDATA(column.fieldName, Variant(u"C-"_s + column.fieldName));
            else if (!column.text && !column.figure && column.type != dao::FieldType::Boolean && !column.fieldName.endsWith(u"CODE"_s)) {
                const double value = 2.0 + n++ % 7;
                sheet.COLDATA(column.fieldName, Variant(column.quantity && value > column.quantity->maximum ? value / 10 : value));
            }
        }
        ASSERT_TRUE(sheet.WriteNeighbourhood(*card, jyokyo));
    }
    void TearDown() override
    {
        for (QWidget* form : MduMain::LoadedForms())
            MduMain::UnloadFormInstance(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppPaths::setProgramFolder(QString());
    }

    // The tables with a figure column that the fixture fills: the regions' and factor rows' (their
    // figures 3), then the income and cost sheets'.
    static QStringList tables()
    {
        return {u"T_JYOKYO"_s,        u"T_RUIJI"_s,         u"T_TAISHO"_s,         u"T_JYOKYO_HYOJUN"_s, u"T_TAISHO_HYOJUN"_s,
                u"T_RUIJI_HYOJUN"_s,  u"T_JYOKYO_CHIIKI"_s, u"T_RUIJI_CHIIKI"_s,   u"T_TORIJIREI_HYOJUN"_s, u"T_SHUEKI_HYOJUN"_s,
                u"T_KOUJI_HYOJUN"_s,  u"T_KIJUN_HYOJUN"_s,  u"T_SHUEKICHOKU"_s,   u"T_SHUEKIKAN"_s,      u"T_SEKISAN"_s};
    }
    dao::DatabasePtr dbOf(const QString& table) const
    {
        static const QStringList cases{u"T_TORIJIREI_HYOJUN"_s, u"T_SHUEKI_HYOJUN"_s, u"T_KOUJI_HYOJUN"_s, u"T_KIJUN_HYOJUN"_s};
        return dao::Database::open(dir.file(cases.contains(table) ? u"Hikaku.MDB"_s : u"Terrion.MDB"_s));
    }
    // Every figure column of the table set to the SQL value.
    void setFigures(const QString& table, const QString& value, const QString& only = {}) const
    {
        QStringList set;
        for (const ColInfo& column : ColumnTable::of(table)->columns())
            if (column.figure && (only.isEmpty() || column.fieldName == only))
                set << dao::quoteIdent(column.fieldName) + u" = "_s + value;
        dbOf(table)->execute(u"UPDATE %1 SET %2"_s.arg(table, set.join(u", "_s)));
    }

    // Each table's rows as the fixture leaves them, put back after each screen: a screen may save
    // what it shows when it closes.
    void keep() const
    {
        for (const QString& table : tables())
            dbOf(table)->execute(u"CREATE TABLE %1 AS SELECT * FROM %2"_s.arg(dao::quoteIdent(u"KEPT_"_s + table), table));
    }
    void restore() const
    {
        for (const QString& table : tables()) {
            auto db = dbOf(table);
            db->execute(u"DELETE FROM %1"_s.arg(table));
            db->execute(u"INSERT INTO %1 SELECT * FROM %2"_s.arg(table, dao::quoteIdent(u"KEPT_"_s + table)));
        }
    }

    // What the surface shows for the card's first item, and for each place where that place would
    // be named: a page's foot, or the note under a screen's grid.
    struct Shown {
        Values values;
        QMap<QString, QString> notes;
        QMap<QString, QString> labels; // a printed field's label
        QString told;                  // the print run's end box
        QMap<QString, QString> captions; // an income or cost screen's name of a column
    };
    Shown shown(const Surface& s)
    {
        return s.form ? shownOnScreen(s) : printed(s.mode);
    }
    Shown printed(qint32 page) { return printed({page}); }
    // The pages printed in one run.
    Shown printed(std::initializer_list<qint32> numbers)
    {
        EveryBoxAnswered boxes;
        PreviewRecorder preview; // the test takes the preview: never a window another test registered
        PageRecorder recorder;
        std::array<bool, 14> pages{};
        for (const qint32 page : numbers)
            pages[size_t(page - 1)] = true;
        EXPECT_EQ(PrintWholeReport(MduPrint::ePreview, dir.path(), pages, false), WholeReportResult::Printed);
        Shown s;
        for (const MessageRequest& box : boxes.shown)
            s.told += box.text;
        for (qsizetype p = 0; p < recorder.pages.size(); ++p) {
            const ReportPage& sheet = recorder.pages[p];
            // a column is named by the heading the page prints over it: page 8's compared columns,
            // page 10's similar regions by their symbols, page 3's columns by their cases as well,
            // page 4's condition columns by their conditions
            // ({w}: the column's number in full width, {n}: in digits, {f}: the sheet's field's number, {t}: its text)
            QList<std::pair<QString, QString>> headings; // "（slot）" by "（heading）"
            const struct {
                const char16_t *slot, *field, *heading;
                int first; // the sheet's column of the first
            } columns[] = {{u"比較地{w}", u"F_FUGOU_{f}", u"{t}", 2},
                           {u"類似地域{w}", u"F_DATA0_1_{f}", u"類似地域－{t}", 1},
                           {u"{n}列目", u"F_NUMBER_{f}", u"{n}列目・{t}", 1},
                           {u"{n}列目", u"F_JYOKEN_{f}", u"{t}", 1}};
            for (const auto& c : columns) {
                for (int n = 1; n <= 9; ++n) {
                    const auto fill = [&](const char16_t* form, const QString& text) {
                        return QString::fromUtf16(form)
                            .replace(u"{w}"_s, QChar(char16_t(u'０' + n)))
                            .replace(u"{n}"_s, QString::number(n))
                            .replace(u"{f}"_s, QString::number(n + c.first - 1))
                            .replace(u"{t}"_s, text);
                    };
                    const QString field = fill(c.field, QString());
                    const QString text = sheet.hasField(field) ? QString(sheet.text(field)).remove(u' ') : QString();
                    if (text.isEmpty())
                        continue;
                    headings.append({u"（"_s + fill(c.slot, QString()) + u"）"_s, u"（"_s + fill(c.heading, text) + u"）"_s});
                }
            }
            const QString foot = sheet.text(kPageNotesField);
            for (const ReportFieldDef& field : sheet.form().fields()) {
                if (!field.isText || field.name == kPageNotesField)
                    continue;
                const QString key = u"%1 %2 %3"_s.arg(p).arg(sheet.form().name(), field.name);
                s.values[key] = sheet.text(field.name);
                s.notes[key] = foot;
                QString label = FieldLabels::Of(sheet.form(), field.name);
                for (const auto& [slot, heading] : headings)
                    label.replace(slot, heading);
                s.labels[key] = label;
            }
        }
        return s;
    }
    Shown shownOnScreen(const Surface& s)
    {
        QWidget* opener = MduMain::CreateFormByName(u"ProbeSheetOpener"_s);
        opener->show();
        auto* screen = qobject_cast<SheetScreen*>(ScreenForm::Open(opener, QLatin1String(s.form), dir.path(), s.mode));
        Shown shown;
        if (!screen) {
            ADD_FAILURE() << s.form;
            return shown;
        }
        auto* list = screen->findChild<QTreeWidget*>(u"Lvw"_s);
        list->topLevelItem(0)->setSelected(true);
        screen->Lvw_ItemClick();
        screen->CsCmdOpen_Click();
        for (const SpreadGrid* grid : screen->findChildren<SpreadGrid*>())
            for (int r = 0; r <= grid->maxRows(); ++r)
                for (int c = 0; c <= grid->maxCols(); ++c)
                    shown.values[u"%1(%2,%3)"_s.arg(grid->objectName()).arg(c).arg(r)] = grid->text(c, r);
        for (const NumberInput* box : screen->findChildren<NumberInput*>())
            shown.values[box->objectName()] = box->text();
        const QString note = screen->findChild<QLabel*>(QLatin1String(s.note))->text();
        for (const QString& key : shown.values.keys())
            shown.notes[key] = note;
        if (const auto* sheet = qobject_cast<const IncomeSheet*>(screen)) {
            for (const char* t : s.tables)
                for (const ColInfo& column : ColumnTable::of(QLatin1String(t))->columns())
                    shown.captions[column.fieldName] = sheet->Caption(column.fieldName);
        }
        MduMain::UnloadFormInstance(screen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shown;
    }
};

// The names after the line's opening in the note, the line found by it.
QStringList namedIn(const QString& note, const QString& opening)
{
    const QString line = note.split(u'\n').filter(opening).value(0);
    return line.startsWith(opening) ? line.mid(opening.size()).split(u"、"_s) : QStringList();
}

// A place's column and row: "Spd(4,2)" → (4, 2); a number box "ImNum(1)" → (1, 0).
std::pair<int, int> placeOf(const QString& key)
{
    static const QRegularExpression place(u"\\((\\d+)(?:,(\\d+))?\\)$"_s);
    const QRegularExpressionMatch m = place.match(key);
    return {m.captured(1).toInt(), m.captured(2).toInt()};
}

// Each figure column of each table the surface shows figures from, by the column lists, stored as
// NULL and as a text no conversion takes, against the fixture's figures: every value the page or
// screen then shows otherwise is blank, and it names what it left blank where it shows it: a page
// at its own foot by the field's label and why (and the run's end box too); a price screen in the note under its grid by each
// blank value's own name, and nothing else; an income or cost screen by the column's caption. Some
// column of each table listed blanks something there.
TEST_P(NoFigure, AColumnWithoutAFigureIsBlankAndNamedWhereItIsShown)
{
    const Surface& s = GetParam();
    keep();
    // Of the regions' numbered case slots (01 to 05) the first stands for all.
    const QRegularExpression later(u"(0[2-9]|[1-9][0-9])(_|$)"_s);
    const QString priceLine = u"計算できないため空欄の値があります："_s;
    const Shown figures = shown(s);
    restore();
    for (const char* t : s.tables) {
        const QString table = QLatin1String(t);
        int blanks = 0;
        for (const ColInfo& column : ColumnTable::of(table)->columns()) {
            if (!column.figure || column.fieldName.contains(later))
                continue;
            for (const QString& value : {u"NULL"_s, u"'abc'"_s}) {
                SCOPED_TRACE((table + u"."_s + column.fieldName + u" = "_s + value).toStdString());
                setFigures(table, value, column.fieldName);
                const Shown none = shown(s);
                restore();
                ASSERT_EQ(none.values.keys(), figures.values.keys());
                QStringList blanked, names;
                for (auto it = none.values.begin(); it != none.values.end(); ++it) {
                    const QString was = figures.values.value(it.key());
                    if (it.value() == was)
                        continue;
                    blanked << it.key();
                    // a mark of a gap may stay beside the blank
                    EXPECT_EQ(QString(it.value()).remove(u'＊').trimmed(), QString()) << it.key().toStdString() << " was " << was.toStdString();
                    if (!s.form) {
                        const QString name = u"空欄："_s + none.labels.value(it.key()) + u"（"_s;
                        EXPECT_TRUE(none.notes.value(it.key()).contains(name)) << it.key().toStdString() << " " << name.toStdString()
                                                                               << "\n" << none.notes.value(it.key()).toStdString();
                        EXPECT_TRUE(none.told.contains(u"："_s + none.labels.value(it.key()) + u"（"_s)) << name.toStdString() << "\n"
                                                                                                     << none.told.toStdString();
                    } else if (s.cellName) {
                        const auto [c, r] = placeOf(it.key());
                        names << s.cellName(figures.values, c, r);
                    }
                }
                if (blanked.isEmpty())
                    continue;
                ++blanks;
                if (s.form && s.cellName) {
                    names.removeDuplicates();
                    QStringList said = namedIn(none.notes.first(), priceLine);
                    names.sort();
                    said.sort();
                    EXPECT_EQ(said, names) << blanked.join(u" "_s).toStdString() << "\n" << none.notes.first().toStdString();
                } else if (s.form) {
                    // by the caption the screen shows it under, on the line of its reason
                    const QString caption = none.captions.value(column.fieldName);
                    static const QRegularExpression reasonLine(u"^[^：]*計算できない値があります：.*$"_s, QRegularExpression::MultilineOption);
                    QStringList said;
                    for (auto m = reasonLine.globalMatch(none.notes.first()); m.hasNext();)
                        said << m.next().captured().section(u"："_s, 1).split(u"、"_s);
                    EXPECT_TRUE(said.contains(caption)) << caption.toStdString() << "\n" << none.notes.first().toStdString();
                }
            }
        }
        EXPECT_GT(blanks, 0) << s.name << " " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(EverySurface, NoFigure, ::testing::ValuesIn(kSurfaces),
                         [](const ::testing::TestParamInfo<Surface>& info) { return std::string(info.param.name); });

// Every table with a column marked "no figure" is shown by a surface of the table above or said to
// be shown by none.
TEST(NoFigureSurfaces, EveryTableWithAMarkedColumnIsReached)
{
    QSet<QString> reached(kShownNowhere.cbegin(), kShownNowhere.cend());
    for (const Surface& s : kSurfaces)
        for (const char* table : s.tables)
            reached << QLatin1String(table);
    for (const QString& file : QDir(u":/columns"_s).entryList({u"*.tsv"_s})) {
        const QString table = QFileInfo(file).completeBaseName();
        const auto columns = ColumnTable::of(table)->columns();
        if (std::any_of(columns.cbegin(), columns.cend(), [](const ColInfo& c) { return c.figure; })) {
            EXPECT_TRUE(reached.contains(table)) << table.toStdString();
        }
    }
}

// Each cause of a blank, a row left out or a negative figure that a page can print, made by one
// change of the card: the page's foot says it in the user's words, and every other field that
// prints otherwise than on the card as it was is blank and named there too, or carries a mark its
// foot explains. A cause a page cannot show is no row of it: only pages 3 and 8 print a case's
// date; the card's gap (R1 has no adopted table for its individual factors) reaches pages 3 and 8;
// rows are left out where a slot names a case not found (pages 3 and 8) or a case row of the
// income and cost sheets has no number (12 to 14); only the income and cost pages print a price
// that may be below 0 (page 4's 差額 is a difference, below 0 as often as not); a sheet left out
// whole (page 10's region of a kind no sheet knows) has no foot and is named in the run's box.
TEST_F(NoFigure, EachPageNamesAtItsFootEveryBlankLeftOutRowAndNegativeFigure)
{
    enum Db { Card, Cases };
    const struct {
        qint32 page;
        const char* cause;
        Db db;
        const char* sql;                 // none: the card as the fixture leaves it
        std::initializer_list<const char*> lines; // at the page's foot
    } rows[] = {
        {3, "gap", Card, "", {"＊：採用した比準表に項目がなく格差を計算していない要因があります（その格差を含む数値にも付します）。"}},
        {3, "no figure", Card, "UPDATE T_JYOKYO SET F_TJ01_SHUSEI_KAKUSA = NULL",
         {"空欄：算定価格（2列目・取-1）（計算できません）", "空欄：(e) 標準化補正・下段（2列目・取-1）（計算できません）"}},
        {3, "unreadable", Card, "UPDATE T_JYOKYO SET F_TJ01_SHUSEI_KAKUSA = 'abc'", {"空欄：(e) 標準化補正・下段（2列目・取-1）（数値ではありません）"}},
        {3, "out of range", Card, "UPDATE T_JYOKYO SET F_TJ01_SHUSEI_KAKUSA = 1e300", {"空欄：(e) 標準化補正・下段（2列目・取-1）（範囲外の数値です）"}},
        {3, "past the double range", Card, "UPDATE T_JYOKYO SET F_TJ01_SHUSEI_KAKUSA = '1e999'",
         {"空欄：(e) 標準化補正・下段（2列目・取-1）（範囲外の数値です）"}},
        {3, "undated", Cases, "UPDATE T_TORIJIREI SET F_JIREI_JITEN_ERA = '令和', F_JIREI_JITEN_YY = 4, F_JIREI_JITEN_MM = 13",
         {"空欄：取引時点・価格時点（1列目・取-1）（日付になりません）", "空欄：取引時点・価格時点（2列目・取-1）（日付になりません）",
          "※：取引時点が不完全なため、時点修正は0か月として計算しています（その時点修正率を含む数値にも付します）。"}},
        {3, "left out", Card, "UPDATE T_JYOKYO SET F_TJIREI_01_NO2 = 7", {"取引事例－１ 事例（T1－7）が見つからないため印刷していません。"}},
        {3, "29 February of a common year", Cases,
         "UPDATE T_TORIJIREI SET F_JIREI_JITEN_ERA = '令和', F_JIREI_JITEN_YY = 7, F_JIREI_JITEN_MM = 2, F_JIREI_JITEN_DD = 29",
         {"空欄：取引時点・価格時点（1列目・取-1）（日付になりません）", "空欄：取引時点・価格時点（2列目・取-1）（日付になりません）",
          "※：取引時点が不完全なため、時点修正は0か月として計算しています（その時点修正率を含む数値にも付します）。"}},
        {3, "left out", Card, "UPDATE T_JYOKYO SET F_TJIREI_01_NO2 = 'abc'", {"取引事例－１ 事例（T1－？）の番号3（abc：数値ではありません）が読めないため印刷していません。"}},
        {4, "no figure", Card, "UPDATE T_TAISHO_HYOJUN SET F_SHUSEI_KAKUSA = NULL",
         {"空欄：試算価格（1行目）（計算できません）", "空欄：格差率・上段（1行目）（計算できません）",
          "空欄：個別的要因の格差率・上段（街路条件）（1行目）（計算できません）"}},
        {4, "unreadable", Card, "UPDATE T_TAISHO_HYOJUN SET F_SHUSEI_KAKUSA = 'abc'", {"空欄：試算価格（1行目）（数値ではありません）"}},
        {4, "out of range", Card, "UPDATE T_TAISHO_HYOJUN SET F_SHUSEI_KAKUSA = 1e300", {"空欄：試算価格（1行目）（範囲外の数値です）"}},
        {8, "no date", Cases, "", {"※：取引時点がないため、時点修正は0か月として計算しています。"}},
        {8, "gap", Card, "", {"空欄：格差を計算していません（類似地域R1に採用された比準表がありません：個別的要因 総合格差率）"}},
        {8, "no figure", Cases, "UPDATE T_TORIJIREI_HYOJUN SET F_SHUSEI_KAKUSA = NULL",
         {"空欄：幅員・格差（取引事例地－1）（格差に数値がありません）", "空欄：総合格差率（取引事例地－1）（数値のない格差に基づくため計算できません）"}},
        {8, "unreadable", Cases, "UPDATE T_TORIJIREI_HYOJUN SET F_SHUSEI_KAKUSA = 'abc'", {"空欄：幅員・格差（取引事例地－1）（格差に数値がありません）"}},
        {8, "out of range", Cases, "UPDATE T_TORIJIREI_HYOJUN SET F_SHUSEI_KAKUSA = '1e999'", {"空欄：幅員・格差（取引事例地－1）（格差に数値がありません）"}},
        {8, "undated", Cases, "UPDATE T_TORIJIREI SET F_JIREI_JITEN_ERA = '令和', F_JIREI_JITEN_YY = 4, F_JIREI_JITEN_MM = 13",
         {"空欄：取引（価格）時点（取引事例地－1）（日付になりません）"}},
        {8, "left out", Card, "UPDATE T_JYOKYO SET F_TJIREI_01_NO2 = 7", {"取引事例－１ 事例（T1－7）が見つからないため印刷していません。"}},
        {8, "29 February of a common year", Cases,
         "UPDATE T_TORIJIREI SET F_JIREI_JITEN_ERA = '令和', F_JIREI_JITEN_YY = 7, F_JIREI_JITEN_MM = 2, F_JIREI_JITEN_DD = 29",
         {"空欄：取引（価格）時点（取引事例地－1）（日付になりません）"}},
        {8, "left out", Card, "UPDATE T_JYOKYO SET F_TJIREI_01_NO2 = 'abc'", {"取引事例－１ 事例（T1－？）の番号3（abc：数値ではありません）が読めないため印刷していません。"}},
        {10, "no figure", Card, "UPDATE T_RUIJI_CHIIKI SET F_SHUSEI_KAKUSA = NULL",
         {"空欄：幅員・格差（類似地域－B）（格差に数値がありません）", "空欄：総合格差率（類似地域－B）（数値のない格差に基づくため計算できません）"}},
        {10, "unreadable", Card, "UPDATE T_RUIJI_CHIIKI SET F_SHUSEI_KAKUSA = 'abc'", {"空欄：幅員・格差（類似地域－B）（格差に数値がありません）"}},
        {10, "out of range", Card, "UPDATE T_RUIJI_CHIIKI SET F_SHUSEI_KAKUSA = 1e300", {"空欄：幅員・格差（類似地域－B）（格差に数値がありません）"}},
        {12, "no figure", Card, "UPDATE T_SHUEKIKAN SET F_SHUEKI = NULL", {"空欄：収益価格（計算できません）"}},
        {12, "unreadable", Card, "UPDATE T_SHUEKIKAN SET F_SHUEKI = 'abc'", {"空欄：収益価格（数値ではありません）"}},
        {12, "out of range", Card, "UPDATE T_SHUEKIKAN SET F_SHUEKI = '1e999'", {"空欄：収益価格（範囲外の数値です）"}},
        {12, "left out", Card, "UPDATE T_SHUEKIKAN SET F_TAKU1_JIREI_NO = ''", {"事例1行目は事例番号がないため印刷していません。"}},
        {12, "negative", Card, "UPDATE T_SHUEKIKAN SET F_SHUEKI = -482", {"収益価格 -482 は負の値です。"}},
        {13, "no figure", Card, "UPDATE T_SEKISAN SET F_SEKISAN = NULL", {"空欄：積算価格（計算できません）"}},
        {13, "unreadable", Card, "UPDATE T_SEKISAN SET F_SEKISAN = 'abc'", {"空欄：積算価格（数値ではありません）"}},
        {13, "out of range", Card, "UPDATE T_SEKISAN SET F_SEKISAN = 1e300", {"空欄：積算価格（範囲外の数値です）"}},
        {13, "unreadable entry", Card, "UPDATE T_SEKISAN SET F_TAKU1_KAKAKU = '12abc'", {"空欄：事例価格(事例１)（数値ではありません）"}},
        {13, "unreadable symbol", Card, "UPDATE T_JYOKYO SET F_HYOJUN_FUGOU = 'abc'", {"空欄：積算価格算出表・右上（数値ではありません）"}},
        {13, "left out", Card, "UPDATE T_SEKISAN SET F_TAKU1_JIREI_NO = ''", {"事例1行目は事例地番号がないため印刷していません。"}},
        {13, "negative", Card, "UPDATE T_SEKISAN SET F_SEKISAN = -1", {"積算価格 -1 は負の値です。"}},
        {14, "no figure", Card, "UPDATE T_SHUEKICHOKU SET F_TOCHI_SHUEKI = NULL", {"空欄：土地の収益価格（計算できません）"}},
        {14, "unreadable", Card, "UPDATE T_SHUEKICHOKU SET F_TOCHI_SHUEKI = 'abc'", {"空欄：土地の収益価格（数値ではありません）"}},
        {14, "out of range", Card, "UPDATE T_SHUEKICHOKU SET F_TOCHI_SHUEKI = 1e300", {"空欄：土地の収益価格（範囲外の数値です）"}},
        {14, "left out", Card, "UPDATE T_SHUEKICHOKU SET F_JIREI1_NO1 = ''", {"賃貸事例1行目は事例番号がないため印刷していません。"}},
        {14, "negative", Card, "UPDATE T_SHUEKICHOKU SET F_TOCHI_SHUEKI = -20102000", {"土地の収益価格 -20,102,000 は負の値です。"}},
    };
    keep();
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.page) + " " + row.cause);
        const QString sql = QString::fromUtf8(row.sql);
        const Shown clean = printed(row.page);
        dao::DatabasePtr db = row.db == Cases ? hikaku : card;
        if (!sql.isEmpty())
            db->execute(u"CREATE TABLE SAVED AS SELECT * FROM %1"_s.arg(sql.section(u' ', 1, 1)));
        if (!sql.isEmpty())
            db->execute(sql);
        const Shown changed = sql.isEmpty() ? clean : printed(row.page);
        QSet<QString> feet;
        for (const QString& foot : changed.notes)
            for (const QString& line : foot.split(u'\n'))
                feet << line;
        for (const char* line : row.lines)
            EXPECT_TRUE(feet.contains(QString::fromUtf8(line))) << line << "\n" << QStringList(feet.values()).join(u"\n"_s).toStdString();
        // A row left out moves what follows it; a negative figure prints as computed.
        const QString cause = QString::fromUtf8(row.cause);
        for (auto it = changed.values.begin(); cause != u"left out"_s && cause != u"negative"_s && it != changed.values.end(); ++it) {
            if (it.value() == clean.values.value(it.key()))
                continue;
            // a figure marked as resting on a gap or an incomplete date, the mark said at the foot
            bool marked = false;
            for (const QChar mark : {u'＊', u'※'})
                if (it.value().contains(mark)) {
                    marked = true;
                    EXPECT_TRUE(changed.notes.value(it.key()).contains(QString(mark) + u"："_s)) << it.key().toStdString();
                }
            if (marked)
                continue;
            EXPECT_EQ(it.value().trimmed(), QString()) << it.key().toStdString() << " was " << clean.values.value(it.key()).toStdString();
            // a case date's parts are named once, as the date
            static const QRegularExpression datePart(u"^(取引（価格）時点)・[^（]+"_s);
            const QString label = QString(changed.labels.value(it.key())).replace(datePart, u"\\1"_s);
            EXPECT_TRUE(changed.notes.value(it.key()).contains(u"空欄："_s + label + u"（"_s)) << it.key().toStdString();
        }
        if (!sql.isEmpty()) {
            const QString table = sql.section(u' ', 1, 1);
            db->execute(u"DELETE FROM %1"_s.arg(table));
            db->execute(u"INSERT INTO %1 SELECT * FROM SAVED"_s.arg(table));
            db->execute(u"DROP TABLE SAVED"_s);
        }
    }
}

// The last slot holds the first slot's cases too, so that its numbers print.
#define LAST_SLOT(table)                                                                                       \
    "UPDATE " table " SET F_TJIREI_05_NO1 = 'T1', F_TJIREI_05_NO2 = 1, F_TJIREI_05_FUGOU = '5', "               \
    "F_SJIREI_05_NO1 = 'S1', F_SJIREI_05_NO2 = 1, F_SJIREI_05_FUGOU = '6'"

// The pages that print a table's dates, date parts, codes and case numbers (the price date of the
// title on every page that prints it; the comparison-table settings on page 4; the region's slots
// and time-correction settings; the cases; the time-correction rows). The survey date of page 8,
// kept where this card has none, has its own table of cases.
enum class KindDb { Card, Cases, Hijun };
const struct {
    const char* table;
    KindDb db;
    std::initializer_list<qint32> pages;
    const char* shown = ""; // SQL run first on the table ("; " between statements), so that the pages show its codes
} kKindPages[] = {
    {"T_TITLE", KindDb::Card, {1, 2, 3, 4, 5, 7}},
    // the settings of table 表A's individual factors (its digits, and of 街路条件 the rest), none their default
    {"T_HIJUNSETTEI", KindDb::Hijun, {4},
     "INSERT INTO T_HIJUNSETTEI (F_CODE, F_KBN, F_CHIIKI_KBN, F_YOUTO_NAME, F_JYOKEN_NAME, F_KETA, F_WASEKI_KBN, F_HASU, "
     "F_CALC_KIJUN) VALUES (1, 1, 1, '標準住宅地域', '', 3, 2, 2, 1), (2, 1, 1, '標準住宅地域', '街路条件', 3, 2, 2, 1)"},
    // the appraiser's rates adopted and printed: the periods' settings show
    {"T_JYOKYO", KindDb::Card, {3, 7, 8},
     "UPDATE T_JYOKYO SET F_SAIYO = 3, F_JITENSHUSEI_PRINT07 = 1; " LAST_SLOT("T_JYOKYO")},
    {"T_RUIJI", KindDb::Card, {3, 8}, LAST_SLOT("T_RUIJI")},
    {"T_TORIJIREI", KindDb::Cases, {3, 8}}, {"T_SHUEKI", KindDb::Cases, {3, 8}}, {"T_KOUJI", KindDb::Cases, {3, 8}},
    {"T_KIJUN", KindDb::Cases, {3, 8}},
    {"T_JITENSHUSEICALC", KindDb::Card, {3, 7}},
};
#undef LAST_SLOT

// A stored value of a column of some kind, as the SQL that sets it from what the column list says
// of the column; `none`: no value of the kind (not a date that is one, nor a date left unset).
struct KindValue {
    QString what;
    std::function<QString(const ColInfo&)> sql;
    bool none = true;
};

// The stored values of one kind a page must survive. Date parts are set together: era, year,
// month and day by the column's last part.
QList<KindValue> hostileValuesOf(ColumnKind kind)
{
    using Of = std::function<QString(const ColInfo&)>;
    const auto same = [](const char* sql) { return Of([sql](const ColInfo&) { return QString::fromLatin1(sql); }); };
    // a date part by its role: the era, or the number the part holds
    const auto parts = [](const char* era, const char* year, const char* month, const char* day) {
        return Of([=](const ColInfo& c) {
            static const QRegularExpression role(u"_(ERA|YY|YEAR|MM|MONTH|DD|DAY)$"_s);
            const QString r = role.match(c.fieldName).captured(1);
            return QString::fromUtf8(r == u"ERA"_s ? era : r.startsWith(u'Y') ? year : r.startsWith(u'M') ? month : day);
        });
    };
    switch (kind) {
    case ColumnKind::Date:
        return {{u"NULL"_s, same("NULL"), false},    {u"abc"_s, same("'abc'")},         {u"1e999"_s, same("'1e999'")},
                {u"day 0"_s, same("'20230900'")},    {u"month 13"_s, same("'20231301'")}, {u"2/29"_s, same("'20230229'")},
                {u"future"_s, same("'20991231'"), false}, {u"undated"_s, same("''"), false}};
    case ColumnKind::DateParts:
        // parts left Null are parts left empty: no date
        return {{u"NULL"_s, parts("NULL", "NULL", "NULL", "NULL"), false},  {u"abc"_s, parts("'令和'", "'abc'", "'abc'", "'abc'")},
                {u"1e999"_s, parts("'令和'", "'1e999'", "9", "1")}, {u"day 0"_s, parts("'令和'", "5", "9", "0")},
                {u"month 13"_s, parts("'令和'", "5", "13", "1")},    {u"2/29"_s, parts("'令和'", "7", "2", "29")},
                {u"future"_s, parts("'令和'", "81", "1", "1"), false}, {u"undated"_s, parts("''", "0", "0", "0"), false}};
    case ColumnKind::Code:
        return {{u"NULL"_s, same("NULL")}, {u"abc"_s, same("'abc'")}, {u"1e999"_s, same("'1e999'")},
                {u"out of set"_s, Of([](const ColInfo& c) { return QString::number(qint64(c.codeHigh) + 7); })}};
    case ColumnKind::CaseNumber:
        return {{u"NULL"_s, same("NULL")}, {u"abc"_s, same("'abc'")}, {u"1e999"_s, same("'1e999'")}, {u"a fraction"_s, same("1.5")}};
    default:
        return {};
    }
}

// Every column of each kind but figure, key and text (by the column lists: a column given a kind is
// covered), set to each stored value of its kind a page must survive, on every page that prints
// its table: the page prints, and prints no such value as it is stored; for a value that is none,
// what it prints otherwise than before is blank, its default or a mark, and its foot says so in its
// own words (a case left out moves the columns after it: the foot names it). Every numbered slot's
// columns are set, the first and last holding cases.
TEST_F(NoFigure, EachStoredValueOfAKindThatIsNonePrintsBlankOrItsDefaultAndIsNamed)
{
    static const QRegularExpression raw(u"\\b(inf|nan|abc|1e999)\\b|13月|(?<![0-9])0日"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression named(u"^空欄：|が読めません|印刷していません|^※：|^＊："_s);
    int runs = 0;
    for (const auto& [t, kindDb, pages, shownToo] : kKindPages) {
        const QString table = QLatin1String(t);
        dao::DatabasePtr db = kindDb == KindDb::Cases ? hikaku : kindDb == KindDb::Hijun ? hijun : card;
        if (*shownToo) {
            db->execute(u"CREATE TABLE SHOWN AS SELECT * FROM %1"_s.arg(table));
            for (const QString& sql : QString::fromUtf8(shownToo).split(u"; "_s))
                db->execute(sql);
        }
        const Shown clean = printed(pages);
        QSet<QString> forms;
        for (const QString& key : clean.values.keys())
            forms << key.section(u' ', 1, 1);
        EXPECT_GE(forms.size(), qsizetype(pages.size())) << t << ": a page that prints nothing";
        QMap<ColumnKind, QStringList> byKind;
        for (const ColInfo& column : ColumnTable::of(table)->columns())
            if (column.kind != ColumnKind::Figure && column.kind != ColumnKind::Text
                && column.kind != ColumnKind::Key)
                byKind[column.kind] << column.fieldName;
        for (auto k = byKind.cbegin(); k != byKind.cend(); ++k) {
            const auto setTo = [&](const std::function<QString(const ColInfo&)>& sql) {
                QStringList set;
                for (const QString& field : k.value())
                    set << dao::quoteIdent(field) + u" = "_s + sql(ColumnTable::of(table)->columns()[ColumnTable::of(table)->indexOf(field) - 1]);
                return set;
            };
            // a code outside its set prints as its default does
            std::optional<Shown> defaults;
            if (k.key() == ColumnKind::Code) {
                db->execute(u"CREATE TABLE SAVED AS SELECT * FROM %1"_s.arg(table));
                db->execute(u"UPDATE %1 SET %2"_s.arg(table, setTo([](const ColInfo& c) { return QString::number(c.codeDefault); }).join(u", "_s)));
                defaults = printed(pages);
                db->execute(u"DELETE FROM %1"_s.arg(table));
                db->execute(u"INSERT INTO %1 SELECT * FROM SAVED"_s.arg(table));
                db->execute(u"DROP TABLE SAVED"_s);
            }
            for (const KindValue& v : hostileValuesOf(k.key())) {
                const QStringList set = setTo(v.sql);
                SCOPED_TRACE((table + u" "_s + set.join(u", "_s) + u" ("_s + v.what + u")"_s).toStdString());
                db->execute(u"CREATE TABLE SAVED AS SELECT * FROM %1"_s.arg(table));
                db->execute(u"UPDATE %1 SET %2"_s.arg(table, set.join(u", "_s)));
                const Shown changed = printed(pages);
                ++runs;
                if (defaults) {
                    EXPECT_EQ(changed.values, defaults->values);
                }
                const bool leftOut = changed.told.contains(u"印刷していません"_s)
                                     || std::any_of(changed.notes.cbegin(), changed.notes.cend(),
                                                    [](const QString& foot) { return foot.contains(u"印刷していません"_s); });
                for (auto it = changed.values.cbegin(); it != changed.values.cend(); ++it) {
                    EXPECT_FALSE(it.value().contains(raw)) << it.key().toStdString() << " " << it.value().toStdString();
                    if (!v.none || leftOut || it.value() == clean.values.value(it.key()))
                        continue;
                    const QStringList said = changed.notes.value(it.key()).split(u'\n').filter(named);
                    EXPECT_FALSE(said.isEmpty()) << it.key().toStdString() << " " << clean.values.value(it.key()).toStdString()
                                                 << " → " << it.value().toStdString() << "\n"
                                                 << changed.notes.value(it.key()).toStdString();
                }
                db->execute(u"DELETE FROM %1"_s.arg(table));
                db->execute(u"INSERT INTO %1 SELECT * FROM SAVED"_s.arg(table));
                db->execute(u"DROP TABLE SAVED"_s);
            }
        }
        if (*shownToo) {
            db->execute(u"DELETE FROM %1"_s.arg(table));
            db->execute(u"INSERT INTO %1 SELECT * FROM SHOWN"_s.arg(table));
            db->execute(u"DROP TABLE SHOWN"_s);
        }
    }
    EXPECT_GT(runs, 80);
}

} // namespace
