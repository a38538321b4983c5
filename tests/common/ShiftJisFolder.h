#pragma once
// A folder named by another system in Shift_JIS (bytes that are not UTF-8) inside a test's folder,
// by the name the program gives it; removed by its bytes, which Qt cannot name.
#include "platform/FolderStaging.h"
#include "platform/NativeName.h"

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class ShiftJisFolder {
public:
    // プログラム unless another name (its bytes) is given.
    explicit ShiftJisFolder(const QString& parent, const QByteArray& name = "\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80")
        : m_path(NativeName::decode(NativeName::encode(parent) + '/' + name))
    {
        m_made = ::mkdir(bytes().constData(), 0755) == 0;
    }
    ~ShiftJisFolder() { FolderStaging::removeUnheld(m_path); }
    ShiftJisFolder(const ShiftJisFolder&) = delete;
    ShiftJisFolder& operator=(const ShiftJisFolder&) = delete;

    bool made() const { return m_made; }
    const QString& path() const { return m_path; }
    // The bytes of the folder's path, or of an entry's in it.
    QByteArray bytes(const QByteArray& entry = {}) const
    {
        return NativeName::encode(m_path) + (entry.isEmpty() ? QByteArray() : '/' + entry);
    }

    // Writes the file in the folder, by its bytes; false when it cannot.
    bool write(const QByteArray& entry, const QByteArray& text) const
    {
        const int fd = ::open(bytes(entry).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
        if (fd >= 0)
            ::close(fd);
        return written;
    }
    // What the file in the folder holds, by its bytes; null when there is no such file.
    QByteArray read(const QByteArray& entry) const
    {
        const int fd = ::open(bytes(entry).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return {};
        QByteArray text("");
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
        ::close(fd);
        return text;
    }

private:
    QString m_path;
    bool m_made = false;
};
