#include "reports/kit/PdfFile.h"

namespace {
constexpr qsizetype kTail = 32;
}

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
        m_error = m_file.errorString();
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
        m_error = m_file.errorString();
        return false;
    }
    return true;
}
