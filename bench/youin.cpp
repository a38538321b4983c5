// Aim: loading and saving a neighbourhood's factor data costs a small multiple of the raw reads
// and writes it makes, and a rank edit redraws well within a keystroke.
// Work: the factor data of a neighbourhood with eleven subject lands (twelve entries, region
// kind 1): LoadData with the full difference pass, SaveData, the grid laid out, a rank edited.
// Baseline: for LoadData and SaveData, raw sqlite3 prepared statements doing the same reads (the
// stored rows and the comparison-table items) and the same writes; the grid layout and the rank
// edit are absolute times (no baseline: no other program does that work). Both sides read over
// connections kept open across the iterations (the raw side its two, the object's handles those of
// the card's held ones), opened and let go outside the timing, and read each file in one transaction.
#include "hijun/ClsKomokuData.h"
#include "platform/database/Dao.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunMidashi.h"
#include "records/ClsTHijunSettei.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRJyokyoChiiki.h"
#include "records/ClsTTRJyokyoHyojun.h"
#include "records/ClsTTRTaisho.h"
#include "records/ClsTTRTaishoHyojun.h"
#include "records/ClsTVer.h"
#include "records/MduClsTSub.h"
#include "youin/ClsYouinAll.h"
#include "youin/grid/KakusaGrid.h"
#include "youin/grid/YouinGrid.h"
#include "youin/YouinItemCatalogue.h"

#include "QtBenchMain.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Entry 0 is the neighbourhood and entries 1 to 11 are the lands, so loops over entries run to
// kLands inclusive and a full tree holds kLands + 1 = 12.
constexpr int kLands = 11;
const QString kYouto = QStringLiteral("標準住宅地域");
const QString kHijun = QStringLiteral("表A");
// The order matters: index 1 is the rank Card gives the neighbourhood, and RankEditEntry1 switches
// between indexes 0 and 2.
const QStringList kRanks{QStringLiteral("優る"), QStringLiteral("普通"), QStringLiteral("劣る")};

// Takes the table's name and columns from the record object itself, so the files match the record
// classes without a second schema to maintain.
void createTableOf(dao::Database& db, const RecordBase& obj)
{
    QList<dao::FieldDef> fields;
    // Record columns count from 1, hence the inclusive upper bound.
    for (qint32 i = 1; i <= obj.ItemCount(); ++i)
        fields << MduClsTSub::FieldDefOf(obj, i);
    dao::IndexDef key;
    key.name = QStringLiteral("PrimaryKey");
    // The first column alone forms the primary key, so the codes inserted below must be unique
    // within a table.
    key.fields = {obj.ColName(1)};
    key.primary = key.unique = key.required = true;
    db.createTable(obj.TableName(), fields, {key});
}

// Makes a file with T_VER and its single row, then one table for each record given. An empty list
// is allowed and leaves T_VER alone. The pointers are used only during the call, so the caller's
// local records are enough.
dao::DatabasePtr createDatabase(const QString& path, std::initializer_list<const RecordBase*> tables)
{
    auto db = dao::Database::create(path);
    const ClsTVer ver;
    createTableOf(*db, ver);
    db->execute(QStringLiteral("INSERT INTO T_VER (F_CODE, F_APPNAME) VALUES (1, 'VALMORA_V7')"));
    for (const RecordBase* table : tables)
        createTableOf(*db, *table);
    return db;
}

// The card folder, built once.
struct Card {
    // Declared before the handles and therefore destroyed after them: the folder is removed once
    // this struct has let its databases go.
    QTemporaryDir dir;
    dao::DatabasePtr card, hijun, hikaku; // held open: every load finds its connections warm, as the raw side's
    // The position matters: entry n becomes the T_MAIN row with code n + 1, which RawLoad counts
    // on when it reads the child rows.
    QList<std::pair<QString, QString>> flagged; // rows with a comparison-table item

