#include "platform/database/FolderSnapshot.h"

#include "platform/AppPaths.h"
#include "platform/FolderStaging.h"
#include "platform/NativeName.h"
#include "platform/database/DaoConnection.h"
#include "platform/database/FolderScan.h"
#include "platform/database/OwnConnection.h"

#include <QDeadlineTimer>
#include <QDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <stdio.h>
#include <thread>
#include <vector>

namespace dao {

const QString FolderSnapshot::BusyText = QStringLiteral("他の画面が保存中のため、");

namespace {

using detail::OwnConnection;
using detail::OwnTransaction;

// The most databases copied at once.
constexpr std::size_t kCopiesAtOnce = 4;

// The folder whose siblings hold the copies.
QString copiesFolder()
{
    return AppPaths::temporaryFolder() + QStringLiteral("/valmora-snapshot");
}

struct Source {
    QString path;
    std::unique_ptr<OwnConnection> connection;
    std::unique_ptr<OwnTransaction> reading; // ends before the connection
};

bool damaged(int result)
{
    return result == SQLITE_CORRUPT || result == SQLITE_NOTADB;
}

std::vector<Source> databasesIn(const FolderScan& scan, const std::function<bool(const QString&)>& wanted)
{
    std::vector<Source> sources;
    for (const QString& name : scan.names(FolderScan::Kind::Database)) {
        if (!wanted || wanted(name))
            sources.push_back({QFileInfo(scan.path(name)).absoluteFilePath(), nullptr, nullptr});
    }
    return sources;
}

// Begins a read transaction on every source, all of them held at once. A lock refused midway lets
// go of those taken before it and the whole set is tried again, so that a save never waits on a
// set half taken (nor the set on a save that waits on it). A damaged database is left out: it
// travels as it lies. The engine's result; `failed` names the source of a failure.
int readTogether(std::vector<Source>& sources, QString* failed)
{
    const QDeadlineTimer deadline(detail::BusyTimeoutMs);
    for (;;) {
        int result = SQLITE_OK;
        std::size_t taken = 0;
        for (; taken < sources.size(); ++taken) {
            sources[taken].reading = std::make_unique<OwnTransaction>(*sources[taken].connection,
                                                                      "BEGIN; SELECT count(*) FROM sqlite_schema");
            result = sources[taken].reading->result();
            if (result != SQLITE_OK)
                break;
        }
        if (result == SQLITE_OK)
            return SQLITE_OK;
        for (std::size_t i = 0; i <= taken; ++i)
            sources[i].reading.reset();
        if (damaged(result)) {
            sources.erase(sources.begin() + std::ptrdiff_t(taken));
            continue;
        }
        if ((result != SQLITE_BUSY && result != SQLITE_LOCKED) || deadline.hasExpired()) {
            *failed = sources[taken].path;
            return result;
        }
        sqlite3_sleep(1);
    }
}

// The source's file as its read transaction sees it: while the read lock is held no save writes
// the file, and the first read rolled back a hot journal, which stays behind. Copied in the kernel
// where it can be, with the file's permissions; it reaches the disk with the staging's flush, if
// ever (a copy for a backup is thrown away after use).
int copyOf(const Source& source, const QString& to)
{
    const int error = FolderStaging::copyFile(source.path, to);
    return error == 0 ? SQLITE_OK : error == ENOSPC || error == EDQUOT ? SQLITE_FULL : SQLITE_IOERR;
}

// Copies every source to its copy side by side, a few threads at once: the card's databases take
// about the time of the largest, their locks are let go sooner, and the disk writes them together.
// The engine's result of each.
std::vector<int> copyAtOnce(const std::vector<Source>& sources, const std::vector<QString>& copies)
{
    std::vector<int> results(sources.size(), SQLITE_OK);
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t i; (i = next++) < sources.size();)
            results[i] = copyOf(sources[i], copies[i]);
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t i = 1; i < std::min<std::size_t>(sources.size(), kCopiesAtOnce); ++i)
            helpers.emplace_back(work);
        work();
    }
    return results;
}

} // namespace

FolderSnapshot::FolderSnapshot(const FolderScan& scan, const std::function<bool(const QString& name)>& wanted)
    : m_copies((removeLeftovers(), copiesFolder()), false, 0700)   // copies of the user's data: the user's only
{
    m_error = copyDatabases(scan, wanted);
}

void FolderSnapshot::removeLeftovers()
{
    FolderStaging::removeSiblings(copiesFolder());
}

QString FolderSnapshot::copyDatabases(const FolderScan& scan, const std::function<bool(const QString&)>& wanted)
{
    const QString& folder = scan.folder();
    std::vector<Source> sources = databasesIn(scan, wanted);
    if (sources.empty())
        return {};
    const auto failure = [this](const QString& path, int result) {
        m_busy = result == SQLITE_BUSY || result == SQLITE_LOCKED;
        m_full = result == SQLITE_FULL;
        return QStringLiteral("%1: the database cannot be read (%2)")
            .arg(QDir::toNativeSeparators(path), QString::fromUtf8(sqlite3_errstr(result)));
    };
    if (!m_copies.isValid())
        return failure(folder, SQLITE_CANTOPEN);
    for (Source& source : sources) {
        // Read-write: a hot journal left by a crash is rolled back by the first read.
        source.connection = std::make_unique<OwnConnection>(source.path, SQLITE_OPEN_READWRITE);
        source.connection->waitNot();   // readTogether waits, holding nothing
        if (source.connection->result() != SQLITE_OK)
            return failure(source.path, source.connection->result());
    }
    QString failed;
    if (const int result = readTogether(sources, &failed); result != SQLITE_OK)
        return failure(failed, result);
    std::vector<QString> copies;
    for (const Source& source : sources)
        copies.push_back(m_copies.path() + u'/' + QFileInfo(source.path).fileName());
    const std::vector<int> results = copyAtOnce(sources, copies);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (results[i] != SQLITE_OK)
            return failure(sources[i].path, results[i]);
        m_copyOf.insert(sources[i].path, copies[i]);
    }
    return {};
}

QString FolderSnapshot::whyFailed() const
{
    if (m_busy)
        return BusyText;
    return m_full ? QStringLiteral("一時ﾌｫﾙﾀﾞ（") + NativeName::shown(AppPaths::temporaryFolder())
                        + QStringLiteral("）の空き容量が不足しているため、")
                  : QString();
}

QString FolderSnapshot::readPath(const QString& path) const
{
    return m_copyOf.value(QFileInfo(path).absoluteFilePath(), path);
}

int FolderSnapshot::moveTo(const QString& path, const QString& to)
{
    const auto copy = m_copyOf.constFind(QFileInfo(path).absoluteFilePath());
    if (copy == m_copyOf.cend())
        return FolderStaging::copyFile(path, to);
    const QByteArray from = NativeName::encode(*copy);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, NativeName::encode(to).constData(), RENAME_NOREPLACE) == 0) {
        m_copyOf.erase(copy);
        return 0;
    }
    return errno == EXDEV ? FolderStaging::copyFile(*copy, to) : errno;
}

} // namespace dao
