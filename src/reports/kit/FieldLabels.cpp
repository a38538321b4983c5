#include "reports/kit/FieldLabels.h"

#include "widgets/report/ReportTemplate.h"

#include <QRegularExpression>

namespace FieldLabels {

QString Of(const ReportTemplate& form, const QString& field)
{
    const int index = form.fieldIndex(field);
    const QString label = index < 0 ? QString() : form.fields()[index].label;
    return label.isEmpty() ? field : label;
}

QString OfColumn(const QString& column)
{
    // The slots as the case-selection screen captions them.
    static const QRegularExpression slot(QStringLiteral("^F_(TJIREI|SJIREI)_0([1-5])_NO1$"));
    if (const auto m = slot.match(column); m.hasMatch())
        return (m.captured(1) == QLatin1String("TJIREI") ? QStringLiteral("取引事例－") : QStringLiteral("収益還元地－"))
               + QChar(0xFF10 + m.captured(2).toInt());
    if (column == QLatin1String("F_KOUJI_NO1"))
        return QStringLiteral("公示地");
    if (column == QLatin1String("F_KIJUN_NO1"))
        return QStringLiteral("基準地");
    if (column == QLatin1String("F_CHIIKI_KBN"))
        return QStringLiteral("地域の種別");
    return column;
}

} // namespace FieldLabels
