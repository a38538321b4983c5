#pragma once
// Comparison cases of one kind between the Hikaku.MDB of two folders: the listing of a source
// database and the copy of one case with its factor rows.
#include "records/ComparisonCaseRecord.h"
#include "records/CopyAnswer.h"

#include <QList>
#include <functional>
#include <memory>

namespace CaseFolderCopy {

struct ListedCase {
    qint32 Code = 0;
    QString Number;       // MduValmora::CaseNumberText
    QString Jiten;        // F_JITEN's day as "YYYYMMDD"; "" for none
    qint32 ChiikiKbn = 0;
    QString Unshown;      // F_JITEN when it names no day, as StoredCell::Unshown names it
};

// The case and factor-row objects of a kind (1 to 4).
std::unique_ptr<ComparisonCaseRecord> NewCase(qint32 eHikakuKbn);
std::unique_ptr<FactorRowRecord> NewFactorRow(qint32 eHikakuKbn);

// Every case of the kind, ordered by F_NUMBER1, F_NUMBER2, F_NUMBER3, F_JITEN.
QList<ListedCase> ListCases(dao::Database& db, qint32 eHikakuKbn);

// Writes the source case into the target: inserted when its number is new there; else, by the
// remembered answer or the question `ask` (target F_CODE as text) answers, overwritten (keeping
// the target's F_CODE) or left. True when written; bCancel set on Cancel. `answer` keeps the
// last answer between calls.
bool CopyCase(dao::Database& target, ComparisonCaseRecord& source, ComparisonCaseRecord& targetCase,
              CopyAnswer& answer, bool& bCancel, const std::function<CopyAnswer(const QString&)>& ask);
// Replaces the target case's factor rows by copies of the source case's.
void CopyFactorRows(dao::Database& source, dao::Database& target, qint32 eHikakuKbn, qint32 sourceCode,
                    const StoredCopy& targetCode);

} // namespace CaseFolderCopy
