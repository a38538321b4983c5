#pragma once
// The case import run: every marked row of a listing becomes one comparison case of the target
// Hikaku.MDB (updated when its number is there already) with its factor rows. A case is written
// with its factor rows or not at all, and the whole run in one transaction, so that a run
// stopped or failed leaves the database as it was. Rows whose key item is
// empty are skipped and rows that cannot be written are refused; both come back with their
// line numbers.
#include "platform/database/Dao.h"
#include "platform/Variant.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <variant>

// The listing the run reads: rows from 1, columns from 1, column 1 the mark.
class CaseImportSource {
public:
    // A cell's value as Cell gives it, or its text read in place: valid while the call it is
    // handed to lasts.
    using CellRead = std::variant<QStringView, Variant>;

    virtual ~CaseImportSource() = default;
    virtual qint32 RowCount() const = 0;
    virtual qint32 ColCount() const = 0;
    virtual bool Marked(qint32 row) const = 0;
    virtual Variant Cell(qint32 col, qint32 row) const = 0;
    // The `count` cells of a row from column `col` on, each handed to take(i, value) in order, i
    // from 0; by default as Cell gives them.
    virtual void ReadRow(qint32 row, qint32 col, qint32 count,
                         const std::function<void(qint32, const CellRead&)>& take) const;
};

// Which file the listing came from: a price list (item k in column k + 1) or a unified-format
// file (field k of its layout in column k + 3).
enum class CaseImportFile { PriceList, Jirei10H23, Jirei10H18, Jirei31 };

struct CaseImportReport {
    qint32 Written = 0;
    QStringList Problems;   // "<line>行目：<reason>", in line order
    bool Stopped = false;   // Stop was called: nothing was written
};

class CaseImportRun : public QObject {
    Q_OBJECT
public:
    // eHikakuKbn 1 published land, 2 base land, 3 transaction cases, 4 income cases.
    // lineOffset: the file line of grid row 1, less one (the lines before the first record).
    CaseImportRun(dao::Database& target, qint32 eHikakuKbn, CaseImportFile file, qint32 lineOffset);
    ~CaseImportRun() override;

    // The number of marked rows.
    static qint32 MarkedCount(const CaseImportSource& source);
    // Imports every marked row in grid order; Step is raised once per marked row.
    CaseImportReport Run(const CaseImportSource& source);
    // Called from Step: the run ends after this row and writes nothing.
    void Stop() { m_stop = true; }

signals:
    void Step();

private:
    class Impl;
    std::unique_ptr<Impl> d;
    bool m_stop = false;
};
