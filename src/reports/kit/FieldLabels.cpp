#include "reports/kit/FieldLabels.h"

#include "widgets/report/ReportTemplate.h"
#include "youin/YouinSlots.h"

namespace FieldLabels {

QString Of(const ReportTemplate& form, const QString& field)
{
    const int index = form.fieldIndex(field);
    const QString label = index < 0 ? QString() : form.fields()[index].label;
    return label.isEmpty() ? field : label;
}

QString OfColumn(const QString& column)
{
    if (const YouinSlots::Slot* slot = YouinSlots::slotOfNumberColumn(column))
        return slot->caption;
    if (column == QLatin1String("F_CHIIKI_KBN"))
        return QStringLiteral("地域の種別");
    return column;
}

} // namespace FieldLabels
