#include "reports/kit/PdfFile.h"

#include "platform/NativeName.h"

#include <QFileInfo>

#include <cerrno>
#include <sys/statvfs.h>

namespace {
constexpr qsizetype kTail = 32;

// The bytes free to this user on the disk that holds the folder (asked of the folder itself, not
// of a mount found by its name); -1 when the system does not tell.
qint64 bytesFree(const QString& folder)
{
    struct statvfs disk;
    if (::statvfs(NativeName::encode(folder).constData(), &disk) != 0)
        return -1;
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
}
} // namespace

PdfFile::PdfFile(const QString& target) : m_target(target), m_file(target) {}

bool PdfFile::start()
{
    if (!m_file.open()) {
        m_error = qt_error_string(errno);
        return false;
    }
    return open(QIODevice::WriteOnly);
}

// Why a write failed (errno `error` when the file tells none), in the user's words when the disk has
// no room left for it. A write that fills the disk can fail without a reason from the system.
QString PdfFile::writeFailure(qint64 len, int error)
{
    constexpr qint64 kBuffered = 64 * 1024; // what the file may hold unwritten besides the write
    const QFile& file = m_file.file();
    const qint64 free = bytesFree(QFileInfo(m_target).absolutePath());
    if (error == ENOSPC || file.errorString() == qt_error_string(ENOSPC) || (free >= 0 && free < len + kBuffered))
        return QStringLiteral("ディスクの空き容量が不足しています。");
    return file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string(error);
}

qint64 PdfFile::writeData(const char* data, qint64 len)
{
    if (!m_error.isEmpty())
        return -1;
    if (m_file.file().write(data, len) != len) {
        m_error = writeFailure(len, errno);
        return -1;
    }
    const qint64 n = qMin<qint64>(len, kTail);
    m_tail.append(data + len - n, qsizetype(n));
    m_tail = m_tail.right(kTail);
    return len;
}

bool PdfFile::commit()
{
    close();
    if (m_error.isEmpty() && !m_tail.trimmed().endsWith("%%EOF"))
        m_error = QStringLiteral("ファイルの終わりが書かれていません。");
    if (!m_error.isEmpty())
        return false;   // the new file goes with this one; the target stays as it was
    errno = 0;
    if (!m_file.commit()) {   // its name on the disk too
        m_error = writeFailure(0, errno);
        return false;
    }
    return true;
}
