#pragma once
// Archives for the LZH tests: those another LZH tool wrote (tests/data/lzh) with the files each
// must give, and level-0 entries put together byte by byte, for names no writer would make.
#include "platform/lzh/LzhCrc16.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QtEndian>

namespace LzhFixtures {

inline QString dataFile(const QString& name)
{
    return QStringLiteral(VALMORA_TEST_DATA "/lzh/") + name;
}

// The archives of header levels 0, 1 and 2.
inline QStringList archives()
{
    return {dataFile(QStringLiteral("jlha-level0.lzh")), dataFile(QStringLiteral("jlha-level1.lzh")),
            dataFile(QStringLiteral("jlha-level2.lzh"))};
}

// Relative path and MD5 (hex) of every file an archive holds.
inline QMap<QString, QByteArray> manifest()
{
    QMap<QString, QByteArray> files;
    QFile file(dataFile(QStringLiteral("manifest.md5")));
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.size() > 34)
                files.insert(QString::fromUtf8(line.mid(34)), line.left(32));
        }
    }
    return files;
}

// The same for the files under folder.
inline QMap<QString, QByteArray> md5Under(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(root.relativeFilePath(file.fileName()),
                         QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
    }
    return files;
}

// A level-0 entry stored as -lh0- under the raw name (CP932, "\" between folders); its header
// declares `declared` original bytes (the data's length when negative), with the CRC of as
// many bytes of the data. An archive is such entries followed by a 0 byte.
inline QByteArray level0Entry(const QByteArray& name, const QByteArray& data, qint64 declared = -1)
{
    const quint32 original = quint32(declared < 0 ? data.size() : declared);
    QByteArray header("-lh0-");
    char field[4];
    for (const quint32 value : {quint32(data.size()), original, quint32(0x5D8DA0E0)}) {
        qToLittleEndian(value, field);
        header.append(field, 4);
    }
    header.append(char(0x20)).append(char(0)).append(char(name.size())).append(name);
    qToLittleEndian(LzhCrc16::of(data.left(original)), field);
    header.append(field, 2);
    char sum = 0;
    for (const char byte : header)
        sum = char(sum + byte);
    return char(header.size()) + (sum + header) + data;
}

} // namespace LzhFixtures
