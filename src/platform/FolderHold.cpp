/*
 * Takes the locks of a folder and of those below it in one walk, then checks that no database open
 * in this process lies inside. The first refusal ends the taking and leaves isHeld() false, with
 * whyNotHeld() giving the cause. Locks already taken stay in m_locks until the object is
 * destroyed, even after a refusal.
 */
#include "platform/FolderHold.h"

#include "platform/FolderLock.h"
#include "platform/NativeName.h"
#include "platform/database/Dao.h"
#include "platform/database/FolderScan.h"

#include <QDir>

#include <algorithm>

FolderHold::FolderHold(const QString& folder) : m_folder(QDir::cleanPath(folder)), m_why(FolderLock::HeldElsewhereText)
{
    bool refused = false;
    dao::FolderScan::walk(m_folder, dao::FolderScan::Headers::Skip, [&](const dao::FolderScan& scan) {
        // A lock named so that is no file of its own is nobody's; one with other names is held
        // while a process holds it through any of them.
        const auto& entries = scan.entries();
        const auto named = std::find_if(entries.cbegin(), entries.cend(), [](const dao::FolderScan::Entry& entry) {
            return entry.name == FolderLock::FileName;
        });
        if (named != entries.cend() && (named->kind != dao::FolderScan::Kind::Lock || named->shared)) {
            const auto shared = named->kind == dao::FolderScan::Kind::Lock ? FolderLock::sharedLock(scan.folder())
                                                                            : FolderLock::SharedLock::Free;
            refused = shared != FolderLock::SharedLock::Free;
            if (shared == FolderLock::SharedLock::Held)
                m_why = FolderLock::sharedLockText(scan.folder());
            return !refused;
        }
        auto lock = std::make_unique<FolderLock>(scan.folder());
        const FolderLock::Result result = lock->lock();
        // NotWritable is no refusal: the walk goes on, and no lock is kept for that folder.
        refused = result == FolderLock::Result::HeldOnThisHost || result == FolderLock::Result::HeldElsewhere
            || result == FolderLock::Result::NoDescriptor;
        if (result == FolderLock::Result::NoDescriptor)
            m_why = FolderLock::NoDescriptorText;
        if (result == FolderLock::Result::Taken)
            m_locks.push_back(std::move(lock));
        return !refused;
    });
    if (refused)
        return;
    // The closing slash keeps a sibling out: a database in /cards/ab does not start with
    // /cards/a/.
    const QString root = NativeName::realPath(m_folder) + u'/';
    const auto databases = dao::Database::openDatabases();
    m_held = std::none_of(databases.cbegin(), databases.cend(), [&](const dao::DatabasePtr& db) {
        return NativeName::realPath(db->name()).startsWith(root);
    });
}

FolderHold::~FolderHold() = default;

void FolderHold::movedTo(const QString& folder)
{
    // Each lock keeps its part below the old folder: with m_folder /a/b moved to /t/b, the lock of
    // /a/b/c goes to /t/b/c. The old m_folder is needed for this, so it changes last.
    for (const auto& lock : m_locks)
        lock->movedTo(QDir::cleanPath(folder) + lock->folder().mid(m_folder.size()));
    m_folder = QDir::cleanPath(folder);
}
