#pragma once
#include "foundation/RecordBase.h"

// Zoning districts (T_YOUTOCHIIKI) of the master database.
class ClsTYoutoChiiki : public RecordBase {
public:
    ClsTYoutoChiiki() : RecordBase(QStringLiteral("T_YOUTOCHIIKI")) {}
};
