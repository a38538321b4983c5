#pragma once
// Files copied into a folder under temporary names beside the files they are to replace, and put
// in place together once every one of them is whole and on disk: a copy that fails midway (a full
// disk, a file that cannot be read) leaves the folder's files as they were.
#include <QList>
#include <QString>

class FolderStaging {
public:
    explicit FolderStaging(const QString& folder) : m_folder(folder) {}
    ~FolderStaging();   // removes the copies not put in place
    FolderStaging(const FolderStaging&) = delete;
    FolderStaging& operator=(const FolderStaging&) = delete;

    // Whether an entry of that name is what a copy killed midway left.
    static bool isLeftover(const QString& name) { return name.startsWith(LeftoverPrefix); }
    static const QString LeftoverPrefix;

    // Copies the file `from` whole, with its permissions, to become the folder's file `name`.
    bool add(const QString& from, const QString& name);
    // Renames every copy over its name; false at the first that cannot be.
    bool commit();

private:
    struct Staged {
        QString temporary;
        QString name;
    };
    QString m_folder;
    QList<Staged> m_staged;
};
