/*
 * Exercises MduHijunVP::PatchHijunData against a small Hijun.MDB that each test builds in its own
 * temporary folder. makeHijun fills the tables with known wrong values, the patch runs on the
 * folder, and contents reads the cells and rank titles back as text to compare with
 * kCorrectedCells and kCorrectedTitles. Beside the data, the tests check the question asked
 * beforehand and the counter kept under RepairCompact in the folder's TsSystem.ini. Rows that must
 * stay as they are sit among those to be corrected, so a patch that reaches too far fails as well
 * as one that misses a row.
 */
#include "../records/RecordTestSupport.h"
#include "records/RecordAccess.h"
#include "foundation/MduMain.h"
#include "hijun/MduHijunVP.h"
#include "Printers.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunMidashi.h"
#include "records/ClsTVer.h"
#include "ScriptedMessages.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The fields follow the order of the bound values in the T_MAIN insert. F_RUIJI_FUGOU has no field
// because every row stores it as an empty string.
struct MainRow {
    qint32 code, kbn, jrKbn, jyokyoFugou, chiikiKbn;
    QString youto, hijunName, jyoken, komoku;
};

// A comparison-table database: the sixth-revision table with a difference cell to correct, the
// same item tied to a neighbourhood, a card's own copy under another name, an item whose rank
// titles are corrected and the last cell correction's item.
QString makeHijun(const TempDir& dir, bool withRankRows = true)
{
    const QString path = dir.file(u"Hijun.MDB"_s);
    auto db = dao::Database::create(path);
    createTableOf(*db, ClsTVer());
    db->execute(u"INSERT INTO T_VER VALUES (1, 2025, 1, 1, 'VALMORA_V7')"_s);
    createTableOf(*db, ClsTHijunMain());
    createTableOf(*db, ClsTHijunKakusa());
    if (withRankRows)
        createTableOf(*db, ClsTHijunMidashi());
    const QString flood = u"洪水・地すべり等"_s;
    // The first number of each row is the F_CODE that the cells and rank rows name as their
    // parent. Row 3 differs from row 1 only in its table name, so it shows whether the correction
    // is limited to 六次改訂.
    const MainRow rows[] = {
        {1, 2, 0, 0, 1, u"優良住宅地域"_s, u"六次改訂"_s, u"環境条件"_s, flood},
        {2, 2, 1, 3, 1, u"優良住宅地域"_s, u"六次改訂"_s, u"環境条件"_s, flood},
        {3, 2, 0, 0, 1, u"優良住宅地域"_s, u"当社版"_s, u"環境条件"_s, flood},
        {4, 1, 0, 0, 3, u"高度商業地域"_s, u"六次改訂"_s, u"画地条件"_s, u"面大増価"_s},
        {5, 2, 0, 0, 7, u"田地地域"_s, u"六次改訂"_s, u"交通・接近条件"_s, u"幅員"_s},
    };
    for (const MainRow& r : rows)
        db->execute(u"INSERT INTO T_MAIN (F_CODE, F_KBN, F_JR_KBN, F_JYOKYO_FUGOU, F_RUIJI_FUGOU, F_CHIIKI_KBN, "
                    "F_YOUTO_NAME, F_HIJUN_NAME, F_JYOKEN_NAME, F_KOMOKU_NAME) VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, ?)"_s,
                    {r.code, r.kbn, r.jrKbn, r.jyokyoFugou, r.chiikiKbn, r.youto, r.hijunName, r.jyoken, r.komoku});
    // Parent, row and column of cells that all start at 7. The corrections turn {1, 5, 1} into 5
    // and {1, 5, 2} into 4, while {1, 5, 5} and {3, 5, 1} have to keep their 7.
    const std::tuple<qint32, qint32, qint32> cells[] = {{1, 5, 1}, {1, 5, 2}, {1, 5, 5}, {2, 5, 1}, {3, 5, 1}, {5, 5, 2}};
    qint32 code = 0;
    for (const auto& [parent, row, col] : cells)
        db->execute(u"INSERT INTO T_KAKUSA (F_CODE, F_PARENT_CODE, F_ROW, F_COL, F_KAKUSA) VALUES (?, ?, ?, ?, 7)"_s,
                    {++code, parent, row, col});
    // All five titles belong to item 4 and start as 旧1 to 旧5. Only rows 2 to 5 are corrected, so
    // 旧1 surviving shows that the first rank is left alone.
    if (withRankRows)
        for (qint32 row = 1; row <= 5; ++row)
            db->execute(u"INSERT INTO T_MIDASHI (F_CODE, F_PARENT_CODE, F_ROW, F_ROW_TITLE) VALUES (?, 4, ?, ?)"_s,
                        {row, row, u"旧%1"_s.arg(row)});
    return path;
}

