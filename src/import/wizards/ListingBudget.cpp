#include "import/wizards/ListingBudget.h"

#include "platform/CardFile.h"
#include "platform/TextLineReader.h"

#include <QFile>
#include <QLocale>
#include <unistd.h>

namespace ListingBudget {

qint64 machineBytes()
{
    QFile info(QStringLiteral("/proc/meminfo"));
    if (info.open(QIODevice::ReadOnly)) {
        for (QByteArray line; !(line = info.readLine()).isEmpty();) {
            if (line.startsWith("MemAvailable:"))
                return line.mid(13).trimmed().split(' ').value(0).toLongLong() * 1024 / 2;
        }
    }
    return qint64(::sysconf(_SC_AVPHYS_PAGES)) * ::sysconf(_SC_PAGESIZE) / 2;
}

qint64 estimate(qint64 lines, qint64 bytes, qint64 columns, Rows rows)
{
    // a row of its own with a few cells; a cell a column, or an item start and its slack; the
    // texts decoded, or the line's bytes kept and a row's decoded as it is read
    return lines * (512 + (rows == Rows::Cells ? 16 : 4) * columns) + 2 * bytes;
}

Scan scan(const QString& path, qint64 columns, Rows rows, qint64 budget)
{
    QFile file;
    if (!CardFile::open(file, path, QIODevice::ReadOnly))
        return {};
    qint64 lines = 0;
    qint64 lineBytes = 0;
    char last = 0;
    for (QByteArray block; !(block = file.read(1 << 20)).isEmpty();) {
        for (const char c : std::as_const(block)) {
            if (c == '\n' && last == '\r') {
                // the LF of a CR LF
            } else if (c == '\r' || c == '\n') {
                lineBytes = 0;
                ++lines;
            } else if (++lineBytes > TextLineReader::kMaxLineBytes) {
                return {lines, TextLineReader::lineTooLongMessage(lines + 1)};
            }
            last = c;
        }
    }
    if (lineBytes > 0)
        ++lines;
    const qint64 needed = estimate(lines, file.size(), columns, rows);
    if (needed <= budget)
        return {lines, QString()};
    const QLocale numbers(QLocale::English);
    const auto mb = [&](qint64 n) { return numbers.toString((n + (1 << 20) - 1) >> 20); };
    return {lines, QStringLiteral("このファイル（%1 行）を一覧に表示するには約 %2 MB のメモリが必要ですが、使えるメモリは約 %3 MB です。")
               .arg(numbers.toString(lines), mb(needed), mb(budget))
           + QStringLiteral("\r\nファイルを分けて取り込むか、ほかのプログラムを閉じてからもう一度指定してください。")};
}

} // namespace ListingBudget
