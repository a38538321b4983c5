#pragma once
// The CRC-16 of LZH archives (polynomial 0x8005 taken bit-reversed, initial value 0): the check
// value of every entry's original data and of level-2 headers.
#include <QByteArray>
#include <QtGlobal>

class LzhCrc16 {
public:
    void update(const char* data, qsizetype size);
    void update(const QByteArray& bytes) { update(bytes.constData(), bytes.size()); }
    quint16 value() const { return m_crc; }

    static quint16 of(const QByteArray& bytes);

private:
    quint16 m_crc = 0;
};
