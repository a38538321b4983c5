/*
 * Opens a land price list and works out its price date from the header line, leaving the reader at
 * the first record.
 */
#include "records/ClsTesvarKouki.h"

#include "platform/Val.h"
#include "platform/Variant.h"
#include "records/ClsTextFile.h"

namespace {

// An era year of the form "H31" or "R2" as the western year; any other text unchanged.
QString westernYear(const QString& year)
{
    // "H31" gives 31 + 1988 = 2019 and "R2" gives 2 + 2018 = 2020.
    if (year.startsWith(QLatin1Char('H')))
        return Variant(ValLeading(year.mid(1)) + 1988).toString();
    if (year.startsWith(QLatin1Char('R')))
        return Variant(ValLeading(year.mid(1)) + 2018).toString();
    return year;
}

} // namespace

QString ClsTesvarKouki::ReadError() { return textFile().ErrorText(); }

bool ClsTesvarKouki::ReadOpenText(const QString& szPath)
{
    if (!RecordBase::ReadOpenText(szPath))
        return false;
    const QStringList header = textFile().FileReadGetLine().split(QLatin1Char(','));
    // Third item "R2" and fourth "公示" make "20200101". A header of fewer than three items leaves
    // both values empty; an unknown kind leaves the year alone.
    m_kakakuJiten = header.size() >= 3 ? westernYear(header[2]) : QString();
    m_koujiKijunKbn = header.size() >= 4 ? header[3] : QString();
    if (m_koujiKijunKbn == QStringLiteral("公示"))
        m_kakakuJiten += QStringLiteral("0101");
    else if (m_koujiKijunKbn == QStringLiteral("基準"))
        m_kakakuJiten += QStringLiteral("0701");
    textFile().FileReadGetLine(); // the captions
    return true;
}