    // Runs in a fixed order: the files with their tables, then the flagged list, then the card
    // rows, and last the comparison tables, which are filled from the flagged list.
    Card()
    {
        const ClsTTRJyokyo jyokyo;
        const ClsTTRTaisho taisho;
        const ClsTTRTaishoHyojun taishoHyojun;
        const ClsTTRJyokyoHyojun jyokyoHyojun;
        const ClsTTRJyokyoChiiki jyokyoChiiki;
        card = createDatabase(dir.filePath(QStringLiteral("Terrion.MDB")),
                              {&jyokyo, &taisho, &taishoHyojun, &jyokyoHyojun, &jyokyoChiiki});
        hikaku = createDatabase(dir.filePath(QStringLiteral("Hikaku.MDB")), {});
        const ClsTHijunMain main;
        const ClsTHijunMidashi midashi;
        const ClsTHijunKakusa kakusa;
        const ClsTHijunJyoken jyoken;
        const ClsTHijunSettei settei;
        hijun = createDatabase(dir.filePath(QStringLiteral("Hijun.MDB")), {&main, &midashi, &kakusa, &jyoken, &settei});

        ClsKomokuData catalogue;
        const auto& items = YouinItemCatalogue::items(1, 1);
        for (const YouinItem& item : items) {
            // An item is flagged only if the catalogue finds it for this region kind and use name;
            // the others get card rows but no comparison table.
            if (catalogue.SeekYouinData(1, kYouto, 1, item.jyokenName, item.komokuName))
                flagged << std::pair{item.jyokenName, item.komokuName};
        }
        // One transaction spares a commit for each insert, and its commit makes the rows visible
        // to the separate connections that Raw opens.
        dao::Transaction tx(*card);
        card->execute(QStringLiteral("INSERT INTO T_JYOKYO (F_CODE, F_FUGOU, F_CHIIKI_KBN, F_YOUTO_NAME, "
                                     "F_HYOJUN_HIJUN_NAME, F_HYOKA_KAKAKU) VALUES (1, 1, 1, ?, ?, 100000)"),
                      {kYouto, kHijun});
        // Runs on across both tables, so no code repeats within either one; the first land's rows
        // start at items.size() + 1.
        qint32 code = 1;
        for (qint32 entry = 0; entry <= kLands; ++entry) {
            const QString table = entry == 0 ? QStringLiteral("T_JYOKYO_HYOJUN") : QStringLiteral("T_TAISHO_HYOJUN");
            // The neighbourhood and land 1 both use parent code 1, which cannot clash because
            // their rows lie in different tables.
            const qint32 parent = entry == 0 ? 1 : entry;
            if (entry > 0)
                card->execute(QStringLiteral("INSERT INTO T_TAISHO (F_CODE, F_JYOKYO_CODE, F_GYO) VALUES (?, 1, ?)"),
                              {entry, entry});
            for (qsizetype i = 0; i < items.size(); ++i) {
                // The table name is put in with arg because SQL cannot bind names. Land ranks
                // rotate by (entry + i) % 3: for entry 1, items 0, 1 and 2 get kRanks 1, 2 and 0,
                // so neighbouring lands differ on the same item.
                card->execute(QStringLiteral("INSERT INTO %1 (F_CODE, F_PARENT_CODE, F_JYOKEN_NAME, F_KOMOKU_NAME, "
                                             "F_PRINT_KBN, F_DATA, F_RANK, F_SHUSEI_KAKUSA, F_CALC_KAKUSA) "
                                             "VALUES (?, ?, ?, ?, 0, ?, ?, 0, 0)").arg(table),
                              {code++, parent, items[i].jyokenName, items[i].komokuName, QString::number(i),
                               entry == 0 ? kRanks[1] : kRanks[(entry + i) % 3]});
            }
        }
        tx.commit();

        dao::Transaction hx(*hijun);
        // Shared by the three child tables. Each rank row uses 1 + 1 + 3 = 5 codes, so an item
        // uses 15 and the second item starts at 16; codes are unique in each table but have gaps.
        qint32 child = 1;
        for (qsizetype n = 0; n < flagged.size(); ++n) {
            const qint32 item = qint32(n + 1);
            // These key values must stay equal to the WHERE clause in RawLoad, or the raw side
            // would read no item rows.
            hijun->execute(QStringLiteral("INSERT INTO T_MAIN (F_CODE, F_KBN, F_CHIIKI_KBN, F_JR_KBN, F_JYOKYO_FUGOU, "
                                          "F_RUIJI_FUGOU, F_HIJUN_NAME, F_YOUTO_NAME, F_JYOKEN_NAME, F_KOMOKU_NAME) "
                                          "VALUES (?, 1, 1, 1, 1, '', ?, ?, ?, ?)"),
                           {item, kHijun, kYouto, flagged[n].first, flagged[n].second});
            for (qint32 r = 0; r < kRanks.size(); ++r) {
                hijun->execute(QStringLiteral("INSERT INTO T_MIDASHI (F_CODE, F_PARENT_CODE, F_ROW, F_ROW_TITLE) "
                                              "VALUES (?, ?, ?, ?)"), {child++, item, r + 1, kRanks[r]});
                hijun->execute(QStringLiteral("INSERT INTO T_JYOKEN (F_CODE, F_PARENT_CODE, F_ROW, F_COL, F_VALUE) "
                                              "VALUES (?, ?, ?, 1, ?)"), {child++, item, r + 1, QString::number(r)});
                // Fills a 3 by 3 table whose difference is (c - r) * 2.5: equal ranks give 0, row
                // 1 with column 3 gives 5, and row 3 with column 1 gives -5. Stored rows and
                // columns count from 1, the loop from 0.
                for (qint32 c = 0; c < kRanks.size(); ++c)
                    hijun->execute(QStringLiteral("INSERT INTO T_KAKUSA (F_CODE, F_PARENT_CODE, F_ROW, F_COL, "
                                                  "F_ROW_TITLE, F_COL_TITLE, F_KAKUSA) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                   {child++, item, r + 1, c + 1, kRanks[r], kRanks[c], (c - r) * 2.5});
            }
        }
        hx.commit();
    }

    // The neighbourhood of the tree.
    void readTop(ClsTTRJyokyo& top) const
    {
        // ReadPrimary receives only the connection, so the code of the wanted row has to be in the
        // record beforehand.
        top.COLDATA(QStringLiteral("F_CODE"), 1);
        top.ReadPrimary(*card);
    }

    // The object with the tree loaded.
    std::unique_ptr<ClsYouinAll> loaded() const
    {
        ClsTTRJyokyo top;
        readTop(top);
        auto obj = object();
        obj->LoadData(top);
        return obj;
    }

    // Gives a configured object with nothing loaded yet. It works on the already open card
    // connection and gets the folder path for the other files. LoadData needs a new one for each
    // iteration; loaded() goes on to fill it.
    std::unique_ptr<ClsYouinAll> object() const
    {
        auto obj = std::make_unique<ClsYouinAll>();
        obj->Tree(true);
        obj->DBPath(dir.path());
        obj->YouinKbn(1);
        obj->HyojunHikakuKbn(1);
        obj->DBObj(card);
        obj->SanteiKbn(1);
        return obj;
    }
};

// Built on the first call, which each benchmark reaches before its timed loop. Later benchmarks
// share the same files, including the rows that earlier saves have rewritten.
Card& theCard()
{
    static Card card;
    return card;
}

void LoadData(benchmark::State& state)
{
    Card& c = theCard();
    ClsTTRJyokyo top;
    // The neighbourhood row is read once here, so its own read is not part of the measured load.
    c.readTop(top);
    for (auto _ : state) {
        state.PauseTiming();
        auto obj = c.object();
        state.ResumeTiming();
        obj->LoadData(top);
        // Marks the run as failed if the tree is not the neighbourhood plus eleven lands, so a
        // load that stopped short cannot pass for a fast one.
        if (obj->TreeCnt() != kLands + 1)
            state.SkipWithError("entries missing");
        state.PauseTiming(); // handles let go outside the timing, as the raw side keeps its connections
        obj.reset();
        state.ResumeTiming();
    }
}

// Loads once outside the timing and then saves the same object again and again, so every iteration
// has the same data to write.
void SaveData(benchmark::State& state)
{
    Card& c = theCard();
    const auto obj = c.loaded();
    for (auto _ : state)
        obj->SaveData();
}

// A rank typed into entry 1 of the difference grid: every entry's computed difference, condition
// total, total and price is recomputed and rewritten, and the shown grid repaints.
void RankEditEntry1(benchmark::State& state)
{
    Card& c = theCard();
    const auto obj = c.loaded();
    // The grid object is given both the data object and this control, so it is declared last and
    // destroyed first.
    SpreadGrid spd;
    spd.resize(1600, 900);
    // A hidden widget is not painted, so without this the loop would leave the repaint out of its
    // time.
    spd.show();
    KakusaGrid grid(*obj, 1);
    grid.BuildFactorGrid(&spd);
    // Needs at least one flagged item, since the edited row is the first of them; only such rows
    // have a comparison table to take a difference from.
    const qint32 row = grid.FindFactorRow(c.flagged.front().first, c.flagged.front().second);
    const qint32 col = obj->RankColFromIndex(1);
    // The object counts entries from 1, so kLands + 1 is the last land. Watching its column shows
    // that an edit in entry 1 has reached the far end of the grid.
    const qint32 calc = obj->CalcKakusaColFromIndex(kLands + 1);
    // Works off the events from showing and filling the grid, so the first iteration does not pay
    // for them.
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        // (i++ % 2) * 2 gives 0, 2, 0, 2, so consecutive edits always differ and each has a real
        // change to carry through.
        const QString rank = kRanks[(i++ % 2) * 2];
        grid.Spd().CellCboSelValue(col, row, -1, rank);
        grid.CellChanged(col, row);
        // Handles the pending paint events inside the timing, so the measured time covers the
        // redraw as well as the recalculation.
        QCoreApplication::processEvents();
        const double shown = spd.value(calc, row).toDouble();
        if (shown != obj->CalcKakusa(kLands + 1, c.flagged.front().first, c.flagged.front().second))
            state.SkipWithError("difference not redrawn");
    }
}

// SetSpdYouinTitle and SetSpdFromLoadData on a new grid control, as a screen does after LoadData.
void GridLayout(benchmark::State& state)
{
    auto obj = theCard().loaded();
    // One layout object serves all iterations; only the control is new each time, made and
    // destroyed while the timing is paused.
    YouinGrid grid(*obj);
    for (auto _ : state) {
        state.PauseTiming();
        auto spd = std::make_unique<SpreadGrid>();
        state.ResumeTiming();
        // Must come before SetSpdFromLoadData, which takes no control of its own and fills the one
        // passed here.
        grid.SetSpdYouinTitle(spd.get());
        grid.SetSpdFromLoadData();
        // The last entry's computed difference is the rightmost column, so this equality shows
        // that the columns of all twelve entries were laid out.
        if (spd->maxCols() != obj->CalcKakusaColFromIndex(kLands + 1))
            state.SkipWithError("columns missing");
        state.PauseTiming();
        spd.reset();
        state.ResumeTiming();
    }
}

// Raw statements over the open files of the same folder.
struct Raw {
    sqlite3* card = nullptr;
    sqlite3* hijun = nullptr;

