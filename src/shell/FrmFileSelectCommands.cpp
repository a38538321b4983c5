// The card browser's commands on the folders of its tree: copy and paste, delete, rename,
// compact, backup and restore, and the sheets by land category.
#include "shell/FrmFileSelect.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "hijun/MduHijunVP.h"
#include "platform/FolderLock.h"
#include "platform/NativeName.h"
#include "platform/VbError.h"
#include "records/MduDBCom.h"
#include "screens/FormDialog.h"
#include "screens/MduFileOperation.h"
#include "screens/MduMainForms.h"
#include "screens/ScreenForm.h"
#include "shell/BrowserTree.h"
#include "shell/MduValmoraCard.h"
#include "shell/PanMenu.h"
#include "shell/PanSearch.h"
#include "widgets/MousePointer.h"
#include "widgets/TextInput.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTreeWidget>

#include <climits>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

using namespace BrowserTree;

namespace {

// Where a pasted folder goes in parent: its own name, else "コピー～" + name, "コピー～1" + name …
QString pasteTarget(const QString& parent, const QString& name)
{
    // The name is appended as it stands, so parent has to end in its separator; pasteFolder sees
    // to that with AddPathSep.
    QString target = parent + name;
    // Each candidate is tested before it is taken. When both A and コピー～A exist in the parent, n
    // has reached 1 and コピー～1A is tried next.
    for (int n = 0; NativeName::exists(target); ++n)
        target = parent + NativeName::fitted(QStringLiteral("コピー～") + (n == 0 ? QString() : QString::number(n)), name, NAME_MAX);
    return target;
}

// The selected text of an editing control; nullopt for any other control.
std::optional<QString> selectedText(QWidget* control)
{
    // A null control fails all three casts and ends as nullopt, so the caller may pass the focus
    // widget without testing it. An editing control with no selection gives an empty string, which
    // is not the same as nullopt.
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->selectedText();
    if (auto* text = qobject_cast<QTextEdit*>(control))
        return text->textCursor().selectedText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        return plain->textCursor().selectedText();
    return std::nullopt;
}

// The node and every node below it move from oldPath to newPath.
void rekey(QTreeWidgetItem* node, const QString& oldPath, const QString& newPath)
{
    // What follows oldPath in the key is kept: with /d/A renamed to /d/B, the key /d/A/x becomes
    // /d/B plus /x. The renamed node itself has an empty rest and becomes newPath. Only the length
    // of oldPath is used, so each key below the node has to begin with it.
    node->setData(0, Qt::UserRole, newPath + keyOf(node).mid(oldPath.size()));
    for (int i = 0; i < node->childCount(); ++i)
        rekey(node->child(i), oldPath, newPath);
}

} // namespace

bool FrmFileSelect::treeHasFocus() const
{
    // The window's own focus widget is asked for, not the keyboard focus of the application, so
    // the answer still holds while an opened menu has the keyboard.
    return window()->focusWidget() == m_tvw;
}

