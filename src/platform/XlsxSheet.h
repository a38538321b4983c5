#pragma once
// A spreadsheet file of one sheet: rows of cells from A1, numbers stored as numbers, each column
// as wide as its longest text. Written with libxlsxwriter.
#include "platform/Variant.h"

#include <QList>
#include <QStringList>

class XlsxSheet {
public:
    // Number cells of the column show in the format ("#,##0.00"); "" for the general format.
    void setNumberFormats(const QStringList& formats) { m_formats = formats; }
    // A row of cells: numbers, texts, or Empty/Null for a blank cell.
    void addRow(const QList<Variant>& cells) { m_rows.append(cells); }

    // The width of a column in characters: its longest cell as shown, a double-width character
    // counting two, plus a margin.
    double columnWidth(int column) const;

    // Writes a new file (replacing one of that name); false with the reason in error.
    bool save(const QString& path, QString& error) const;

private:
    QString shownText(const Variant& cell, int column) const;

    QStringList m_formats;
    QList<QList<Variant>> m_rows;
};
