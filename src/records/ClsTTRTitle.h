#pragma once
#include "records/RecordBase.h"

// The title row of a card (T_TITLE): heading, price date, author, attached documents and print
// options. The card holds one row, with F_CODE 1.
class ClsTTRTitle : public RecordBase {
public:
    ClsTTRTitle() : RecordBase(QStringLiteral("T_TITLE")) {}
    // A new title: zeros and empty texts, today's era date, the company name and address of the
    // system settings, the first five attached documents and F_KAMI3 1. F_CODE stays 0.
    void Clear() override;
    // The price date "YYYYMMDD" its era and parts spell, whether or not it is a day; "" for an
    // empty era or a part that is no whole number.
    QString KakakuJiten() const;
    using RecordBase::ReadPrimary;
};
