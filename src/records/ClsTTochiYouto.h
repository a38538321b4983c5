#pragma once
#include "records/RecordBase.h"

// Land-use kinds (T_TOCHIYOUTO) of the master database; lists go by F_DISPCODE, not F_CODE.
class ClsTTochiYouto : public RecordBase {
public:
    ClsTTochiYouto() : RecordBase(QStringLiteral("T_TOCHIYOUTO")) {}
};
