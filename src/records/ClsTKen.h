#pragma once
#include "records/RecordBase.h"

// Prefectures (T_KEN) of the master database.
class ClsTKen : public RecordBase {
public:
    ClsTKen() : RecordBase(QStringLiteral("T_KEN")) {}
};
