#pragma once
// Writes an LZH archive: level-2 headers (with their CRC-16) naming each entry in CP932 with
// its folders as a relative path, the modification time and the MS-DOS attribute. Files are
// coded with -lh5-, or stored as -lh0- when that is not smaller.
#include "platform/lzh/LzhEntry.h"

#include <QFileDevice>

class LzhWriter {
public:
    // out is open for writing and positioned where the first entry goes.
    explicit LzhWriter(QFileDevice& out) : m_out(out) {}

    // Adds the bytes of the open, seekable source as the file entry at path (relative, "/").
    bool addFile(const QString& path, QIODevice& source, const QDateTime& modified);
    bool addFolder(const QString& path, const QDateTime& modified);
    // Writes the end mark of the archive.
    bool finish();

    QString errorString() const { return m_error; }

private:
    bool fail(const QString& message);
    bool writeHeader(const LzhEntry& entry, const QByteArray& name, const QByteArray& folders);
    bool storeInstead(qint64 dataPos, QIODevice& source, qint64 size);

    QFileDevice& m_out;
    QString m_error;
};
