#pragma once
// A hidden folder of the program's own beside a file it writes, made and removed by the bytes of
// its path (a folder named by another system in Shift_JIS): the files in it go with it.
#include <QByteArray>
#include <QString>

class WorkFolder {
public:
    // Makes the folder `.<name>.XXXXXX` (the X a new unique name) in the folder `in`; see isValid.
    WorkFolder(const QString& in, const QString& name);
    ~WorkFolder();   // removes the files in it, then the folder
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // Whether the folder was made; errno tells why not.
    bool isValid() const { return !m_bytes.isEmpty(); }
    QString path() const;
    // The path of the entry in it.
    QString filePath(const QString& name) const;

private:
    QByteArray m_bytes;
};
