#include "records/StoredCell.h"

#include "foundation/StoredNumber.h"
#include "platform/VbError.h"
#include "records/MduTBL.h"

#include <algorithm>
#include <cmath>


void StoredCell::ofKind(ColumnKind kind, const char* reader) const
{
    if (m_column->kind != kind)
        throw VbError(VbError::TypeMismatch, QStringLiteral("%1 is not read by %2").arg(m_column->fieldName, QLatin1String(reader)));
}

double StoredCell::Number() const
{
    ofKind(ColumnKind::Figure, "Number");
    if (m_value.isNull() && m_column->figure)
        return StoredNumber::NotComputed();
    return StoredNumber::Read(m_value);
}

namespace {

// Why a figure read is none.
QString whyNone(double n)
{
    return std::isnan(n) && !StoredNumber::IsOutOfRange(n) ? QStringLiteral("数値ではありません") : QStringLiteral("範囲外の数値です");
}

} // namespace

StoredValue::Reading<double> StoredCell::Figure() const
{
    const double n = Number();
    if (m_value.isNull())
        return {};
    if (StoredNumber::Holds(n))
        return {n, {}};
    return {std::nullopt, whyNone(n)};
}

StoredValue::Reading<qint32> StoredCell::Whole() const
{
    const double n = Number();
    if (const std::optional<qint32> whole = StoredNumber::Whole(Variant(n)))
        return {whole, {}};
    return {std::nullopt, whyNone(n)};
}

StoredValue::Reading<qint32> StoredCell::Key() const
{
    ofKind(ColumnKind::Key, "Key");
    return StoredValue::Key(m_value);
}

QString StoredCell::KeyNamed() const
{
    const StoredValue::Reading<qint32> key = Key();
    if (key.read())
        return QString::number(*key.value);
    const QString named = Named();
    return named.isEmpty() ? key.blank : named;
}

StoredValue::Reading<qint32> StoredCell::Code() const
{
    ofKind(ColumnKind::Code, "Code");
    if (m_column->codeDefaultByRow)
        throw VbError(VbError::TypeMismatch, QStringLiteral("%1 is read with its row's default").arg(m_column->fieldName));
    return StoredValue::Code(*m_column, m_value, m_column->codeDefault);
}

StoredValue::Reading<qint32> StoredCell::Code(qint32 rowDefault) const
{
    ofKind(ColumnKind::Code, "Code");
    return StoredValue::Code(*m_column, m_value, rowDefault);
}

StoredValue::Reading<qint32> StoredCell::CaseNumber() const
{
    ofKind(ColumnKind::CaseNumber, "CaseNumber");
    return StoredValue::CaseNumber(m_value);
}

StoredValue::Reading<QDate> StoredCell::Date() const
{
    ofKind(ColumnKind::Date, "Date");
    return StoredValue::Date(m_value);
}

QString StoredCell::DateDigits() const
{
    ofKind(ColumnKind::Date, "DateDigits");
    const QString text = m_value.isString() ? m_value.toString() : QString();
    const bool digits = text.size() == 8 && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    return digits ? text : QString();
}

StoredValue::Reading<qint32> StoredCell::DatePart() const
{
    ofKind(ColumnKind::DateParts, "DatePart");
    return StoredValue::DatePart(m_value);
}

QString StoredCell::Text() const
{
    if (m_column->kind != ColumnKind::Text && !(m_column->kind == ColumnKind::DateParts && m_column->text))
        ofKind(ColumnKind::Text, "Text");
    return m_value.isNull() ? QString() : m_value.toString();
}

StoredValue::Reading<QString> StoredCell::Symbol() const
{
    if (m_column->kind == ColumnKind::Text)
        return {Text(), {}};
    if (m_value.isNull())
        return {QString(), {}};
    const StoredValue::Reading<qint32> n = Whole();
    if (!n.read())
        return {std::nullopt, n.blank};
    return {QString::number(*n.value), {}};
}

QString StoredCell::Named() const
{
    return StoredValue::Named(m_value);
}

QString StoredCell::NamedWith(const QString& why) const
{
    const QString named = Named();
    return named.isEmpty() ? why : named + QStringLiteral("：") + why;
}

QString StoredCell::Unshown(const QString& caption, const QString& why) const
{
    return QStringLiteral("%1（%2）").arg(caption, NamedWith(why));
}

bool StoredCell::Differs(const Variant& value) const
{
    const Variant& a = m_value;
    const Variant& b = value;
    if (a.isNull() || b.isNull())
        return true;
    if (a.isEmpty() && b.isEmpty())
        return false;
    const bool aText = a.isString() || (a.isEmpty() && b.isString());
    const bool bText = b.isString() || (b.isEmpty() && a.isString());
    if (aText != bText)
        return true;
    if (aText)
        return a.toString() != b.toString();
    return a.toDouble() != b.toDouble();
}

bool StoredCell::SameAs(const StoredCell& other) const
{
    const auto text = [](const Variant& v) { return v.isNull() ? QString() : v.toString(); };
    return text(m_value) == text(other.m_value);
}

QString UnshownNote(const QStringList& values)
{
    return values.isEmpty() ? QString()
                            : QStringLiteral("次の値は表示できないため、空欄にしました。\r\n\r\n") + values.join(QStringLiteral("\r\n"));
}

StoredValue::Reading<StoredValue::EraDay> DateOfParts(const StoredCell& era, const StoredCell& year, const StoredCell& month,
                                                      const StoredCell& day)
{
    for (const StoredCell* part : {&era, &year, &month, &day})
        if (part->Column().kind != ColumnKind::DateParts)
            throw VbError(VbError::TypeMismatch, QStringLiteral("%1 is no date part").arg(part->Column().fieldName));
    const auto number = [](const StoredCell& part) -> StoredValue::Reading<qint32> { return part.DatePart(); };
    return StoredValue::DateParts(era.Text(), number(year), number(month), number(day));
}

std::array<std::optional<qint32>, 3> ShownDateParts(const StoredCell& era, const StoredCell& year, const StoredCell& month,
                                                    const StoredCell& day, const QString& caption, QStringList& unshown)
{
    std::array<std::optional<qint32>, 3> parts{year.DatePart().value, month.DatePart().value, day.DatePart().value};
    if (parts[0] && parts[1] && parts[2] && MduTBL::DatePartsError(era.Text(), *parts[0], *parts[1], *parts[2]).isEmpty())
        return parts;
    unshown << QStringLiteral("%1（%2%3年%4月%5日：日付になりません）")
                   .arg(caption, era.Text(), year.Named(), month.Named(), day.Named());
    // a part that is no such part on its own (month 13, day 0) is blank and the others stay;
    // parts that are each one but together name no day are all blank
    const qint32 highest[] = {99, 12, 31};
    bool each = true;
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i] && (*parts[i] < 1 || *parts[i] > highest[i])) {
            parts[i].reset();
            each = false;
        } else if (!parts[i]) {
            each = false;
        }
    return each ? std::array<std::optional<qint32>, 3>{} : parts;
}