    Raw()
    {
        // Calling theCard() first makes sure the files exist and are filled; sqlite3_open would
        // otherwise go on to create empty ones.
        const QTemporaryDir& dir = theCard().dir;
        sqlite3_open(dir.filePath(QStringLiteral("Terrion.MDB")).toUtf8().constData(), &card);
        sqlite3_open(dir.filePath(QStringLiteral("Hijun.MDB")).toUtf8().constData(), &hijun);
    }
    // Statements have to be finalized before this runs, because sqlite3_close refuses to close a
    // connection that still has some.
    ~Raw()
    {
        sqlite3_close(card);
        sqlite3_close(hijun);
    }
    // The caller owns the statement and must finalize it. The length of -1 lets SQLite read the
    // SQL up to its terminating zero.
    static sqlite3_stmt* prepare(sqlite3* db, const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        return st;
    }
    static void bindText(sqlite3_stmt* st, int i, const QString& text)
    {
        const QByteArray bytes = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because bytes is gone
        // when this function returns. The length is in UTF-8 bytes, not characters, and parameter
        // numbers start at 1.
        sqlite3_bind_text(st, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    // Steps through every row, reading each column as the recordsets do.
    static int drain(sqlite3_stmt* st)
    {
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Asking for text makes SQLite fetch the value and convert numbers too; the result is
            // dropped, as only the cost counts.
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                sqlite3_column_text(st, i);
            ++rows;
        }
        // A statement that has been stepped must be reset before new values can be bound, so
        // callers can use it again straight after draining it.
        sqlite3_reset(st);
        return rows;
    }
};

// Prepares and finalizes its statements inside the loop, so that cost is part of the baseline;
// within an iteration each statement is prepared once and rerun with new values.
void RawLoad(benchmark::State& state)
{
    Raw raw;
    Card& c = theCard();
    for (auto _ : state) {
        sqlite3_stmt* rows = Raw::prepare(raw.card, "SELECT F_JYOKEN_NAME, F_KOMOKU_NAME, F_DATA, F_RANK, "
                                                    "F_SHUSEI_KAKUSA FROM T_TAISHO_HYOJUN WHERE F_PARENT_CODE = ?");
        sqlite3_stmt* top = Raw::prepare(raw.card, "SELECT F_JYOKEN_NAME, F_KOMOKU_NAME, F_DATA, F_RANK, "
                                                   "F_SHUSEI_KAKUSA FROM T_JYOKYO_HYOJUN WHERE F_PARENT_CODE = 1");
        sqlite3_stmt* lands = Raw::prepare(raw.card, "SELECT * FROM T_TAISHO WHERE F_JYOKYO_CODE = 1 ORDER BY F_GYO");
        // Each file read in one transaction, as the load holds one on each.
        sqlite3_exec(raw.card, "BEGIN", nullptr, nullptr, nullptr);
        Raw::drain(top);
        Raw::drain(lands);
        // Card numbers the lands 1 to 11, so the loop counter serves as the parent code and
        // nothing has to be kept from the T_TAISHO rows.
        for (int land = 1; land <= kLands; ++land) {
            sqlite3_bind_int(rows, 1, land);
            Raw::drain(rows);
        }
        sqlite3_exec(raw.card, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_stmt* item = Raw::prepare(raw.hijun, "SELECT * FROM T_MAIN WHERE F_KBN = 1 AND F_CHIIKI_KBN = 1 AND "
                                                     "F_JR_KBN = 1 AND F_JYOKYO_FUGOU = 1 AND F_RUIJI_FUGOU = '' AND "
                                                     "F_HIJUN_NAME = ? AND F_YOUTO_NAME = ? AND F_JYOKEN_NAME = ? "
                                                     "AND F_KOMOKU_NAME = ?");
        sqlite3_stmt* midashi = Raw::prepare(raw.hijun, "SELECT * FROM T_MIDASHI WHERE F_PARENT_CODE = ? ORDER BY F_ROW");
        sqlite3_stmt* kakusa = Raw::prepare(raw.hijun, "SELECT * FROM T_KAKUSA WHERE F_PARENT_CODE = ? ORDER BY F_COL, F_ROW");
        sqlite3_stmt* jyoken = Raw::prepare(raw.hijun, "SELECT * FROM T_JYOKEN WHERE F_PARENT_CODE = ? ORDER BY F_COL, F_ROW");
        sqlite3_exec(raw.hijun, "BEGIN", nullptr, nullptr, nullptr);
        for (qsizetype n = 0; n < c.flagged.size(); ++n) {
            Raw::bindText(item, 1, kHijun);
            Raw::bindText(item, 2, kYouto);
            Raw::bindText(item, 3, c.flagged[n].first);
            Raw::bindText(item, 4, c.flagged[n].second);
            Raw::drain(item);
            for (sqlite3_stmt* child : {midashi, kakusa, jyoken}) {
                // The T_MAIN code of flagged item n is n + 1, as Card inserted it, and its child
                // rows carry that code as their parent.
                sqlite3_bind_int(child, 1, int(n + 1));
                Raw::drain(child);
            }
        }
        sqlite3_exec(raw.hijun, "COMMIT", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* st : {rows, top, lands, item, midashi, kakusa, jyoken})
            sqlite3_finalize(st);
    }
}

// For each entry, deletes the old factor rows, inserts a full new set and updates the parent row,
// with all twelve entries in one transaction.
void RawSave(benchmark::State& state)
{
    Raw raw;
    const auto& items = YouinItemCatalogue::items(1, 1);
    const QByteArray insertSql = "INSERT INTO %1 (F_CODE, F_PARENT_CODE, F_JYOKEN_NAME, F_KOMOKU_NAME, F_PRINT_KBN, "
                                 "F_DATA, F_RANK, F_SHUSEI_KAKUSA, F_CALC_KAKUSA) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?)";
    for (auto _ : state) {
        sqlite3_exec(raw.card, "BEGIN", nullptr, nullptr, nullptr);
        for (int entry = 0; entry <= kLands; ++entry) {
            const QByteArray table = entry == 0 ? "T_JYOKYO_HYOJUN" : "T_TAISHO_HYOJUN";
            const int parent = entry == 0 ? 1 : entry;
            sqlite3_stmt* del = Raw::prepare(raw.card, "DELETE FROM " + table + " WHERE F_PARENT_CODE = ?");
            sqlite3_bind_int(del, 1, parent);
            sqlite3_step(del);
            sqlite3_finalize(del);
            sqlite3_stmt* max = Raw::prepare(raw.card, "SELECT MAX(F_CODE) FROM " + table);
            sqlite3_step(max);
            // Read after the delete, so numbering continues from the rows that remain. If none do,
            // MAX is NULL, which reads as 0, and the first new code is 1.
            int code = sqlite3_column_int(max, 0);
            sqlite3_finalize(max);
            // Prepared once per entry and rerun for each item; the table name is substituted as
            // text because it cannot be a bound parameter.
            sqlite3_stmt* insert = Raw::prepare(raw.card, QByteArray(insertSql).replace("%1", table).constData());
            for (qsizetype i = 0; i < items.size(); ++i) {
                sqlite3_bind_int(insert, 1, ++code);
                sqlite3_bind_int(insert, 2, parent);
                Raw::bindText(insert, 3, items[i].jyokenName);
                Raw::bindText(insert, 4, items[i].komokuName);
                Raw::bindText(insert, 5, QString::number(i));
                Raw::bindText(insert, 6, kRanks[i % 3]);
                sqlite3_bind_double(insert, 7, 0);
                // The differences are constants, so the baseline measures writing alone and no
                // calculation.
                sqlite3_bind_double(insert, 8, 2.5);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            // Entry 0 stores a price in T_JYOKYO, while a land stores its two differences and
            // price in T_TAISHO; in both the bound code is the parent of the rows just inserted.
            sqlite3_stmt* update = Raw::prepare(raw.card, entry == 0
                ? "UPDATE T_JYOKYO SET F_HYOKA_KAKAKU = 100000 WHERE F_CODE = ?"
                : "UPDATE T_TAISHO SET F_HYOJUN_SHUSEI_KAKUSA = 1, F_HYOJUN_CALC_KAKUSA = 2, F_SHISAN_KAKAKU = 3 "
                  "WHERE F_CODE = ?");
            sqlite3_bind_int(update, 1, parent);
            sqlite3_step(update);
            sqlite3_finalize(update);
        }
        sqlite3_exec(raw.card, "COMMIT", nullptr, nullptr, nullptr);
    }
}

} // namespace

// Benchmarks run in the order registered, so both loads read the rows as Card wrote them, and the
// two grid benchmarks load what the saves left. Fixed iteration counts give each side of a pair
// the same number of rounds.
BENCHMARK(LoadData)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(RawLoad)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(SaveData)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(RawSave)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(GridLayout)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(RankEditEntry1)->Unit(benchmark::kMillisecond)->Iterations(50);

// The grid benchmarks create widgets, which need a QApplication and not just a core application.
int main(int argc, char** argv) { return runBenchmarks<QApplication>(argc, argv); }
