#include "records/MduValmoraCase.h"

#include "records/RecordBase.h"

namespace MduValmora {

QString CaseNumberText(const RecordBase& caseRecord, int hikakuKbn)
{
    const auto number = [&](const char* field) { return caseRecord.COLDATA(QString::fromLatin1(field)).toString(); };
    const QString dash(QChar(0xFF0D));
    switch (hikakuKbn) {
    case 1: case 2: return number("F_NUMBER1") + dash + number("F_NUMBER2") + dash + number("F_NUMBER3");
    case 3: case 4: return number("F_NUMBER1") + dash + number("F_NUMBER3");
    default: return QString();
    }
}

} // namespace MduValmora
