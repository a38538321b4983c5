#pragma once
// The pieces a disk after the first held before a backup put its own there: kept aside in a hidden
// folder this program marks, beside a list of their names. A piece is kept while a set other than
// the one being written may still read it; a restore reads a kept piece only when the list names it
// and, for a list file that names its pieces by digest, only when its bytes are that piece's.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class KeptPieces {
public:
    KeptPieces(const QString& folder, const QString& setName);

    // The folder the pieces are kept in.
    const QString& path() const { return m_kept; }

    // The digest of a file (SHA-256, hex); empty when it cannot be read.
    static QByteArray digestOf(const QString& path);

    enum class Outcome { Done, NotOurs, Failed };
    // Puts the staged pieces in place. For each, the file the set `live` reads (the set the first
    // disk held when the backup began, whose list names its pieces by digest, or none of them) is
    // kept; a file in place that no such set tells apart is kept too.
    Outcome place(const QString& staging, const QStringList& pieces, const std::optional<QMap<QString, QByteArray>>& live);

    // The file a set whose list names its pieces by `digests` (none: a list without them) reads as
    // `name` here, among the file in place and the kept one; empty when neither is that piece.
    static QString readPath(const QString& folder, const QString& setName, const QString& name,
                            const QMap<QString, QByteArray>& digests);

private:
    // The names the list holds; none when the folder is not ours.
    std::optional<QStringList> listed() const;
    bool writeList(const QStringList& names) const;
    QString keptPiece(const QString& name) const { return m_kept + u'/' + name; }

    QString m_folder;
    QString m_setName;
    QString m_kept;
};
