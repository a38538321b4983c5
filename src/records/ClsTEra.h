#pragma once
#include "records/RecordBase.h"

// Eras (T_ERA) of the master database; F_DISPCODE is the day before the era's first day.
// Unlike the other record classes, a column number out of range reads as "" here.
class ClsTEra : public RecordBase {
public:
    ClsTEra() : RecordBase(QStringLiteral("T_ERA")) {}

    QString ColTitle(const Variant& vIndexOrString) const override;
    QString ColType(const Variant& vIndexOrString) const override;
    QString ColName(qint32 lnIndex) const override;
};
