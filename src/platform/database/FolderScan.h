#pragma once
// The entries of a card folder as one operation sees them: each read once (the type its directory
// entry gives, or lstat, never followed) and classified once, before anything in the folder is
// opened. A card folder is outside input: an entry under a name that only a regular file of its own
// may have (a database, one of the engine's journals, the folder's lock) that is something else (a
// FIFO, socket, device, folder or link) refuses the folder by its name, since opening it would wait
// or work through it; so does a journal or lock with other names (hard links), which the engine or
// the lock would change elsewhere too. Other odd entries under ordinary names are passed over by
// every operation, as are leftovers of a killed copy.
#include "platform/database/Dao.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace dao {

class FolderScan {
public:
    enum class Kind {
        Database,   // a regular file that begins as the engine's databases do
        Journal,    // a regular file named as the engine names a database's other files
        Lock,       // the folder's lock file, a regular file
        File,       // any other regular file
        Link,
        Folder,
        Other,      // a FIFO, socket or device
        Leftover,   // what a killed copy left (FolderStaging), whatever it is
    };
    struct Entry {
        QString name;
        Kind kind;
        bool shared = false;   // a regular file with other names (hard links), as far as the scan looked
    };
    // Whether the scan reads the first bytes of each regular file under an ordinary name to tell the
    // databases (Read), or takes every such file for a File (Skip): an operation that never opens a
    // database (a look for locks, odd entries or journals) reads no file of a large tree.
    enum class Headers { Read, Skip };

    // The folder's entries by name; none when it cannot be read.
    explicit FolderScan(const QString& folder, Headers headers = Headers::Read);

    const QString& folder() const { return m_folder; }
    const QList<Entry>& entries() const { return m_entries; }
    QStringList names(Kind kind) const;
    QString path(const QString& name) const { return m_folder + u'/' + name; }

    // Scans the folder and every folder below it, parents first, handing each scan to `visit` until
    // it returns false.
    static void walk(const QString& folder, Headers headers, const std::function<bool(const FolderScan&)>& visit);

    // Whether an entry of the kind goes with a copy or backup of the folder: the journals and the
    // lock belong to the folder where they were written, odd entries and leftovers to nobody.
    static bool travels(Kind kind)
    {
        return kind == Kind::Database || kind == Kind::File || kind == Kind::Link || kind == Kind::Folder;
    }

    // NotAFile, naming the first entry that is not what its name needs; none when all are.
    const std::optional<DaoError>& refusal() const { return m_refusal; }
    // Raises the refusal, if any.
    void requireSound() const;

private:
    QString m_folder;
    QList<Entry> m_entries;
    std::optional<DaoError> m_refusal;
};

// The refusal of a folder holding an entry that is not what its name needs (see FolderScan).
DaoError notAFileRefusal(const QString& folder, const QString& entry);

} // namespace dao
