/*
 * Reads and writes cases through record objects picked by the kind number, so one path serves the
 * tables of all four kinds. CopyCase settles the case row and may ask the user; CopyFactorRows
 * then works from the two case codes its caller passes. Neither opens a transaction here, so
 * grouping the two steps is up to the caller.
 */
#include "import/CaseFolderCopy.h"

#include "foundation/MduValmora.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKouji.h"
#include "records/ClsTShueki.h"
#include "records/ClsTToriJirei.h"
#include "records/MduValmoraCase.h"

namespace CaseFolderCopy {

namespace {
const QString kCode = QStringLiteral("F_CODE");
const QString kParent = QStringLiteral("F_PARENT_CODE");
}

// Kind 4 falls under default, and so does a number outside 1 to 4. NewFactorRow must branch the
// same way, or a case would get the factor rows of another kind.
std::unique_ptr<ComparisonCaseRecord> NewCase(qint32 eHikakuKbn)
{
    switch (eHikakuKbn) {
    case 1: return std::make_unique<ClsTKouji>();
    case 2: return std::make_unique<ClsTKijun>();
    case 3: return std::make_unique<ClsTToriJirei>();
    default: return std::make_unique<ClsTShueki>();
    }
}

std::unique_ptr<FactorRowRecord> NewFactorRow(qint32 eHikakuKbn)
{
    switch (eHikakuKbn) {
    case 1: return std::make_unique<ClsTKoujiHyojun>();
    case 2: return std::make_unique<ClsTKijunHyojun>();
    case 3: return std::make_unique<ClsTToriJireiHyojun>();
    default: return std::make_unique<ClsTShuekiHyojun>();
    }
}

QList<ListedCase> ListCases(dao::Database& db, qint32 eHikakuKbn)
{
    const auto record = NewCase(eHikakuKbn);
    QList<ListedCase> cases;
    auto rs = db.openSnapshot(QStringLiteral("SELECT * FROM %1 ORDER BY \"F_NUMBER1\", \"F_NUMBER2\", \"F_NUMBER3\", \"F_JITEN\"")
                                  .arg(dao::quoteIdent(record->TableName())));
    for (; !rs->eof(); rs->moveNext()) {
        // One record object serves the whole listing, so it is emptied before the next row is read
        // into it.
        record->Clear();
        record->RsToObj(*rs);
        const StoredCell jiten = record->Cell(QStringLiteral("F_JITEN"));
        const StoredValue::Reading<QDate> date = jiten.Date();
        // A code or region kind that yields no value is listed as -1. A date of 1 April 2011 is
        // listed as "20110401".
        cases << ListedCase{record->Cell(kCode).Whole().value.value_or(-1), MduValmora::CaseNumberText(*record, eHikakuKbn),
                            date.value ? date.value->toString(QStringLiteral("yyyyMMdd")) : QString(),
                            record->Cell(QStringLiteral("F_CHIIKI_KBN")).Key().value.value_or(-1),
                            date.read() ? QString() : jiten.Unshown(jiten.Column().caption, date.blank)};
    }
    return cases;
}

bool CopyCase(dao::Database& target, ComparisonCaseRecord& source, ComparisonCaseRecord& targetCase,
              CopyAnswer& answer, bool& bCancel, const std::function<CopyAnswer(const QString&)>& ask)
{
    targetCase.CopyData(source);
    // The number to look for is the one just copied in. On a hit targetCase holds the target's own
    // row, so its F_CODE is taken before the source is copied over it again.
    if (!targetCase.ReadNo(target))
        return targetCase.InsertRec(target);
    const StoredCell code = targetCase.Cell(kCode);
    targetCase.CopyData(source);
    // Without the target's own code the update would carry the source's F_CODE, and the factor
    // rows hang on that code.
    targetCase.COLDATA(kCode, code.Copy());
    // The two "all" answers last for later calls; after any other answer the next clash asks
    // again.
    if (answer != CopyAnswer::OverWriteAll && answer != CopyAnswer::SkipAll)
        answer = ask(code.Named());
    switch (answer) {
    case CopyAnswer::OverWrite:
    case CopyAnswer::OverWriteAll: return targetCase.UpdateRec(target);
    case CopyAnswer::Cancel: bCancel = true; return false;
    // Both skip answers end here. bCancel is not reset in this function, so the caller clears it
    // beforehand.
    default: return false;
    }
}

void CopyFactorRows(dao::Database& source, dao::Database& target, qint32 eHikakuKbn, qint32 sourceCode,
                    const StoredCopy& targetCode)
{
    const auto row = NewFactorRow(eHikakuKbn);
    row->COLDATA(kParent, targetCode);
    // The delete goes by the parent code set just above. It runs even when the source case has no
    // rows, which leaves the target case with none.
    row->DeleteParentCode(target);
    auto rs = source.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE \"F_PARENT_CODE\" = ? ORDER BY \"F_CODE\"")
                                      .arg(dao::quoteIdent(row->TableName())),
                                  {Variant(sourceCode)});
    for (; !rs->eof(); rs->moveNext()) {
        row->Clear();
        row->RsToObj(*rs);
        // Reading the source row brought in the source's parent code, so the target's is set again
        // for each row.
        row->COLDATA(kParent, targetCode);
        row->InsertRec(target);
    }
}

} // namespace CaseFolderCopy
