#pragma once
#include <QByteArray>
#include <QString>

// A fresh folder for one test, removed with the object by its names' bytes (tests make names
// another system wrote in Shift_JIS, which Qt's own removal cannot reach) as the program removes
// its own folders. path() ends without a separator.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    QString path() const { return m_path; }
    QString file(const QString& name) const { return m_path + u'/' + name; }
    // Writes raw bytes to a file inside the folder and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;
    static QByteArray read(const QString& path);

private:
    QString m_path;
};

// Every temporary folder of one test process, and of the children it starts, lies in one
// folder of its own, removed when the process ends: a child a test kills leaves nothing behind.
class TemporaryRoot {
public:
    TemporaryRoot();
    ~TemporaryRoot();
    TemporaryRoot(const TemporaryRoot&) = delete;
    TemporaryRoot& operator=(const TemporaryRoot&) = delete;

private:
    QByteArray m_path;
    QByteArray m_usual;
    bool m_hadUsual = false;
};
