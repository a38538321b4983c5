/*
 * Writes a fixed set of corrected values and rank titles into the comparison tables of a folder's
 * Hijun.MDB. PatchHijunData finds and opens the database, asks the user if told to, and calls
 * ApplyCorrections, which walks two constant tables inside one transaction. Each entry is resolved
 * to the codes of the matching main rows, and the child rows under those codes are updated. Values
 * are assigned, not added, so a second run writes the same data again.
 */
#include "hijun/MduHijunVP.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunMidashi.h"
#include "records/MduDBCom.h"
#include "records/StoredRows.h"

#include <QStringView>
#include <cmath>

namespace MduHijunVP {

namespace {

// The item a correction addresses, in every table named "六次改訂" whatever its side and symbols.
struct Item {
    // Compared with F_KBN, as regionKind is with F_CHIIKI_KBN; an item matches only when these and
    // the three texts below all agree.
    int factorKind;
    int regionKind;
    // The views own no text. They point at string literals, which last as long as the program; a
    // view of a temporary string would dangle.
    QStringView use;
    QStringView condition;
    QStringView name;
};

// A new value for one cell, addressed by F_ROW and F_COL below the item's main row. The first
// entry of kCells puts 5 into row 5, column 1.
struct CellCorrection {
    Item item;
    int row;
    int col;
    double kakusa;
};

// A new title for one rank row of an item; unlike a cell it has no column.
struct TitleCorrection {
    Item item;
    int row;
    QStringView title;
};

// The order matters to ApplyCorrections, which splits this table by index. An entry added or
// removed among the first 22 shifts that split.
const CellCorrection kCells[] = {
    {{2, 1, u"優良住宅地域", u"環境条件", u"洪水・地すべり等"}, 5, 1, 5},
    {{2, 1, u"優良住宅地域", u"環境条件", u"洪水・地すべり等"}, 5, 2, 4},
    {{2, 1, u"優良住宅地域", u"環境条件", u"洪水・地すべり等"}, 5, 3, 2.5},
    {{2, 1, u"優良住宅地域", u"環境条件", u"洪水・地すべり等"}, 5, 4, 1},
    {{2, 1, u"農家集落地域", u"環境条件", u"眺望・景観・地勢・地盤等"}, 1, 2, -2},
    {{2, 1, u"農家集落地域", u"環境条件", u"眺望・景観・地勢・地盤等"}, 1, 3, -4},
    {{2, 1, u"農家集落地域", u"環境条件", u"眺望・景観・地勢・地盤等"}, 2, 1, 2},
    {{2, 1, u"農家集落地域", u"環境条件", u"眺望・景観・地勢・地盤等"}, 2, 3, -2},
    {{2, 1, u"農家集落地域", u"環境条件", u"眺望・景観・地勢・地盤等"}, 3, 1, 4},
    {{2, 1, u"農家集落地域", u"環境条件", u"眺望・景観・地勢・地盤等"}, 3, 2, 2},
    {{1, 2, u"別荘地域", u"環境条件", u"洪水・地すべり等災害発生の危険性"}, 2, 3, -2.5},
    {{2, 3, u"高度商業地域", u"街路条件", u"勾配"}, 2, 3, -0.5},
    {{2, 3, u"郊外路線商業地域", u"交通・接近条件", u"都市中心部への接近性"}, 4, 5, -1},
    {{2, 3, u"郊外路線商業地域", u"交通・接近条件", u"都市中心部への接近性"}, 1, 5, -8},
    {{1, 3, u"準高度商業地域", u"画地条件", u"奥行短小"}, 3, 2, 2},
    {{1, 3, u"準高度商業地域", u"画地条件", u"奥行長大"}, 3, 2, 2},
    {{1, 3, u"準高度商業地域", u"画地条件", u"奥行長大"}, 4, 1, 8},
    {{1, 3, u"普通商業地域", u"画地条件", u"三角地"}, 2, 5, -8},
    {{1, 3, u"普通商業地域", u"画地条件", u"二方路"}, 5, 1, -7},
    {{1, 3, u"近隣商業地域", u"画地条件", u"地積過大"}, 4, 3, 4},
    {{1, 3, u"近隣商業地域", u"画地条件", u"二方路"}, 5, 1, -7},
    {{1, 3, u"郊外路線商業地域", u"画地条件", u"二方路"}, 5, 1, -7},
    {{1, 4, u"大工場地域", u"環境条件", u"地勢・地質・地盤等"}, 4, 2, 5},
    {{2, 5, u"大中規模開発地域", u"環境条件", u"日照・温度・湿度・通風等"}, 1, 3, -2.5},
    {{2, 5, u"大中規模開発地域", u"環境条件", u"日照・温度・湿度・通風等"}, 3, 1, 2.5},
    {{2, 5, u"大中規模開発地域", u"環境条件", u"眺望・景観・地勢・地盤等"}, 1, 3, -2.5},
    {{2, 5, u"大中規模開発地域", u"環境条件", u"眺望・景観・地勢・地盤等"}, 3, 1, 2.5},
    {{2, 5, u"大中規模開発地域", u"環境条件", u"住宅地域等の性格規模等"}, 3, 5, -8.5},
    {{2, 5, u"小規模開発地域", u"環境条件", u"日照・温度・湿度・通風等"}, 1, 3, -2.5},
    {{2, 5, u"小規模開発地域", u"環境条件", u"日照・温度・湿度・通風等"}, 3, 1, 2.5},
    {{2, 5, u"小規模開発地域", u"環境条件", u"眺望・景観・地勢・地盤等"}, 1, 3, -2.5},
    {{2, 5, u"小規模開発地域", u"環境条件", u"眺望・景観・地勢・地盤等"}, 3, 1, 2.5},
    {{2, 5, u"小規模開発地域", u"環境条件", u"住宅地域等の性格規模等"}, 3, 5, -8.5},
    {{2, 6, u"山村奥地林地地域", u"自然的条件", u"降雨量・霧"}, 1, 2, -5},
    {{2, 6, u"山村奥地林地地域", u"自然的条件", u"降雨量・霧"}, 1, 3, -10},
    {{2, 6, u"山村奥地林地地域", u"自然的条件", u"降雨量・霧"}, 2, 1, 5},
    {{2, 6, u"山村奥地林地地域", u"自然的条件", u"降雨量・霧"}, 2, 3, -5},
    {{2, 6, u"山村奥地林地地域", u"自然的条件", u"降雨量・霧"}, 3, 1, 10},
    {{2, 6, u"山村奥地林地地域", u"自然的条件", u"降雨量・霧"}, 3, 2, 5},
    {{1, 6, u"農村林地地域", u"自然的条件", u"方位-スギ"}, 2, 3, 8.5},
    {{1, 6, u"農村林地地域", u"自然的条件", u"方位-スギ"}, 3, 2, -8},
    {{1, 6, u"農村林地地域", u"自然的条件", u"方位-スギ"}, 3, 4, -8},
    {{1, 6, u"農村林地地域", u"自然的条件", u"方位-スギ"}, 4, 3, 8.5},
    {{1, 6, u"農村林地地域", u"自然的条件", u"方位-ヒノキ"}, 2, 3, 8.5},
    {{1, 6, u"農村林地地域", u"自然的条件", u"方位-ヒノキ"}, 3, 2, -8},
    {{1, 6, u"農村林地地域", u"自然的条件", u"方位-ヒノキ"}, 3, 4, -8},
    {{1, 6, u"農村林地地域", u"自然的条件", u"方位-ヒノキ"}, 4, 3, 8.5},
    {{1, 6, u"山村奥地林地地域", u"自然的条件", u"傾斜"}, 2, 1, 10},
    {{1, 6, u"山村奥地林地地域", u"自然的条件", u"傾斜"}, 2, 3, -10},
    {{1, 6, u"山村奥地林地地域", u"自然的条件", u"傾斜"}, 3, 1, 22},
    {{1, 6, u"山村奥地林地地域", u"自然的条件", u"傾斜"}, 3, 2, 11},
    {{1, 6, u"山村奥地林地地域", u"自然的条件", u"斜面の位置"}, 2, 1, 10},
    {{1, 6, u"山村奥地林地地域", u"自然的条件", u"斜面の位置"}, 2, 3, -10},
    {{1, 6, u"山村奥地林地地域", u"自然的条件", u"斜面の位置"}, 3, 1, 22},
    {{1, 6, u"山村奥地林地地域", u"自然的条件", u"斜面の位置"}, 3, 2, 11},
    {{1, 6, u"山村奥地林地地域", u"自然的条件", u"斜面の型"}, 2, 1, 10},
    {{1, 6, u"山村奥地林地地域", u"自然的条件", u"斜面の型"}, 2, 3, -10},
    {{1, 6, u"山村奥地林地地域", u"自然的条件", u"斜面の型"}, 3, 1, 22},
    {{1, 6, u"山村奥地林地地域", u"自然的条件", u"斜面の型"}, 3, 2, 11},
    {{2, 7, u"田地地域", u"交通・接近条件", u"幅員"}, 5, 2, 9.5},
};

// Rows 2 to 5 of the same item under three uses; the title of row 1 is not touched.
const TitleCorrection kTitles[] = {
    {{1, 3, u"高度商業地域", u"画地条件", u"面大増価"}, 2, u"やや優る"},
    {{1, 3, u"高度商業地域", u"画地条件", u"面大増価"}, 3, u"優る"},
    {{1, 3, u"高度商業地域", u"画地条件", u"面大増価"}, 4, u"相当に優る"},
    {{1, 3, u"高度商業地域", u"画地条件", u"面大増価"}, 5, u"特に優る"},
    {{1, 3, u"準高度商業地域", u"画地条件", u"面大増価"}, 2, u"やや優る"},
    {{1, 3, u"準高度商業地域", u"画地条件", u"面大増価"}, 3, u"優る"},
    {{1, 3, u"準高度商業地域", u"画地条件", u"面大増価"}, 4, u"相当に優る"},
    {{1, 3, u"準高度商業地域", u"画地条件", u"面大増価"}, 5, u"特に優る"},
    {{1, 3, u"普通商業地域", u"画地条件", u"面大増価"}, 2, u"やや優る"},
    {{1, 3, u"普通商業地域", u"画地条件", u"面大増価"}, 3, u"優る"},
    {{1, 3, u"普通商業地域", u"画地条件", u"面大増価"}, 4, u"相当に優る"},
    {{1, 3, u"普通商業地域", u"画地条件", u"面大増価"}, 5, u"特に優る"},
};

// The F_CODE of every T_MAIN row of the item (Null counting as 0).
QList<qint32> codesOf(dao::Database& db, const Item& item)
{
    ClsTHijunMain main;
    // Side and symbols are left out of the condition, so one item can yield several codes, one for
    // each table that holds it. No match gives an empty list, and the correction then changes
    // nothing.
    auto rs = db.openSnapshot(
        QStringLiteral("SELECT \"F_CODE\" FROM %1 WHERE \"F_KBN\" = ? AND \"F_CHIIKI_KBN\" = ? AND \"F_HIJUN_NAME\" = ? "
                       "AND \"F_YOUTO_NAME\" = ? AND \"F_JYOKEN_NAME\" = ? AND \"F_KOMOKU_NAME\" = ?")
            .arg(dao::quoteIdent(main.TableName())),
        {Variant(qint32(item.factorKind)), Variant(qint32(item.regionKind)), Variant(QStringLiteral("六次改訂")),
         Variant(item.use.toString()), Variant(item.condition.toString()), Variant(item.name.toString())});
    QList<qint32> codes;
    for (const StoredRows cells(*rs, {main.TableName()}); !rs->eof(); rs->moveNext())
        codes.append(cells.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1));
    return codes;
}

// Runs the statement for every row of the item; an error ends this correction only.
void patch(dao::Database& db, const Item& item, const QString& sql, const QList<Variant>& values)
{
    // A VbError stops the remaining rows of this item but does not reach the caller, so the next
    // correction still runs and the transaction can still commit. Other exception types pass
    // through.
    try {
        // The codes are collected in full before the first update, so no snapshot of the main
        // table is being read while rows change.
        for (const qint32 code : codesOf(db, item)) {
            // Leaves out a Null code, counted as 0, and the -1 of an unreadable one. The code is
            // appended to a fresh copy of the values for each row, and it comes last because
            // F_PARENT_CODE is the last "?" in both statements.
            if (code > 0)
                db.execute(sql, QList<Variant>(values) << Variant(code));
        }
    } catch (const VbError&) {
    }
}

void PatchKakusaCell(dao::Database& db, const CellCorrection& c)
{
    // The values follow the order of the placeholders: new value, row, column, then the parent
    // code that patch adds. As an UPDATE it changes existing cells only; a cell the table lacks is
    // not created.
    patch(db, c.item,
          QStringLiteral("UPDATE %1 SET \"F_KAKUSA\" = ? WHERE \"F_ROW\" = ? AND \"F_COL\" = ? AND \"F_PARENT_CODE\" = ?")
              .arg(dao::quoteIdent(ClsTHijunKakusa().TableName())),
          {Variant(c.kakusa), Variant(qint32(c.row)), Variant(qint32(c.col))});
}

void PatchRankTitle(dao::Database& db, const TitleCorrection& c)
{
    // Matches on row and parent alone, so each heading record of that rank under the item gets the
    // new title.
    patch(db, c.item,
          QStringLiteral("UPDATE %1 SET \"F_ROW_TITLE\" = ? WHERE \"F_ROW\" = ? AND \"F_PARENT_CODE\" = ?")
              .arg(dao::quoteIdent(ClsTHijunMidashi().TableName())),
          {Variant(c.title.toString()), Variant(qint32(c.row))});
}

bool agreed(double edition)
{
    // The edition is a floating-point number, hence the tolerance instead of an exact comparison.
    // Any value other than 6.16 gets the second wording. It affects only the question; the
    // corrections are the same for both.
    const QString text = std::abs(edition - 6.16) < 1e-9 ? QStringLiteral("（六次改訂16版）") : QStringLiteral("（六次改訂3版）");
    return MessageService::show(QStringLiteral("比準表") + text + QStringLiteral("のデータを修正します。\r\nよろしいですか？"),
                                AppPaths::programName(), MessageIcon::Question, MessageButtons::YesNo)
           == MessageAnswer::Yes;
}

} // namespace

