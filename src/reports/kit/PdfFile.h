#pragma once
// A PDF file written beside its target under a temporary name, by the bytes of its path: every
// write is checked, and only a complete file (ending in its trailer) takes the target's name.
// Dropped unfinished, by a failure or a kill, it leaves an existing target as it was.
#include "platform/SavedFile.h"

#include <QByteArray>
#include <QIODevice>

class PdfFile : public QIODevice {
public:
    explicit PdfFile(const QString& target);
    // Opens the temporary file for writing; false (with error()) when it cannot be made.
    bool start();
    // Renames the finished file onto the target; false (with error()) after a failed write, a
    // missing trailer or a failed rename, and the target is left as it was.
    bool commit();
    QString error() const { return m_error; }
    // A write has failed: nothing written after it counts.
    bool failed() const { return !m_error.isEmpty(); }
    const QString& target() const { return m_target; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    QString writeFailure(qint64 len, int error);

    QString m_target;
    SavedFile m_file;
    QByteArray m_tail; // the last bytes written, for the trailer
    QString m_error;
};