// "parent:row:col=difference" of every cell and "parent:row=title" of every rank row.
QStringList contents(const QString& path)
{
    auto db = dao::Database::open(path);
    QStringList out;
    for (auto rs = db->openSnapshot(u"SELECT * FROM T_KAKUSA ORDER BY F_CODE"_s); !rs->eof(); rs->moveNext())
        out << u"%1:%2:%3=%4"_s.arg(RecordAccess::Field(*rs, u"F_PARENT_CODE"_s).toLong()).arg(RecordAccess::Field(*rs, u"F_ROW"_s).toLong())
                   .arg(RecordAccess::Field(*rs, u"F_COL"_s).toLong()).arg(RecordAccess::Field(*rs, u"F_KAKUSA"_s).toDouble());
    // The table is absent when makeHijun was told to leave out the rank rows, and querying it then
    // would fail instead of giving an empty list.
    if (db->hasTable(u"T_MIDASHI"_s))
        for (auto rs = db->openSnapshot(u"SELECT * FROM T_MIDASHI ORDER BY F_CODE"_s); !rs->eof(); rs->moveNext())
            out << u"%1:%2=%3"_s.arg(RecordAccess::Field(*rs, u"F_PARENT_CODE"_s).toLong()).arg(RecordAccess::Field(*rs, u"F_ROW"_s).toLong())
                       .arg(RecordAccess::Field(*rs, u"F_ROW_TITLE"_s).toString());
    return out;
}

// Listed in F_CODE order, as contents reads them, cells before titles. A change to the rows in
// makeHijun has to be carried over here.
const QStringList kCorrectedCells = {u"1:5:1=5"_s, u"1:5:2=4"_s, u"1:5:5=7"_s, u"2:5:1=5"_s, u"3:5:1=7"_s, u"5:5:2=9.5"_s};
const QStringList kCorrectedTitles = {u"4:1=旧1"_s, u"4:2=やや優る"_s, u"4:3=優る"_s, u"4:4=相当に優る"_s, u"4:5=特に優る"_s};

} // namespace

TEST(PatchHijunData, CorrectsEverySixthRevisionTableOnceAndForAll)
{
    TempDir dir;
    const QString path = makeHijun(dir);
    MduHijunVP::PatchHijunData(dir.path(), false, 6.3);
    EXPECT_EQ(contents(path), kCorrectedCells + kCorrectedTitles);
    // The second run meets data that is already corrected and must leave it the same, so the
    // corrections may not build on the current value.
    MduHijunVP::PatchHijunData(dir.path(), false, 6.3);
    EXPECT_EQ(contents(path), kCorrectedCells + kCorrectedTitles);
    // Each run adds one to the counter, even the second, which finds nothing left to change.
    EXPECT_EQ(MduMain::ReadIniString(u"RepairCompact"_s, u"Hijun.MDB"_s, dir.file(u"TsSystem.ini"_s)), u"2"_s);
}

TEST(PatchHijunData, AsksNamingTheEditionFirst)
{
    struct Case {
        double edition;
        MessageAnswer answer;
        QString edition_text;
        bool corrected;
    };
    // The digits after the point are read as a whole printing number: 6.3 gives 3版 and 6.16 gives
    // 16版, not 1版. The two cases also cover both answers.
    const Case cases[] = {
        {6.3, MessageAnswer::No, u"（六次改訂3版）"_s, false},
        {6.16, MessageAnswer::Yes, u"（六次改訂16版）"_s, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const QString path = makeHijun(dir);
        // Taken before the patch runs, since a refusal is judged by the data being exactly what it
        // was.
        const QStringList before = contents(path);
        ScriptedMessages boxes;
        boxes.answer(c.answer);
        MduHijunVP::PatchHijunData(dir.path(), true, c.edition);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, u"比準表"_s + c.edition_text + u"のデータを修正します。\r\nよろしいですか？"_s);
        EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Question);
        EXPECT_EQ(boxes.shown()[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(contents(path), c.corrected ? kCorrectedCells + kCorrectedTitles : before);
        // opened and closed with counting either way
        EXPECT_EQ(MduMain::ReadIniString(u"RepairCompact"_s, u"Hijun.MDB"_s, dir.file(u"TsSystem.ini"_s)), u"1"_s);
    }
}

TEST(PatchHijunData, AFailingCorrectionLeavesTheOthersApplied)
{
    // Without T_MIDASHI the title corrections have no table to work on. The cells must still all
    // be corrected, including that of item 5, so one failure may not stop or roll back the rest.
    TempDir dir;
    const QString path = makeHijun(dir, false); // no rank rows: every title correction fails
    MduHijunVP::PatchHijunData(dir.path(), false, 6.3);
    EXPECT_EQ(contents(path), kCorrectedCells);
}

TEST(PatchHijunData, MissingFileIsNoConcern)
{
    TempDir dir;
    // Asking is switched on, yet no answer is scripted, because a folder without Hijun.MDB should
    // end the call before the question. The missing TsSystem.ini shows that no opening was counted
    // either.
    MduHijunVP::PatchHijunData(dir.path(), true, 6.3);
    EXPECT_FALSE(QFileInfo::exists(dir.file(u"TsSystem.ini"_s)));
}
