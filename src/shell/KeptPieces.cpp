/*
 * Swaps the staged pieces of a backup into a folder while keeping the old ones readable, and finds
 * the right piece again for a restore. place moves an old file into the kept folder, after its
 * name is on the list there, and then moves the new one in. readPath chooses between the file in
 * place and the kept one, by digest where the set has digests. Both rely on listed, which turns
 * down a folder that holds anything but this set's own files.
 */
#include "shell/KeptPieces.h"

#include "platform/AppPaths.h"
#include "platform/CardFile.h"
#include "platform/FolderStaging.h"
#include "platform/NativeName.h"
#include "platform/SavedFile.h"
#include "shell/BackupSet.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kList = QStringLiteral(".~names");

bool exists(const QString& path)
{
    struct stat status {};
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    return ::lstat(NativeName::encode(path).constData(), &status) == 0;
}

} // namespace

KeptPieces::KeptPieces(const QString& folder, const QString& setName)
    : m_folder(BackupSet::withoutSep(folder)), m_setName(setName),
      m_kept(m_folder + QStringLiteral("/.~set-") + setName + QStringLiteral(".old"))
{
}

QByteArray KeptPieces::digestOf(const QString& path)
{
    QFile file;
    if (!CardFile::open(file, path, QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read error part way gives an empty result as well, so half a file never passes as a
    // digest.
    return hash.addData(&file) ? hash.result().toHex() : QByteArray();
}

std::optional<QStringList> KeptPieces::listed() const
{
    if (!BackupSet::holdsOwnSetFiles(m_kept, m_setName, kList))
        return std::nullopt;
    QStringList names;
    const QString listPath = m_kept + u'/' + kList;
    // A folder of ours without a list is valid and holds no listed pieces. That differs from
    // nullopt, which means the folder must not be used.
    if (!exists(listPath))
        return names;
    QFile list;
    if (!CardFile::open(list, listPath, QIODevice::ReadOnly))
        return std::nullopt;
    const QRegularExpression setFile = BackupSet::setFileNames(m_setName);
    for (const QByteArray& line : list.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        names << NativeName::decode(line.split('\t').front());   // a list of an earlier version adds a digest
        // One name outside the set's pattern rejects the whole list, not just that line.
        if (!setFile.match(names.back()).hasMatch())
            return std::nullopt;
    }
    return names;
}

bool KeptPieces::writeList(const QStringList& names) const
{
    QByteArray text;
    for (const QString& name : names)
        text += NativeName::encode(name) + '\n';
    SavedFile list(m_kept + u'/' + kList);
    // The list counts as written only when every byte went out, the file was committed and the
    // folder entry was flushed. place moves no file aside before that.
    return list.open() && list.file().write(text) == text.size() && list.commit()
        && SavedFile::flushFolder(NativeName::encode(m_kept));
}

KeptPieces::Outcome KeptPieces::place(const QString& staging, const QStringList& pieces,
                                      const std::optional<QMap<QString, QByteArray>>& live)
{
    QStringList names;
    // Noted before the loop: a folder found here must pass listed, while one made below by this
    // run is known to be ours.
    const bool made = exists(m_kept);
    if (made) {
        const std::optional<QStringList> found = listed();
        if (!found)
            return Outcome::NotOurs;
        names = *found;
    }
    BackupSet::FileSystem& files = BackupSet::FileSystem::current();
    for (const QString& name : pieces) {
        const QString inPlace = m_folder + u'/' + name;
        // The file in place goes aside, unless the set being replaced reads the kept one or none.
        const QString read = live ? readPath(m_folder, m_setName, name, *live) : QString();
        if (exists(inPlace) && (read.isEmpty() || read == inPlace)) {
            // The folder is made and marked only when the first file has to go aside, so a backup
            // onto an empty disk leaves none behind.
            if (!made && !exists(m_kept) && (!FolderStaging::makeFolders(m_kept) || !FolderStaging::mark(m_kept)))
                return Outcome::Failed;
            // A kept file unlisted, the list, then the file: the list never names a piece of another.
            if (!names.contains(name)) {
                ::unlink(NativeName::encode(keptPiece(name)).constData());
                if (!writeList(names << name))
                    return Outcome::Failed;
            }
            // Each move is flushed before the next one starts, so the old piece is on the disk
            // under its kept name before the new one takes its place.
            if (!files.replace(inPlace, keptPiece(name)) || !SavedFile::flushFolder(NativeName::encode(m_kept)))
                return Outcome::Failed;
        }
        if (!files.replace(staging + u'/' + name, inPlace) || !SavedFile::flushFolder(NativeName::encode(m_folder)))
            return Outcome::Failed;
    }
    return Outcome::Done;
}

QString KeptPieces::readPath(const QString& folder, const QString& setName, const QString& name,
                             const QMap<QString, QByteArray>& digests)
{
    const KeptPieces kept(folder, setName);
    const std::optional<QStringList> names = kept.listed();
    // A kept file counts only when the list names it and it exists. The name is listed before the
    // file is moved, so after a break a listed piece may be absent.
    const bool keptListed = names && names->contains(name) && exists(kept.keptPiece(name));
    const QString inPlace = AppPaths::findFile(kept.m_folder, name);
    if (digests.isEmpty())   // a list of the form without digests: the piece kept aside is its own
        return keptListed ? kept.keptPiece(name) : inPlace;
    const QByteArray wanted = digests.value(name);
    // A set with digests that does not mention this name has no such piece, whatever lies in the
    // folder.
    if (wanted.isEmpty())
        return QString();
    // The file in place is tried first, so the kept copy is hashed only when that one is missing
    // or differs.
    if (exists(inPlace) && digestOf(inPlace) == wanted)
        return inPlace;
    return keptListed && digestOf(kept.keptPiece(name)) == wanted ? kept.keptPiece(name) : QString();
}