void FrmFileSelect::copyFolder()
{
    // Copy serves two purposes: away from the tree it copies the selected text of an editing
    // control, on the tree it copies a folder.
    if (!treeHasFocus()) {
        if (const auto text = selectedText(window()->focusWidget()))
            QGuiApplication::clipboard()->setText(*text);
        return;
    }
    const QTreeWidgetItem* node = m_tvw->currentItem();
    if (!node)
        return;
    if (isCardStorage(node)) {
        warn(QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞはｺﾋﾟｰできません。"));
        return;
    }
    // The path is kept here in its native form as well as put on the clipboard as text, so that a
    // paste still has a source after the clipboard has changed.
    m_copied = keyOf(node);
    QGuiApplication::clipboard()->setText(NativeName::asText(m_copied));
}

void FrmFileSelect::pasteFolder()
{
    try {
        // The clipboard is another program's to change (or to leave unanswered for a moment): a
        // folder its text names is pasted, else the folder copied here last.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        const QString text = data && data->hasText() ? data->text() : QString();
        const QString nothing = QStringLiteral("貼り付けるﾌｫﾙﾀﾞがありません。") + CrLf
                              + QStringLiteral("ﾂﾘｰでﾌｫﾙﾀﾞを選んで「ｺﾋﾟｰ」してから、貼り付けてください。");
        // The copied folder may have been deleted or renamed since, so it is looked up again. An
        // empty string stands for no folder from here on.
        const QString held = MduMain::IsFolder(m_copied) ? m_copied : QString();
        if (text.isEmpty() && held.isEmpty()) {
            warn(treeHasFocus() ? nothing : QStringLiteral("データの型が一致しません！"));
            return;
        }
        if (!treeHasFocus())
            return;
        const QTreeWidgetItem* node = m_tvw->currentItem();
        if (isCardStorage(node)) {
            warn(QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞに貼り付けできません。"));
            return;
        }
        // The clipboard goes first and the remembered folder second. Text that names no existing
        // folder, such as a copied sentence, falls back to held, which may itself be empty.
        QString source = NativeName::fromText(text);
        if (source.isEmpty() || !MduMain::IsFolder(source))
            source = held;
        if (source.isEmpty()) {
            warn(nothing);
            return;
        }
        if (!node) {
            warn(QStringLiteral("コピー先のフォルダを選択してください。"));
            return;
        }
        // The folder goes inside the selected one under its last path component: /d/A pasted on
        // /d/B becomes /d/B/A, or /d/B/コピー～A when that name is taken.
        const QString target = pasteTarget(MduMain::AddPathSep(keyOf(node)), QDir(source).dirName());
        const std::int32_t copied = MduFileOperation::ShCopyFolder(
            source, target,
            MduFileOperation::FofMultiDestFiles | MduFileOperation::FofNoConfirmation | MduFileOperation::FofNoConfirmMkdir);
        // The result code alone is not relied on; the target has to exist before the tree is
        // rebuilt and the folder opened.
        if (copied != MduFileOperation::ShOk || !MduMain::IsFolder(target))
            return;

        // The rebuild replaces the nodes, so node must not be used after this call. The new folder
        // is found again by its path.
        const QString root = buildTreeOnDataRoot();
        if (root.isEmpty())
            return;
        if (!selectNode(target))
            selectNode(root);
        MduMain::SetFocusSafe(nullptr, m_tvw);
        openAsCurrent(target, Ordinary);
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

void FrmFileSelect::deleteFolder()
{
    QTreeWidgetItem* node = m_tvw->currentItem();
    if (!node) {
        warn(QStringLiteral("ﾌｫﾙﾀﾞを選択して下さい。"));
        return;
    }
    // A node without a parent is the root of the tree; the later steps also need a parent to
    // choose the next node from.
    if (!node->parent()) {
        warn(QStringLiteral("最上位のﾌｫﾙﾀﾞは削除できません。"));
        return;
    }
    if (isCardStorage(node)) {
        warn(QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞは削除できません。"));
        return;
    }
    const QString folder = keyOf(node);
    // The separator keeps a neighbour with a longer name out: deleting /d/A concerns the current
    // folder /d/A/x but not /d/AB.
    const bool holdsIt = sameFolder(folder, m_current) || m_current.startsWith(MduMain::AddPathSep(folder));
    if (holdsIt)
        m_cardLock.Close();
    // The outcome is read from the disk and not from a result. If the folder is still there,
    // because the deletion failed or was declined, the node stays and the lock let go above is
    // taken again.
    MduFileOperation::ShDeleteFolder(folder, MduFileOperation::FofAllowUndo);
    if (NativeName::exists(folder)) {
        if (holdsIt)
            m_cardLock.Open(m_current);
        return;
    }

    QTreeWidgetItem* parent = node->parent();
    const int index = parent->indexOfChild(node);
    // The neighbour is chosen while the node is still in the tree, since deleting it shifts the
    // indexes. The next sibling comes first, then the previous one, then the parent: for the last
    // of three children child(3) is null and child(1) is taken.
    QTreeWidgetItem* next = parent->child(index + 1);
    if (!next)
        next = index > 0 ? parent->child(index - 1) : parent;
    const QString nextFolder = keyOf(next);
    delete node;
    selectNode(nextFolder);
    openAsCurrent(nextFolder, Ordinary);
}

void FrmFileSelect::startRename(QTreeWidgetItem* node)
{
    if (isCardStorage(node)) {
        warn(QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞは名前の変更できません。"));
        return;
    }
    if (!node || !(node->flags() & Qt::ItemIsEditable))
        return; // the data root has no parent folder to rename in
    // editItem only opens the editor and returns. The node and its old text are kept for the end
    // of the edit, when the node's text has already been overwritten.
    m_renaming = node;
    m_renameOld = node->text(0);
    m_tvw->editItem(node);
}

void FrmFileSelect::afterLabelEdit(QTreeWidgetItem* node, const QString& oldText)
{
    // The node shows the new text before anything has happened on disk, so each refusal below puts
    // oldText back.
    const QString newText = node->text(0);
    // An emptied name ends the edit as a cancel does.
    if (newText == oldText || newText.isEmpty()) {
        node->setText(0, oldText);
        return;
    }
    try {
        if (newText.contains(QLatin1Char('\\')) || newText.contains(QLatin1Char('/'))) {
            warn(QStringLiteral("フォルダ名中に『%1』を指定することはできません。")
                     .arg(newText.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/')));
            node->setText(0, oldText);
            return;
        }
        // The edit changed only the text of the node. Its key still holds the old path until rekey
        // runs.
        const QString oldPath = keyOf(node);
        const QString parent = keyOf(node->parent());
        const QString newPath = MduMain::AddPathSep(parent) + newText;
        // The limit is that of the parent's file system and counts encoded bytes, not characters:
        // with 255 bytes and three bytes to a character, 85 characters pass and 86 are refused. A
        // result of -1 means no limit or an error and skips the test.
        if (const long nameMax = ::pathconf(NativeName::encode(parent).constData(), _PC_NAME_MAX);
            nameMax > 0 && NativeName::encode(newText).size() > nameMax) {
            warn(QStringLiteral("「%1」は名前が長すぎる（%2ﾊﾞｲﾄを超える）ため、名前を変更できません。").arg(newText).arg(nameMax));
            node->setText(0, oldText);
            return;
        }
        if (NativeName::exists(newPath)) {
            warn(newText + QStringLiteral(" は既に存在しますので指定できません。"));
            node->setText(0, oldText);
            return;
        }
        if (const QString held = FolderLock::whyOthersHold(oldPath); !held.isEmpty()) {
            warn(held + QStringLiteral("名前を変更できません。"));
            node->setText(0, oldText);
            return;
        }
        m_cardLock.Close(); // the lock file moves with the folder: let go, take it again after
        // RENAME_NOREPLACE lets the kernel refuse a target that appeared after the exists test
        // above, where a plain rename could replace an empty folder.
        const bool renamed = ::renameat2(AT_FDCWD, NativeName::encode(oldPath).constData(), AT_FDCWD,
                                         NativeName::encode(newPath).constData(), RENAME_NOREPLACE) == 0;
        if (renamed) {
            rekey(node, oldPath, newPath);
            m_newCardFolder = newPath;
            m_lblNewPath->setText(NativeName::shown(newPath));
            m_panMenu->SetMenuPath(newPath);
            m_current = newPath;
        }
        // The lock is taken again after success and failure alike, which is why the error is
        // thrown only after this step. The data root is left without a lock.
        if (!MduMain::SameText(m_current, MduValmora::GetRootPath()))
            m_cardLock.Open(m_current);
        if (!renamed)
            throw VbError(75, QStringLiteral("Path/File access error"));
    } catch (const std::exception& error) {
        node->setText(0, oldText);
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

void FrmFileSelect::compactFolder()
{
    try {
        if (m_cardLock.IsReadOnly()) {
            warn(FolderLock::HeldElsewhereText + QStringLiteral("修復と最適化を実行できません。"));
            return;
        }
        const QString question = QStringList{QStringLiteral("指定したﾌｫﾙﾀﾞ"), m_current,
                                             QStringLiteral("にあるﾃﾞｰﾀに対して修復と最適化を実行します。"),
                                             QStringLiteral("よろしいですか？")}
                                     .join(CrLf);
        // No is the default answer, so Enter alone does not start the work.
        if (MessageService::show(question, AppPaths::programName(), MessageIcon::Question, MessageButtons::YesNo,
                                 MessageAnswer::No)
            != MessageAnswer::Yes)
            return;
        {
            // The inner block ends the busy cursor before the closing message shows.
            const BusyCursor busy;
            const QDir folder(m_current);
            QStringList names = NativeName::namesIn(m_current);
            names.sort();
            for (const QString& name : std::as_const(names)) {
                // The extension matches in either case, and a folder whose name ends in .mdb is
                // passed over. An exception from one database ends the loop, so the remaining ones
                // are not compacted and the closing message does not appear.
                if (name.endsWith(QLatin1String(".MDB"), Qt::CaseInsensitive) && MduMain::IsFile(folder.filePath(name)))
                    MduDBCom::RepairCompactDB(folder.filePath(name));
            }
        }
        MessageService::show(QStringLiteral("修復と最適を実行しました。"), AppPaths::programName(),
                             MessageIcon::Information);
    } catch (const std::exception&) {
        // the compaction shows its own message
    }
}

void FrmFileSelect::backupRestore(int kind)
{
    try {
        const QTreeWidgetItem* node = m_tvw->currentItem();
        if (!node || !MduMain::IsFolder(keyOf(node)))
            return;
        // InitScreen reads the view settings after a successful restore, so the present ones have
        // to be stored first.
        if (kind == 2)
            storeViewSettings();
        // A restore replaces the folder this window holds (as proposed) or another: the lock lets go
        // first, as for a delete, and is taken again on what then lies there.
        const bool restore = kind == 2;
        if (restore)
            m_cardLock.Close();
        // The guard runs on each way out of the block, and on an exception before the handler
        // shows its message. It does nothing for a backup, for a folder that no longer exists or
        // for the data root.
        auto reopen = qScopeGuard([&] {
            if (restore && MduMain::IsFolder(m_current) && !MduMain::SameText(m_current, MduValmora::GetRootPath()))
                m_cardLock.Open(m_current);
        });
        // These starting values tell a dialog without a matching Disp, which leaves called false,
        // from one that ran and returned something other than 1.
        int result = 0;
        bool called = false;
        if (!MduMain::ShowFormByName<QWidget>(QStringLiteral("FrmBackupRestore"), [&](QWidget& dialog) {
                called = QMetaObject::invokeMethod(&dialog, "Disp", Q_RETURN_ARG(int, result), Q_ARG(QString, m_current),
                                                   Q_ARG(int, kind));
            }))
            return;
        if (!called)
            throw VbError(438, QStringLiteral("Object doesn't support this property or method"));
        if (result == 1) {
            // InitScreen opens a folder by itself and with it settles the lock, so the guard must
            // not open the old one afterwards.
            reopen.dismiss();
            InitScreen();
        }
    } catch (const std::exception&) {
        warn(kind == 1 ? QStringLiteral("ﾊﾞｯｸｱｯﾌﾟに失敗しました。もう一度やり直してみてください。")
                       : QStringLiteral("復元に失敗しました。もう一度やり直してみてください。"));
    }
}

void FrmFileSelect::patchHijun()
{
    const QTreeWidgetItem* node = m_tvw->currentItem();
    if (node && MduMain::IsFolder(keyOf(node)))
        MduHijunVP::PatchHijunData(keyOf(node), true, 6.3);
}

void FrmFileSelect::openOptionSheet(const QString& formName, const QString& title)
{
    try {
        // The folder comes from the menu, which belongs to the opened folder, and not from the
        // node selected in the tree.
        const QString folder = m_panMenu->MenuPath();
        if (MduValmora::GetJyokyoCount(folder) != 0) {
            ScreenForm::Open(this, formName, folder, 1, false);
            return;
        }
        warn(title + QStringLiteral("を行うには『近隣地域』が必要です。") + CrLf
             + QStringLiteral("『近隣地域登録』を行ってください。"));
    } catch (const std::exception&) {
        warn(QStringLiteral("起動に失敗しました。もう一度やり直してみてください。"));
    }
}
