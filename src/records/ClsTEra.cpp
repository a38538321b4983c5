/*
 * Checks a column's name or number before asking the base class, so that a bad one gives an empty
 * string; ColName accepts 1 to ItemCount().
 */
#include "records/ClsTEra.h"

QString ClsTEra::ColTitle(const Variant& vIndexOrString) const
{
    return CheckIndex(vIndexOrString) ? RecordBase::ColTitle(vIndexOrString) : QString();
}

QString ClsTEra::ColType(const Variant& vIndexOrString) const
{
    return CheckIndex(vIndexOrString) ? RecordBase::ColType(vIndexOrString) : QString();
}

QString ClsTEra::ColName(qint32 lnIndex) const
{
    return lnIndex >= 1 && lnIndex <= ItemCount() ? RecordBase::ColName(lnIndex) : QString();
}
