#pragma once
#include "records/RecordBase.h"

// Zoning districts (T_YOUTOCHIIKI) of the master database.
class ClsTYoutoChiiki : public RecordBase {
public:
    ClsTYoutoChiiki() : RecordBase(QStringLiteral("T_YOUTOCHIIKI")) {}
};
