#include "records/HijunChildRecord.h"

bool HijunChildRecord::ReadOtherKey(dao::Database& obDB)
{
    return guarded([&] { return readByColumns(obDB, m_keyColumns); });
}

bool HijunChildRecord::DeleteParentCode(dao::Database& obDB)
{
    return guarded([&] { return RecordBase::DeleteParentCode(obDB); });
}
