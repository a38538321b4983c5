// Every computed column (marked "no figure" in its column list) stored as NULL or as a text no
// conversion takes, on each screen that shows it: what it shows from that column, and what rests
// on it, is blank, and the screen names it.
#include "../youin/YouinFixture.h"
#include "income_cost/CalcSekisan.h"
#include "income_cost/CalcShuekiChoku.h"
#include "income_cost/CalcShuekiKan.h"
#include "platform/AppPaths.h"
#include "records/ColumnTable.h"
#include "screens/MduMainForms.h"
#include "screens/ScreenForm.h"
#include "sheets/frame/SheetForms.h"
#include "sheets/frame/SheetScreen.h"
#include "TempDir.h"
#include "widgets/NumberInput.h"
#include "widgets/grid/SpreadGrid.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QTreeWidget>

using namespace youin;

namespace {

// Neighbourhood 1 (valuation 50000) with its transaction case T1 in slot 01, the similar region
// R1 comparing the same case, the subject land A, each with the stored factor row 街路条件：幅員
// (individual and area), every figure column of their tables holding the figure 3; and its
// income and cost sheets as computed.
struct NoFigureScreens : CardFolder {
    TempDir program;

    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        CaseDb::loadEras(dir.path());
        QFile::remove(dir.file(u"Mst.MDB"_s));
        MduMain::RegisterForm(u"ProbeSheetOpener"_s, [] { return new QWidget; });
        SheetForms::Register();

