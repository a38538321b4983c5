#pragma once
// The member of MduValmora that reads a case record.
#include <QString>

#include <functional>

class RecordBase;

namespace MduValmora {

// The printed number of a comparison case: F_NUMBER1－F_NUMBER2－F_NUMBER3 for published and base
// land prices (kinds 1, 2), F_NUMBER1－F_NUMBER3 for transaction and income cases (3, 4), else "".
QString CaseNumberText(const RecordBase& caseRecord, int hikakuKbn);
// The same of a case row read column by column.
QString CaseNumberText(const std::function<QString(const QString& column)>& number, int hikakuKbn);

} // namespace MduValmora
