#pragma once
#include "records/RecordBase.h"

// Municipalities (T_SHI) of the master database; F_PARENT_CODE is the prefecture.
class ClsTShi : public RecordBase {
public:
    ClsTShi() : RecordBase(QStringLiteral("T_SHI")) {}
};
