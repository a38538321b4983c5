#pragma once
// One field of a unified-format layout: one item of a line.
#include "platform/Variant.h"

#include <QString>
#include <cstdint>

struct UniFmtField {
    QString FieldName;
    QString ColName;
    QString FieldType;
    std::int32_t Length = 0;
    std::int32_t Length2 = 0;
    std::int32_t SignKind = 0; // 0 unsigned, 1 signed, 2 text
    QString ColCaption;
    QString LongName;
    QString MaxValue;
    QString MinValue;
    std::int32_t SmallNum = 0;
    std::int32_t NaviNo = 0;
    Variant Value;
    std::int16_t Dirty = 0;
    std::int16_t ZeroPad = 0;

    bool Text = false; // FieldType "String" or "Memo", set with it

    bool isText() const { return Text; }
};
