// The record layer and a case import run, linked against the core libraries alone and run in a
// QCoreApplication: what a tool without windows can use.
#include "import/CaseFolderCopy.h"
#include "records/RecordAccess.h"
#include "import/CaseImportRun.h"
#include "platform/database/Dao.h"
#include "records/ClsTesvarKouki.h"
#include "records/ClsTKen.h"
#include "records/MduClsTSub.h"
#include "records/TableRows.h"
#include "../records/RecordTestSupport.h"

#include <QCoreApplication>
#include <QHash>

#include <gtest/gtest.h>

namespace {

// Three published land prices of a price list, every one marked.
class ThreePrices : public CaseImportSource {
public:
    ThreePrices()
    {
        // Item k of the layout stands in column k + 1. Column 1 carries no field, hence one column
        // more than items; with 40 items there would be 41 columns, and item 1 would be in column
        // 2.
        ClsTesvarKouki layout;
        m_cols = layout.ItemCount() + 1;
        for (qint32 k = 1; k <= layout.ItemCount(); ++k)
            m_fieldOfCol.insert(k + 1, layout.ColName(k));
    }
    qint32 RowCount() const override { return 3; }
    qint32 ColCount() const override { return m_cols; }
    bool Marked(qint32) const override { return true; }
    Variant Cell(qint32 col, qint32 row) const override
    {
        // On a const hash this lookup gives an empty name for an unknown column, such as column 1,
        // and inserts nothing. Such a cell falls through to the number at the end.
        const QString& f = m_fieldOfCol[col];
        if (f == QLatin1String("F_NUMBER1"))
            return Variant(QStringLiteral("千代田"));
        // The row number goes into this field, so the three rows differ in it while their texts
        // are the same.
        if (f == QLatin1String("F_NUMBER3"))
            return Variant(qint32(row));
        if (f == QLatin1String("F_JITEN"))
            return Variant(QStringLiteral("2023/01/01"));
        if (f == QLatin1String("F_YOUTO"))
            return Variant(QStringLiteral("１住居"));
        if (f == QLatin1String("F_KEN_NAME") || f == QLatin1String("F_SHI_NAME") || f == QLatin1String("F_SHOZAI1"))
            return Variant(QStringLiteral("東京都千代田区"));
        // Any field not named above gets a plain number that depends on the row: row 2 gives 200.
        return Variant(qint32(100 * row));
    }

private:
    qint32 m_cols = 0;
    QHash<qint32, QString> m_fieldOfCol;
};

} // namespace

TEST(CoreLibraries, RunWithoutAGuiApplication)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    // The check goes by class name, so the test needs no header or symbol of the GUI library.
    EXPECT_FALSE(QCoreApplication::instance()->inherits("QGuiApplication"));
}

TEST(CoreLibraries, ARecordClassWritesAndReadsItsRow)
{
    TempDir dir;
    auto db = dao::Database::create(dir.file(QStringLiteral("Mst.MDB")));
    ClsTKen ken;
    createTableOf(*db, ken);
    ken.Clear();
    ken.COLDATA("F_CODE", 13);
    ken.COLDATA("F_NAME", "東京都");
    insertRow(*db, ken);

    // A second object reads the row, so the name compared below comes from the database and not
    // from what was set on ken.
    ClsTKen read;
    ASSERT_TRUE(readRow(*db, read, {{QStringLiteral("F_CODE"), Variant(13)}}));
    EXPECT_EQ(RecordAccess::Value(read, "F_NAME").toString(), QStringLiteral("東京都"));
}

TEST(CoreLibraries, ACaseImportRunWritesEveryMarkedRow)
{
    TempDir dir;
    auto db = dao::Database::create(dir.file(QStringLiteral("Hikaku.MDB")));
    // These objects serve as patterns for the two tables. The unique_ptr takes ownership of what
    // the two factory calls return. The number 1 given to both is also given to the run below, and
    // the three must agree.
    const std::unique_ptr<RecordBase> kase(CaseFolderCopy::NewCase(1));
    const std::unique_ptr<RecordBase> factor(CaseFolderCopy::NewFactorRow(1));
    createTableOf(*db, *kase);
    createTableOf(*db, *factor);

    CaseImportRun run(*db, 1, CaseImportFile::PriceList, 2);
    // The counter is captured by reference and must outlive the run. The lambda has no receiver
    // object, so it is called directly at each signal and needs no event loop.
    int steps = 0;
    QObject::connect(&run, &CaseImportRun::Step, [&steps] { ++steps; });
    const CaseImportReport report = run.Run(ThreePrices());
    EXPECT_EQ(report.Written, 3);
    EXPECT_TRUE(report.Problems.isEmpty()) << report.Problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(steps, 3);
    // Counting the rows in the table checks the report's own figure of 3 against what was really
    // stored.
    auto cases = db->openSnapshot(QStringLiteral("SELECT COUNT(*) AS N FROM T_KOUJI"));
    EXPECT_EQ(RecordAccess::Field(*cases, QStringLiteral("N")).toLong(), 3);
}
