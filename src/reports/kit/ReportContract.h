#pragma once
// What a page's code writes into its template: the template's name, every field name the code
// can set text into, and the fields it only shows or hides. The page code builds its names from the same tables, so the contract test that checks
// these names against the shipped template checks the code.
#include <QString>
#include <QStringList>

struct ReportContract {
    QString templateName;
    QStringList fields;
    QStringList marks{}; // fields the code only shows: marks of the template, hidden at first
    QStringList shown{}; // other fields the code only shows or hides
};
