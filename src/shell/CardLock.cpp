#include "shell/CardLock.h"

#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/FolderLock.h"
#include "platform/MessageService.h"
#include "platform/database/Dao.h"
#include "platform/database/FolderScan.h"

#include <QDir>

namespace {

using Conventions::CrLf;

// Why the card is read-only: who has it.
QString whoHasIt(const std::optional<FolderLock::Owner>& owner)
{
    const QString unknown = QStringLiteral("（不明）");
    const auto or_ = [&](const QString& text) { return text.isEmpty() ? unknown : text; };
    return QStringLiteral("このﾃﾞｰﾀは次の利用者が編集中です。") + CrLf + CrLf
        + QStringLiteral("利用者：") + or_(owner ? owner->user : QString()) + CrLf
        + QStringLiteral("ｺﾝﾋﾟｭｰﾀ：") + or_(owner ? owner->host : QString()) + CrLf
        + QStringLiteral("開いた日時：")
        + or_(owner && owner->time.isValid() ? owner->time.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))
                                             : QString());
}

// Why the card is read-only when no lock file can be made: no window could keep the others out.
const QString kNoLockFile = QStringLiteral("このﾌｫﾙﾀﾞにはﾛｯｸﾌｧｲﾙを作成できません")
    + QStringLiteral("（書き込みが禁止されているか、ﾃﾞｨｽｸの空き領域が不足しています）。");

// Why the card is read-only when a database of it has other names (left by a backup tool that links
// files, say): a save would change the file under those names too. A copy of the card has files of
// its own. Empty when no database has other names.
QString sharedDatabaseReason(const QString& folder)
{
    const dao::FolderScan scan(folder);
    for (const dao::FolderScan::Entry& entry : scan.entries()) {
        if (entry.kind == dao::FolderScan::Kind::Database && entry.shared)
            return QStringLiteral("「") + entry.name + QStringLiteral("」はほかの場所のﾌｧｲﾙと中身を共有しています（ﾊｰﾄﾞﾘﾝｸ）。")
                + CrLf + QStringLiteral("ここで保存すると、ほかの場所のﾃﾞｰﾀも変わってしまいます。") + CrLf
                + QStringLiteral("編集するには、このﾌｫﾙﾀﾞをｺﾋﾟｰして、ｺﾋﾟｰ先を開いてください。");
    }
    return QString();
}

const QString kReadOnly = QStringLiteral("読み取り専用で開きます。変更は保存できません。");

void tellReadOnly(const QString& reason)
{
    MessageService::show(reason + CrLf + CrLf + kReadOnly, AppPaths::programName(), MessageIcon::Information);
}

bool askToBreak(const QString& holder)
{
    const QString text = holder + CrLf + CrLf
        + QStringLiteral("そのｺﾝﾋﾟｭｰﾀでﾃﾞｰﾀが開かれていないことが確かな場合（異常終了した場合など）に限り、") + CrLf
        + QStringLiteral("ﾛｯｸを解除してください。開かれているﾃﾞｰﾀのﾛｯｸを解除すると、変更が失われます。") + CrLf + CrLf
        + QStringLiteral("ﾛｯｸを解除して編集しますか？") + CrLf + QStringLiteral("（［いいえ］は") + kReadOnly
        + QStringLiteral("）");
    return MessageService::show(text, AppPaths::programName(), MessageIcon::Warning, MessageButtons::YesNo,
                                MessageAnswer::No)
        == MessageAnswer::Yes;
}

} // namespace

CardLock::CardLock() = default;

CardLock::~CardLock()
{
    Close();
}

void CardLock::Open(const QString& folder)
{
    const QString path = QDir::cleanPath(folder);
    if (const QString shared = sharedDatabaseReason(path); !shared.isEmpty()) {
        if (m_readOnly == path)
            return;   // told already
        Close();
        tellReadOnly(shared);
        openReadOnly(path, shared);
        return;
    }
    if (m_lock && m_lock->folder() == path)
        return;
    if (m_readOnly == path) {
        // Asked or told already: the card becomes editable once its lock is free.
        auto lock = std::make_unique<FolderLock>(path);
        if (lock->lock() == FolderLock::Result::Taken) {
            Close();
            m_lock = std::move(lock);
        }
        return;
    }
    Close();
    auto lock = std::make_unique<FolderLock>(path);
    auto result = lock->lock();
    if (result == FolderLock::Result::HeldElsewhere) {
        const QString holder = whoHasIt(lock->judged());
        if (!askToBreak(holder)) {
            openReadOnly(path, holder);   // the question said so
            return;
        }
        result = lock->breakAndLock();
    }
    QString reason;
    switch (result) {
    case FolderLock::Result::Taken:
        m_lock = std::move(lock);
        return;
    case FolderLock::Result::NotWritable:
        reason = kNoLockFile;   // editing without a lock would let a second window edit it too
        break;
    case FolderLock::Result::NoDescriptor:
        reason = FolderLock::NoDescriptorText + QStringLiteral("ﾛｯｸﾌｧｲﾙを作成できません。");
        break;
    case FolderLock::Result::HeldOnThisHost:
    case FolderLock::Result::HeldElsewhere:
        reason = whoHasIt(lock->judged());
        break;
    }
    tellReadOnly(reason);
    openReadOnly(path, reason);
}

void CardLock::openReadOnly(const QString& folder, const QString& reason)
{
    m_readOnly = folder;
    dao::Database::setFolderReadOnly(folder, true, reason);
}

void CardLock::Close()
{
    m_lock.reset();
    if (!m_readOnly.isEmpty())
        dao::Database::setFolderReadOnly(std::exchange(m_readOnly, QString()), false);
}