void ApplyCorrections(dao::Database& db)
{
    // The first 22 cells, the rank titles, then the other cells: the order they were issued in.
    constexpr int kBeforeTitles = 22;
    // Covers both tables, so an exception that escapes patch leaves before the commit. Corrections
    // that patch itself gave up on do not prevent it.
    dao::Transaction transaction(db);
    for (int i = 0; i < kBeforeTitles; ++i)
        PatchKakusaCell(db, kCells[i]);
    for (const TitleCorrection& c : kTitles)
        PatchRankTitle(db, c);
    // Continues at index 22, the first entry of region kind 4, and runs to the end of the table,
    // so entries appended there need no other change.
    for (std::size_t i = kBeforeTitles; i < std::size(kCells); ++i)
        PatchKakusaCell(db, kCells[i]);
    transaction.commit();
}

// Returns nothing to the caller: a missing file, a failed open, a refusal and a VbError all end
// quietly here.
void PatchHijunData(const QString& folder, bool bAsk, double edition)
{
    const QString path = MduMain::AddPathSep(folder) + QStringLiteral("Hijun.MDB");
    if (!MduMain::IsFile(path))
        return;
    dao::DatabasePtr db;
    try {
        // The order of the tests means the question appears only once the database is open, and
        // not at all when bAsk is false.
        if (MduDBCom::OpenDB(db, path, false, false, false) && (!bAsk || agreed(edition)))
            ApplyCorrections(*db);
    } catch (const VbError&) {
    }
    // Reached after success, refusal or a caught error alike, so the database does not stay open
    // on those paths.
    MduDBCom::CloseDB(db, true);
}

} // namespace MduHijunVP
