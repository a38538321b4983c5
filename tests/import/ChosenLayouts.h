#pragma once
// Every cell of both choice tables: the form, survey kind, file name and layout it chooses.
#include "import/UniFmtLayouts.h"

#include <QList>
#include <QString>

struct ChosenLayout {
    UniFmtLayouts::Form form;
    std::int32_t kind; // 1 or 2
    QString fileName;  // with the letter of the kind where the name takes one
    QString layout;
    std::int32_t count;
};

inline QList<ChosenLayout> chosenLayouts()
{
    using UniFmtLayouts::Form;
    QList<ChosenLayout> out;
    for (const Form form : {Form::F2011, Form::F2006})
        for (const auto& row : UniFmtLayouts::Dispatch(form))
            for (int column = 0; column < 2; ++column)
                if (!row.Layout[column].isEmpty()) {
                    const std::int32_t kind = column + 1;
                    QString name = row.FileName;
                    name.replace(QStringLiteral("{x}"), kind == 1 ? QStringLiteral("c") : QStringLiteral("k"));
                    out.append({form, kind, name, row.Layout[column], row.Count[column]});
                }
    return out;
}
