#include "platform/FolderHold.h"

#include "platform/FolderLock.h"
#include "platform/database/Dao.h"
#include "platform/database/FolderScan.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

FolderHold::FolderHold(const QString& folder) : m_folder(QDir::cleanPath(folder))
{
    std::vector<dao::FolderScan> scans{dao::FolderScan(m_folder, dao::FolderScan::Headers::Skip)};
    for (std::size_t i = 0; i < scans.size(); ++i) {
        for (const QString& name : scans[i].names(dao::FolderScan::Kind::Folder))
            scans.emplace_back(scans[i].path(name), dao::FolderScan::Headers::Skip);
        // A lock named so that is no file of its own, or has other names, is nobody's: no one can
        // hold the folder through it.
        const auto& entries = scans[i].entries();
        if (std::any_of(entries.cbegin(), entries.cend(), [](const dao::FolderScan::Entry& entry) {
                return entry.name == FolderLock::FileName && (entry.kind != dao::FolderScan::Kind::Lock || entry.shared);
            }))
            continue;
        auto lock = std::make_unique<FolderLock>(scans[i].folder());
        const FolderLock::Result result = lock->lock();
        if (result == FolderLock::Result::HeldOnThisHost || result == FolderLock::Result::HeldElsewhere)
            return;
        if (result == FolderLock::Result::Taken)
            m_locks.push_back(std::move(lock));
    }
    const QString root = QFileInfo(m_folder).canonicalFilePath() + u'/';
    const auto databases = dao::Database::openDatabases();
    m_held = std::none_of(databases.cbegin(), databases.cend(), [&](const dao::DatabasePtr& db) {
        return QFileInfo(db->name()).canonicalFilePath().startsWith(root);
    });
}

FolderHold::~FolderHold() = default;

void FolderHold::movedTo(const QString& folder)
{
    for (const auto& lock : m_locks)
        lock->movedTo(QDir::cleanPath(folder) + lock->folder().mid(m_folder.size()));
    m_folder = QDir::cleanPath(folder);
}
