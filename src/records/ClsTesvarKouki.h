#pragma once
#include "records/RecordBase.h"

// One record of a price list of published (公示) or base (基準) land prices: 49 fields with no
// table behind them. Opening a list reads its header: the price date and the kind of list.
class ClsTesvarKouki : public RecordBase {
public:
    ClsTesvarKouki() : RecordBase(QStringLiteral("KOUKI_LIST")) {}

    // Opens the list and reads its header and caption lines; False when it cannot be opened.
    bool ReadOpenText(const QString& szPath);
    // The price date: the header's price year ("H" and "R" era years made western) followed by
    // "0101" for a list of published prices or "0701" for base prices.
    QString KakakuJiten() const { return m_kakakuJiten; }
    // The kind of list: the header's fourth item as it stands.
    QString KoujiKijunKbn() const { return m_koujiKijunKbn; }
    // Why the last read failed when a line was too long (with its line number); empty otherwise.
    QString ReadError();

private:
    // A list record belongs to no table.
    using RecordBase::CopyData;
    using RecordBase::CopyDataETC;
    using RecordBase::DirtyEvent;
    using RecordBase::TableName;

    QString m_kakakuJiten;
    QString m_koujiKijunKbn;
};
