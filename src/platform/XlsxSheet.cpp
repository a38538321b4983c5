#include "platform/XlsxSheet.h"

#include <QFile>
#include <QLocale>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>

namespace {

struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const
    {
        if (workbook)
            workbook_close(workbook);
    }
};

int shownWidth(const QString& text)
{
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() < 0x0100 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) ? 1 : 2;
    return width;
}

int decimalsOf(const QString& format)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : static_cast<int>(format.size() - point - 1);
}

} // namespace

QString XlsxSheet::shownText(const Variant& cell, int column) const
{
    if (cell.isEmpty() || cell.isNull())
        return QString();
    if (cell.isString())
        return cell.toString();
    const QString format = m_formats.value(column);
    if (format.isEmpty())
        return cell.toString();
    const QLocale locale = format.contains(QLatin1Char(',')) ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                             : QLocale::c();
    return locale.toString(cell.toDouble(), 'f', decimalsOf(format));
}

double XlsxSheet::columnWidth(int column) const
{
    int widest = 0;
    for (const QList<Variant>& row : m_rows)
        widest = std::max(widest, shownWidth(shownText(row.value(column), column)));
    return std::min(widest + 2, 100);
}

bool XlsxSheet::save(const QString& path, QString& error) const
{
    QFile::remove(path);
    const QByteArray file = QFile::encodeName(path);
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new(file.constData()));
    if (!workbook) {
        error = QStringLiteral("ファイルを作成できません。");
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), nullptr);
    QList<lxw_format*> formats;
    int columns = 0;
    for (const QList<Variant>& row : m_rows)
        columns = std::max(columns, static_cast<int>(row.size()));
    for (int c = 0; c < columns; ++c) {
        lxw_format* format = nullptr;
        if (!m_formats.value(c).isEmpty()) {
            format = workbook_add_format(workbook.get());
            format_set_num_format(format, m_formats[c].toUtf8().constData());
        }
        formats << format;
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), columnWidth(c), nullptr);
    }
    for (int r = 0; r < m_rows.size(); ++r) {
        const QList<Variant>& row = m_rows[r];
        for (int c = 0; c < row.size(); ++c) {
            const Variant& cell = row[c];
            if (cell.isEmpty() || cell.isNull())
                continue;
            const auto rr = static_cast<lxw_row_t>(r);
            const auto cc = static_cast<lxw_col_t>(c);
            if (cell.isString())
                worksheet_write_string(sheet, rr, cc, cell.toString().toUtf8().constData(), nullptr);
            else
                worksheet_write_number(sheet, rr, cc, cell.toDouble(), formats.value(c));
        }
    }
    const lxw_error result = workbook_close(workbook.release());
    if (result != LXW_NO_ERROR) {
        error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    return true;
}