        const qint32 t1 = CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"T1"_s, 0, 1, {}, {{"F_JIREI_KAKAKU", 240}});
        const CaseDb::Values slot{{"F_TJIREI_01_NO1", u"T1"_s}, {"F_TJIREI_01_NO2", 1}, {"F_TJIREI_01_FUGOU", u"1"_s}};
        const qint32 n1 = addNeighbourhood(1, 50000, slot);
        const qint32 r1 = CaseDb::addSimilar(*card, n1, u"R1"_s, 1, slot);
        const qint32 a = addLand(n1, u"A"_s, 1);
        addCell(addItem(kGairo, kFukuin), u"普通"_s, u"劣る"_s, -4.5);
        addItem(kGairo, kFukuin, 1, 2);
        for (const auto& [table, parent] : {std::pair{"T_JYOKYO_HYOJUN", n1}, {"T_TAISHO_HYOJUN", a}, {"T_RUIJI_HYOJUN", r1},
                                            {"T_JYOKYO_CHIIKI", n1}, {"T_RUIJI_CHIIKI", r1}})
            addFactor(*card, QLatin1String(table), parent, kGairo, kFukuin, u"6"_s, u"普通"_s);
        addFactor(*hikaku, u"T_TORIJIREI_HYOJUN"_s, t1, kGairo, kFukuin, u"6"_s, u"普通"_s);
        for (const QString& table : tables().mid(0, 9))
            setFigures(table, u"3"_s);
        storeSheet<CalcShuekiChoku>(n1);
        storeSheet<CalcShuekiKan>(n1);
        storeSheet<CalcSekisan>(n1);
    }
    // An income or cost sheet as its calculator computes it from every entered number set to 2.
    template <class Calc>
    void storeSheet(qint32 jyokyo)
    {
        Calc sheet;
        sheet.Clear();
        for (const ColInfo& column : ColumnTable::of(sheet.Record().TableName())->columns())
            if (!column.text && !column.figure && column.type != dao::FieldType::Boolean && !column.fieldName.endsWith(u"CODE"_s))
                sheet.COLDATA(column.fieldName, Variant(2.0));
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
                u"T_RUIJI_HYOJUN"_s,  u"T_JYOKYO_CHIIKI"_s, u"T_RUIJI_CHIIKI"_s,   u"T_TORIJIREI_HYOJUN"_s,
                u"T_SHUEKICHOKU"_s,   u"T_SHUEKIKAN"_s,     u"T_SEKISAN"_s};
    }
    dao::DatabasePtr dbOf(const QString& table) const
    {
        return dao::Database::open(dir.file(table == u"T_TORIJIREI_HYOJUN"_s ? u"Hikaku.MDB"_s : u"Terrion.MDB"_s));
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

    // What the screen shows for its first item: every grid cell and number box by place, and the
    // note under its grid.
    struct Shown {
        QMap<QString, QString> values;
        QString note;
    };
    Shown shown(const QString& form, qint32 mode, const QString& note)
    {
        QWidget* opener = MduMain::CreateFormByName(u"ProbeSheetOpener"_s);
        opener->show();
        auto* screen = qobject_cast<SheetScreen*>(ScreenForm::Open(opener, form, dir.path(), mode));
        Shown s;
        if (!screen) {
            ADD_FAILURE() << form.toStdString();
            return s;
        }
        auto* list = screen->findChild<QTreeWidget*>(u"Lvw"_s);
        list->topLevelItem(0)->setSelected(true);
        screen->Lvw_ItemClick();
        screen->CsCmdOpen_Click();
        for (const SpreadGrid* grid : screen->findChildren<SpreadGrid*>())
            for (int r = 1; r <= grid->maxRows(); ++r)
                for (int c = 1; c <= grid->maxCols(); ++c)
                    s.values[u"%1(%2,%3)"_s.arg(grid->objectName()).arg(c).arg(r)] = grid->text(c, r);
        for (const NumberInput* box : screen->findChildren<NumberInput*>())
            s.values[box->objectName()] = box->text();
        s.note = screen->findChild<QLabel*>(note)->text();
        MduMain::UnloadFormInstance(screen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        restore();
        return s;
    }
};

// Each figure column of each table a screen shows figures from, by the column lists, stored as
// NULL and as a text no conversion takes, against the fixture's figures: every value the screen
// then shows otherwise is blank, and the note under its grid names what it left blank (an income
// or cost sheet by the column's caption). Some column of each table listed blanks something.
TEST_F(NoFigureScreens, AColumnWithoutAFigureIsBlankAndNamedOnEveryScreenThatShowsIt)
{
    const struct {
        const char* form;
        qint32 mode;
        std::initializer_list<const char*> tables; // whose figures it shows
        const char* label;                         // the note under its grid
        bool byCaption;                            // whose note names a column by its caption
    } screens[] = {
        {"FrmHijunKakaku", 0, {"T_JYOKYO", "T_RUIJI"}, "LblHijunGap", false},
        {"FrmKakusa", 1, {"T_JYOKYO_HYOJUN", "T_TAISHO_HYOJUN"}, "LblHijunGap", false},
        {"FrmKakusa", 2, {"T_RUIJI_HYOJUN", "T_TORIJIREI_HYOJUN"}, "LblHijunGap", false},
        {"FrmKakusa", 3, {"T_JYOKYO_CHIIKI", "T_RUIJI_CHIIKI", "T_JYOKYO"}, "LblHijunGap", false},
        {"FrmBaishuKakaku", 0, {"T_TAISHO_HYOJUN"}, "LblBlank", false},
        {"FrmShuekiChoku", 0, {"T_SHUEKICHOKU"}, "LblUncomputed", true},
        {"FrmShuekiKan", 0, {"T_SHUEKIKAN"}, "LblUncomputed", true},
        {"FrmSekisan", 0, {"T_SEKISAN"}, "LblUncomputed", true},
    };
    keep();
    // Of numbered slots and rows (01 to 05, 1 to 8) the first stands for all.
    const QRegularExpression later(u"(0[2-9]|[1-9][0-9]|(?<![0-9M])[2-9])(_|$)"_s);
    for (const auto& s : screens) {
        const QString form = QLatin1String(s.form), label = QLatin1String(s.label);
        const QString named = s.byCaption ? u"桁があふれたか0で割ったため計算できない値があります："_s : u"計算できないため空欄の値があります："_s;
        const Shown figures = shown(form, s.mode, label);
        for (const char* t : s.tables) {
            const QString table = QLatin1String(t);
            int blanks = 0;
            for (const ColInfo& column : ColumnTable::of(table)->columns()) {
                if (!column.figure || column.fieldName.contains(later))
                    continue;
                for (const QString& value : {u"NULL"_s, u"'abc'"_s}) {
                    SCOPED_TRACE((form + u" "_s + QString::number(s.mode) + u" "_s + table + u"."_s + column.fieldName + u" = "_s + value).toStdString());
                    setFigures(table, value, column.fieldName);
                    const Shown none = shown(form, s.mode, label);
                    bool blanked = false;
                    for (auto it = none.values.begin(); it != none.values.end(); ++it) {
                        if (it.value() == figures.values.value(it.key()))
                            continue;
                        blanked = true;
                        EXPECT_EQ(it.value().trimmed(), QString()) << it.key().toStdString() << " was " << figures.values.value(it.key()).toStdString();
                    }
                    if (!blanked)
                        continue;
                    ++blanks;
                    const QString line = none.note.split(u'\n').filter(named).value(0);
                    EXPECT_TRUE(line.startsWith(named) && line.size() > named.size()) << none.note.toStdString();
                    if (s.byCaption) {
                        EXPECT_TRUE(line.contains(column.caption)) << column.caption.toStdString() << "\n" << line.toStdString();
                    }
                }
            }
            EXPECT_GT(blanks, 0) << s.form << " " << s.mode << " " << t;
        }
    }
}

} // namespace
