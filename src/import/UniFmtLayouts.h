#pragma once
// The field layouts of the unified-format files and the tables that choose them by file name
// and survey kind. Loaded once from the embedded data and shared by every engine.
#include "import/UniFmtField.h"

#include <QHash>
#include <QList>
#include <QString>

namespace UniFmtLayouts {

enum class Form { F2011, F2006 };

// One row of a choice table; the file name holds "{x}" where the 2011 survey-kind letter goes.
struct DispatchRow {
    QString FileName;
    QString Layout[2];        // layout of the first and the second survey-kind column; empty: none
    std::int32_t Count[2] = {0, 0};
};

const QList<DispatchRow>& Dispatch(Form form);
// The fields of a layout by its procedure name; nullptr when the layout is not shipped.
const QList<UniFmtField>* Layout(Form form, const QString& name);

// Positions (from 0) of a layout's fields by field name and by item path in full width.
struct Keys {
    QHash<QString, std::int32_t> names;
    QHash<QString, std::int32_t> paths;
};
// The keys of a layout, nullptr when the layout is not shipped.
const Keys* LayoutKeys(Form form, const QString& name);
// Names of the shipped layouts of a form.
QStringList LayoutNames(Form form);

} // namespace UniFmtLayouts
