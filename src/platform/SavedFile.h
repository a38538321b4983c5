#pragma once
// A file written whole under its name or not at all, as QSaveFile writes one, but by the bytes of its
// path (a folder named by another system in Shift_JIS): the text goes into a new file beside it,
// which takes the name in one rename once it is on the disk; the name then reaches the disk too.
#include <QFile>
#include <QString>

class SavedFile {
public:
    explicit SavedFile(const QString& path);
    ~SavedFile();   // removes the new file, unless it took the name
    SavedFile(const SavedFile&) = delete;
    SavedFile& operator=(const SavedFile&) = delete;

    // Makes the new file, with the mode of the file it replaces or else the mode a new file gets;
    // false when it cannot be.
    bool open();
    // The new file, to write into once open.
    QFile& file() { return m_file; }
    // Puts the new file in the path's place, its name on the disk; false when it could not be put
    // there (what lay there stays as it was) or its folder could not be flushed.
    bool commit();

    // Puts the folder's entries (a name made or renamed in it) on the disk; false when it cannot.
    static bool flushFolder(const QByteArray& folder);
    // The same for the folder that holds the file at `path`.
    static bool flushFolderOf(const QString& path);

private:
    QByteArray m_path;
    QByteArray m_new;
    QFile m_file;
};
