#pragma once
// The pieces of a set that a disk after the first held before a backup put its own pieces there:
// kept aside in a hidden folder this program marks, beside a list of the pieces put in place and,
// for each, the digest of the piece it follows. Until the first disk's set is the new one, the set
// it holds still reads whole: a restore takes a kept piece where the piece it read last is not the
// one the piece in place follows. The next backup onto the disk settles which are live.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class KeptPieces {
public:
    KeptPieces(const QString& folder, const QString& setName);

    // The folder the pieces are kept in.
    const QString& path() const { return m_kept; }

    // The digest of a file (SHA-256, hex); empty when it cannot be read.
    static QByteArray digestOf(const QString& path);
    // The set's last piece lying in place in the folder; empty when it holds none.
    QString lastPiece() const;

    enum class Outcome { Done, NotOurs, Failed };
    // Settles what a backup before left: `previousLive` is the digest of the live piece before this
    // disk's (that of the disk before it, as found there). When the pieces in place follow it they
    // are live and the kept ones go; else the kept ones go back in place.
    Outcome settle(const QByteArray& previousLive);
    // Puts the staged pieces in place, each with the digest of the piece it follows; the set's other
    // files lying in place, but those this run put there, are kept aside first.
    Outcome place(const QString& staging, const QList<std::pair<QString, QByteArray>>& pieces,
                  const QStringList& placedBefore);

    // The path a restore reads `name` from, the piece read before it being `previousPiece`: the kept
    // piece when the one in place follows another; none when the folder keeps no such piece.
    static std::optional<QString> readPath(const QString& folder, const QString& setName, const QString& name,
                                           const QString& previousPiece);

private:
    // The list of pieces put in place with the digests they follow; none when the folder is not ours.
    std::optional<QList<std::pair<QString, QByteArray>>> placedList() const;
    bool writeList(const QList<std::pair<QString, QByteArray>>& placed) const;

    QString m_folder;
    QString m_setName;
    QString m_kept;
};
