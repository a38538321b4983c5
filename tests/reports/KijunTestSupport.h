#pragma once
// What the criteria-sheet tests share: a card folder with Terrion.MDB and Hijun.MDB, comparison-
// table items with their condition cells, and the sheets of a region printed onto recording pages.
#include "../regions/CaseDbFixture.h"
#include "records/ColumnTable.h"
#include "records/RecordAccess.h"
#include "reports/kijun/KijunFrame.h"
#include "reports/kijun/KijunItems.h"
#include "reports/kit/ReportRun.h"
#include "SurveyTestSupport.h"
#include "TempDir.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// A condition cell: rank row, condition column, stored text.
struct TableCell {
    int row;
    int col;
    QString value;
};

struct KijunCard : ::testing::Test {
    TempDir dir;
    dao::DatabasePtr card, hijun;
    ReportRun run; // the run the sheets write through
    QMap<QString, Variant> title; // title-row columns the sheets read
    QHash<QString, QString> printTitles;

    void SetUp() override
    {
        card = CaseDb::createCard(dir.path());
        hijun = CaseDb::createHijun(dir.path());
    }
    void TearDown() override
    {
        for (const dao::DatabasePtr& open : dao::Database::openDatabases())
            open->close();
    }

    // No comparison-table item and no title setting, for the next case of a table.
    void reset()
    {
        hijun->execute(u"DELETE FROM \"T_MAIN\""_s);
        hijun->execute(u"DELETE FROM \"T_JYOKEN\""_s);
        title.clear();
        printTitles.clear();
    }

    // The key of the tables of a neighbourhood 1 ("表") or of a similar region (symbol given).
    struct Key {
        Key(qint32 kbn_, qint32 kind_, const QString& use_, const QString& hijunName_ = u"表"_s, qint32 jrKbn_ = 1,
            qint32 jyokyoFugou_ = 1, const QString& ruijiFugou_ = QString())
            : kbn(kbn_), kind(kind_), use(use_), hijunName(hijunName_), jrKbn(jrKbn_), jyokyoFugou(jyokyoFugou_), ruijiFugou(ruijiFugou_)
        {
        }
        qint32 kbn;
        qint32 kind;
        QString use;
        QString hijunName;
        qint32 jrKbn;
        qint32 jyokyoFugou;
        QString ruijiFugou;
    };

    // An item of the table of the key with its cells; its F_CODE.
    qint32 addItem(const Key& key, const QString& cond, const QString& item, const QList<TableCell>& cells)
    {
        ClsTHijunMain main;
        main.Clear();
        const CaseDb::Values values{{"F_KBN", key.kbn},           {"F_CHIIKI_KBN", key.kind},         {"F_JR_KBN", key.jrKbn},
                                    {"F_JYOKYO_FUGOU", key.jyokyoFugou}, {"F_RUIJI_FUGOU", key.ruijiFugou}, {"F_HIJUN_NAME", key.hijunName},
                                    {"F_YOUTO_NAME", key.use},    {"F_JYOKEN_NAME", cond},            {"F_KOMOKU_NAME", item}};
        for (const auto& [field, value] : values)
            main.COLDATA(field, value);
        EXPECT_TRUE(main.InsertRec(*hijun));
        const Variant code = RecordAccess::Value(main, u"F_CODE"_s);
        for (const TableCell& c : cells) {
            ClsTHijunJyoken jyoken;
            jyoken.Clear();
            for (const auto& [field, value] : CaseDb::Values{{"F_PARENT_CODE", code}, {"F_ROW", c.row}, {"F_COL", c.col}, {"F_VALUE", c.value}})
                jyoken.COLDATA(field, value);
            EXPECT_TRUE(jyoken.InsertRec(*hijun));
        }
        return code.toLong();
    }

    // Every item the table of the use can print, each cell of rank rows 1 to 6 and columns 1 to 4
    // holding `value`.
    void addEveryItem(const KijunItems::Family& family, const Key& key, const QString& value = u"7"_s)
    {
        dao::Transaction transaction(*hijun);
        QList<TableCell> cells;
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 4; ++c)
                cells.append({r, c, value});
        QSet<QString> done;
        for (const KijunItems::Page& page : family.pages)
            for (const KijunItems::Item& item : page.items) {
                const QString name = item.name(key.use);
                if (!done.contains(item.cond + u'|' + name)) {
                    done.insert(item.cond + u'|' + name);
                    addItem(key, item.cond, name, cells);
                }
            }
        transaction.commit();
    }

    KijunFrame::Context context()
    {
        return {run, hijun.get(), [this](const QString& key) { return printTitles.value(key); },
                [this](const QString& column) {
                    const auto table = ColumnTable::of(u"T_TITLE"_s);
                    return StoredCell(table->columns()[table->indexOf(column) - 1], title.value(column, Variant(QString())));
                }};
    }

    // The page-9 sheet of neighbourhood 1 (standard-land symbol 3) of the kind and use.
    RecordedPages kobetsu(qint32 kind, const QString& use)
    {
        ClsTTRJyokyo row;
        neighbourhood(row, kind, use);
        RecordedPages pages;
        KijunFrame::PrintKijunKobetsuSheet(row, kind, u"表"_s, use, 1, context(), pages);
        return pages;
    }
    // The page-11 sheet of neighbourhood 1 of the kind and use, area table "表".
    RecordedPages chiiki(qint32 kind, const QString& use)
    {
        ClsTTRJyokyo row;
        neighbourhood(row, kind, use);
        RecordedPages pages;
        KijunFrame::PrintKijunChiikiSheet(row, context(), pages);
        return pages;
    }
    static void neighbourhood(ClsTTRJyokyo& row, qint32 kind, const QString& use)
    {
        row.Clear();
        for (const auto& [field, value] : CaseDb::Values{{"F_CODE", 1}, {"F_FUGOU", 1}, {"F_HYOJUN_FUGOU", 3}, {"F_CHIIKI_KBN", kind},
                                                         {"F_YOUTO_NAME", use}, {"F_HYOJUN_HIJUN_NAME", u"表"_s},
                                                         {"F_CHIIKI_HIJUN_NAME", u"表"_s}})
            row.COLDATA(field, value);
    }
};

// The item prefixes ("F_DATA7") a page wrote cells for.
inline QStringList writtenPrefixes(const SurveyRecordingPage& page)
{
    QStringList prefixes;
    for (auto it = page.texts.cbegin(); it != page.texts.cend(); ++it) {
        if (!it.key().startsWith(u"F_DATA"_s))
            continue;
        const QString prefix = it.key().section(u'_', 0, 1);
        if (!prefixes.contains(prefix))
            prefixes << prefix;
    }
    std::sort(prefixes.begin(), prefixes.end(), [](const QString& a, const QString& b) { return a.mid(6).toInt() < b.mid(6).toInt(); });
    return prefixes;
}
