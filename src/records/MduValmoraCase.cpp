#include "records/MduValmoraCase.h"

#include "records/RecordBase.h"

namespace MduValmora {

QString CaseNumberText(const RecordBase& caseRecord, int hikakuKbn)
{
    return CaseNumberText([&](const QString& column) { return caseRecord.COLDATA(column).toString(); }, hikakuKbn);
}

QString CaseNumberText(const std::function<QString(const QString& column)>& number, int hikakuKbn)
{
    const QString dash(QChar(0xFF0D));
    const QString n1 = QStringLiteral("F_NUMBER1"), n2 = QStringLiteral("F_NUMBER2"), n3 = QStringLiteral("F_NUMBER3");
    switch (hikakuKbn) {
    case 1: case 2: return number(n1) + dash + number(n2) + dash + number(n3);
    case 3: case 4: return number(n1) + dash + number(n3);
    default: return QString();
    }
}

} // namespace MduValmora
