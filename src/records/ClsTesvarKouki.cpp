#include "records/ClsTesvarKouki.h"

#include "platform/Variant.h"
#include "records/ClsTextFile.h"

namespace {

// The number at the start of a text, as far as it reads as one; 0 when it has no digits.
double leadingNumber(const QString& text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] == QLatin1Char(' '))
        ++end;
    if (end < text.size() && (text[end] == QLatin1Char('+') || text[end] == QLatin1Char('-')))
        ++end;
    bool point = false;
    for (; end < text.size(); ++end) {
        const QChar c = text[end];
        if (c == QLatin1Char('.') && !point)
            point = true;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
    }
    bool ok = false;
    const double value = text.left(end).trimmed().toDouble(&ok);
    return ok ? value : 0;
}

// An era year of the form "H31" or "R2" as the western year; any other text unchanged.
QString westernYear(const QString& year)
{
    if (year.startsWith(QLatin1Char('H')))
        return Variant(leadingNumber(year.mid(1)) + 1988).toString();
    if (year.startsWith(QLatin1Char('R')))
        return Variant(leadingNumber(year.mid(1)) + 2018).toString();
    return year;
}

} // namespace

QString ClsTesvarKouki::ReadError() { return textFile().ErrorText(); }

bool ClsTesvarKouki::ReadOpenText(const QString& szPath)
{
    if (!RecordBase::ReadOpenText(szPath))
        return false;
    const QStringList header = textFile().FileReadGetLine().split(QLatin1Char(','));
    m_kakakuJiten = header.size() >= 3 ? westernYear(header[2]) : QString();
    m_koujiKijunKbn = header.size() >= 4 ? header[3] : QString();
    if (m_koujiKijunKbn == QStringLiteral("公示"))
        m_kakakuJiten += QStringLiteral("0101");
    else if (m_koujiKijunKbn == QStringLiteral("基準"))
        m_kakakuJiten += QStringLiteral("0701");
    textFile().FileReadGetLine(); // the captions
    return true;
}
