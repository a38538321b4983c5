#pragma once
// A spreadsheet file of one sheet: rows of cells from A1, numbers stored as numbers, each column
// as wide as its longest text. Written with libxlsxwriter, loaded at the first save.
#include "platform/Variant.h"

#include <QList>
#include <QStringList>

class XlsxSheet {
public:
    // The format's limits: characters in a cell, rows in a sheet.
    static constexpr int MaxCellText = 32767;
    static constexpr int MaxRows = 1048576;

    // Number cells of the column show in the format ("#,##0.00"); "" for the general format.
    void setNumberFormats(const QStringList& formats) { m_formats = formats; }
    // A row of cells: numbers, texts, or Empty/Null for a blank cell.
    void addRow(const QList<Variant>& cells) { m_rows.append(cells); }

    // The width of a column in characters: its longest cell as shown, a double-width character
    // counting two, plus a margin.
    double columnWidth(int column) const;

    // Writes the file: into a temporary folder beside `path`, which also holds the library's own
    // temporary files; checked to be a whole package and renamed over `path`, so a failure (a
    // full disk) leaves a previous file as it was. False with the reason in `error`.
    // Every character of a text is kept (those XML cannot hold are escaped as the format says);
    // `notes` tells, in Japanese, what the file could not keep as given: a text cut at the cell
    // limit, a number that is not finite left blank, rows past the sheet's last row continued on
    // further sheets. Empty when everything was kept.
    bool save(const QString& path, QString& error, QStringList& notes) const;

private:
    QString shownText(const Variant& cell, int column) const;

    QStringList m_formats;
    QList<QList<Variant>> m_rows;
};
