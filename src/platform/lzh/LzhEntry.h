#pragma once
// One entry of an LZH archive as the archive classes describe it.
#include <QByteArray>
#include <QDateTime>
#include <QString>

// This program's own extended header: the path's bytes as the system held them, for a path with a
// name that is not UTF-8; other readers pass it over.
inline constexpr char kLzhNativePathHeader = 0x60;

struct LzhEntry {
    QString path;          // relative, "/" between folders; a folder entry names the folder
    bool isFolder = false;
    QByteArray method;     // "-lh5-", "-lh0-", "-lhd-" …
    qint64 size = 0;       // original bytes
    qint64 packedSize = 0; // bytes stored in the archive
    QDateTime modified;
    quint16 crc = 0;       // CRC-16 of the original bytes
};
