#include "shell/KeptPieces.h"

#include "platform/CardFile.h"
#include "platform/FolderStaging.h"
#include "platform/NativeName.h"
#include "platform/SavedFile.h"
#include "platform/database/FolderScan.h"
#include "shell/BackupSet.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kList = QStringLiteral(".~names");

QStringList filesIn(const QString& folder, const QString& setName)
{
    return dao::FolderScan(folder, dao::FolderScan::Headers::Skip).names(dao::FolderScan::Kind::File).filter(BackupSet::setFileNames(setName));
}

bool exists(const QString& path)
{
    struct stat status {};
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
    return hash.addData(&file) ? hash.result().toHex() : QByteArray();
}

QString KeptPieces::lastPiece() const
{
    QStringList pieces = filesIn(m_folder, m_setName);
    pieces.removeIf([](const QString& name) { return name.endsWith(QStringLiteral(".LST")); });
    std::sort(pieces.begin(), pieces.end());
    return pieces.isEmpty() ? QString() : m_folder + u'/' + pieces.back();
}

std::optional<QList<std::pair<QString, QByteArray>>> KeptPieces::placedList() const
{
    if (!BackupSet::holdsOwnSetFiles(m_kept, m_setName, kList))
        return std::nullopt;
    const QRegularExpression setFile = BackupSet::setFileNames(m_setName);
    QList<std::pair<QString, QByteArray>> placed;
    const QString listPath = m_kept + u'/' + kList;
    if (!exists(listPath))
        return placed;
    QFile list;
    if (!CardFile::open(list, listPath, QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (line.isEmpty())
            continue;
        if (fields.size() != 2 || !setFile.match(NativeName::decode(fields[0])).hasMatch())
            return std::nullopt;
        placed.append({NativeName::decode(fields[0]), fields[1]});
    }
    return placed;
}

bool KeptPieces::writeList(const QList<std::pair<QString, QByteArray>>& placed) const
{
    QByteArray text;
    for (const auto& [name, follows] : placed)
        text += NativeName::encode(name) + '\t' + follows + '\n';
    SavedFile list(m_kept + u'/' + kList);
    return list.open() && list.file().write(text) == text.size() && list.commit();
}

KeptPieces::Outcome KeptPieces::settle(const QByteArray& previousLive)
{
    if (!exists(m_kept))
        return Outcome::Done;
    const auto placed = placedList();
    if (!placed)
        return Outcome::NotOurs;
    // The pieces in place follow the live piece before them: the kept ones are of a set gone by.
    // Else the kept ones go back, and then the pieces of a set that never went live, which they did
    // not replace.
    const bool placedLive = !placed->isEmpty() && !previousLive.isEmpty() && placed->front().second == previousLive;
    if (!placedLive) {
        const QStringList kept = filesIn(m_kept, m_setName);
        for (const QString& name : kept) {
            if (!BackupSet::FileSystem::current().replace(m_kept + u'/' + name, m_folder + u'/' + name))
                return Outcome::Failed;
        }
        if (!SavedFile::flushFolder(NativeName::encode(m_folder)))
            return Outcome::Failed;
        for (const auto& piece : *placed) {
            if (!kept.contains(piece.first))
                ::unlink(NativeName::encode(m_folder + u'/' + piece.first).constData());
        }
    }
    FolderStaging::removeUnheld(m_kept);
    return exists(m_kept) ? Outcome::Failed : Outcome::Done;
}

KeptPieces::Outcome KeptPieces::place(const QString& staging, const QList<std::pair<QString, QByteArray>>& pieces,
                                      const QStringList& placedBefore)
{
    // The list says what the pieces to be put in place follow before any of them goes there.
    QList<std::pair<QString, QByteArray>> placed;
    if (exists(m_kept)) {
        const auto listed = placedList();
        if (!listed)
            return Outcome::NotOurs;
        placed = *listed;
    } else if (!FolderStaging::makeFolders(m_kept) || !FolderStaging::mark(m_kept)) {
        return Outcome::Failed;
    }
    placed.append(pieces);
    if (!writeList(placed))
        return Outcome::Failed;
    for (const QString& name : filesIn(m_folder, m_setName)) {
        if (!placedBefore.contains(name)
            && !BackupSet::FileSystem::current().replace(m_folder + u'/' + name, m_kept + u'/' + name))
            return Outcome::Failed;
    }
    if (!SavedFile::flushFolder(NativeName::encode(m_kept)))
        return Outcome::Failed;
    for (const auto& piece : pieces) {
        if (!BackupSet::FileSystem::current().replace(staging + u'/' + piece.first, m_folder + u'/' + piece.first))
            return Outcome::Failed;
    }
    return SavedFile::flushFolder(NativeName::encode(m_folder)) ? Outcome::Done : Outcome::Failed;
}

std::optional<QString> KeptPieces::readPath(const QString& folder, const QString& setName, const QString& name,
                                            const QString& previousPiece)
{
    const KeptPieces kept(folder, setName);
    const QString keptPiece = kept.m_kept + u'/' + name;
    if (previousPiece.isEmpty() || !exists(keptPiece))
        return std::nullopt;
    const auto placed = kept.placedList();
    if (!placed)
        return std::nullopt;
    for (const auto& [placedName, follows] : *placed) {
        if (placedName == name)
            return digestOf(previousPiece) == follows ? std::nullopt : std::optional<QString>(keptPiece);
    }
    return keptPiece;   // no piece of the name was put in place: the kept one is the folder's
}
