#include "reports/kit/PdfFile.h"

#include "platform/SavedFile.h"

#include <QFile>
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
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return -1;
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
}

// Why a write failed, in the user's words when the disk has no room left for it. A write that
// fills the disk can fail without a reason from the system.
QString writeFailure(const QFileDevice& file, qint64 len)
{
    constexpr qint64 kBuffered = 64 * 1024; // what the file may hold unwritten besides the write
    const qint64 free = bytesFree(QFileInfo(file.fileName()).absolutePath());
    if (file.errorString() == qt_error_string(ENOSPC) || (free >= 0 && free < len + kBuffered))
        return QStringLiteral("ディスクの空き容量が不足しています。");
    return file.errorString();
}
} // namespace

PdfFile::PdfFile(const QString& target) : m_target(target), m_file(target) {}

bool PdfFile::start()
{
    if (!m_file.open(QIODevice::WriteOnly)) {
        m_error = m_file.errorString();
        return false;
    }
    return open(QIODevice::WriteOnly);
}

qint64 PdfFile::writeData(const char* data, qint64 len)
{
    if (!m_error.isEmpty())
        return -1;
    if (m_file.write(data, len) != len) {
        m_error = writeFailure(m_file, len);
        m_file.cancelWriting();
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
    if (m_error.isEmpty() && !m_tail.trimmed().endsWith("%%EOF")) {
        m_error = QStringLiteral("ファイルの終わりが書かれていません。");
        m_file.cancelWriting();
    }
    if (!m_error.isEmpty()) {
        m_file.commit(); // removes the temporary file; the target stays as it was
        return false;
    }
    if (!m_file.commit()) {
        m_error = writeFailure(m_file, 0);
        return false;
    }
    if (!SavedFile::flushFolderOf(m_target)) {   // the name on the disk too
        m_error = qt_error_string(errno);
        return false;
    }
    return true;
}
