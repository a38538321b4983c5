#include "widgets/FileChooser.h"

#include "platform/AppPaths.h"
#include "platform/FolderStaging.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"
#include "widgets/ChooserEntry.h"
#include "widgets/ChooserPath.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using EntryType = ChooserEntry::Type;

constexpr int kNameRole = Qt::UserRole;
constexpr int kTypeRole = Qt::UserRole + 1;

// A hint for a name another system wrote in Shift_JIS: the list shows its text, the hint tells
// that it is stored so (a UTF-8 name of the same text looks alike).
QString shiftJisReading(const QString& name)
{
    const QString text = NativeName::asText(name);
    return text != name ? QStringLiteral("Shift_JIS の名前：") + text : QString();
}

} // namespace

FileChooser::FileChooser(const FileDialogRequest& request, QWidget* parent)
    : QDialog(parent), m_kind(request.kind), m_home(ChooserPath::cleaned(AppPaths::homeFolder()))
{
    using Kind = FileDialogRequest::Kind;
    setObjectName(QStringLiteral("FileChooser"));
    setWindowTitle(request.title);
    setSizeGripEnabled(true);

    m_place = new QLineEdit(this);
    m_place->setObjectName(QStringLiteral("place"));
    m_place->setReadOnly(true);
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("up"));
    m_up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    m_up->setToolTip(QStringLiteral("一つ上のフォルダーへ"));
    auto* home = new QToolButton(this);
    home->setObjectName(QStringLiteral("home"));
    home->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    home->setToolTip(QStringLiteral("ホームフォルダーへ"));
    auto* make = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder),
                                 QStringLiteral("新しいフォルダー"), this);
    make->setObjectName(QStringLiteral("newFolder"));
    make->setAutoDefault(false);
    make->setVisible(m_kind != Kind::OpenFile);

    m_entries = new QTreeWidget(this);
    m_entries->setObjectName(QStringLiteral("entries"));
    m_entries->setHeaderLabels({QStringLiteral("名前"), QStringLiteral("サイズ"), QStringLiteral("更新日時")});
    m_entries->setRootIsDecorated(false);
    m_entries->setUniformRowHeights(true);
    m_entries->setAllColumnsShowFocus(true);
    m_entries->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    m_entries->header()->setStretchLastSection(false);
    m_entries->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_entries->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_entries->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_entries->installEventFilter(this);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->hide();

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filters = FileNameFilter::listIn(request.filter);
    for (const FileNameFilter& filter : std::as_const(m_filters))
        m_filter->addItem(filter.text());
    auto* ok = new QPushButton(m_kind == Kind::Folder     ? QStringLiteral("選択")
                               : m_kind == Kind::SaveFile ? QStringLiteral("保存")
                                                          : QStringLiteral("開く"),
                               this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("場所:"), this));
    top->addWidget(m_place, 1);
    top->addWidget(m_up);
    top->addWidget(home);
    top->addWidget(make);
    auto* bottom = new QGridLayout;
    const QString nameLabel = m_kind == Kind::Folder ? QStringLiteral("フォルダー名:") : QStringLiteral("ファイル名:");
    bottom->addWidget(new QLabel(nameLabel, this), 0, 0);
    bottom->addWidget(m_name, 0, 1);
    bottom->addWidget(ok, 0, 2);
    auto* kinds = new QLabel(QStringLiteral("ファイルの種類:"), this);
    bottom->addWidget(kinds, 1, 0);
    bottom->addWidget(m_filter, 1, 1);
    bottom->addWidget(cancel, 1, 2);
    const bool filtered = m_kind != Kind::Folder && !m_filters.isEmpty();
    kinds->setVisible(filtered);
    m_filter->setVisible(filtered);
    m_entries->setColumnHidden(1, m_kind == Kind::Folder); // folders have no size
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_entries, 1);
    layout->addWidget(m_note);
    layout->addLayout(bottom);
    resize(720, 460);

    connect(m_up, &QToolButton::clicked, this, [this] { enter(ChooserPath::parent(m_folder)); });
    connect(home, &QToolButton::clicked, this, [this] { enter(m_home); });
    connect(make, &QPushButton::clicked, this, &FileChooser::makeFolder);
    connect(m_entries, &QTreeWidget::itemActivated, this, &FileChooser::activate);
    connect(m_entries, &QTreeWidget::currentItemChanged, this, &FileChooser::pick);
    connect(m_filter, &QComboBox::activated, this, &FileChooser::useFilter);
    connect(ok, &QPushButton::clicked, this, &FileChooser::accept);
    connect(cancel, &QPushButton::clicked, this, &FileChooser::reject);

    // The start: the folder asked for, which for a file may end in the file's name; when it is
    // gone, the nearest folder above it, else home.
    QString start =
        request.folder.isEmpty() ? m_home : ChooserPath::absolute(request.folder, ChooserPath::workingFolder());
    QString proposed;
    if (!FolderStaging::isFolder(start)) {
        proposed = ChooserPath::lastName(start);
        do
            start = ChooserPath::parent(start);
        while (start != u"/" && !FolderStaging::isFolder(start));
        if (!FolderStaging::isFolder(start))
            start = m_home;
    }
    enter(start);
    const auto there = ChooserEntry::at(ChooserPath::joined(start, proposed));
    const bool aFile = there && there->type != EntryType::Folder;
    if (!proposed.isEmpty() && (m_kind == Kind::SaveFile || (m_kind == Kind::OpenFile && aFile))) {
        m_picked = proposed;
        m_name->setText(NativeName::shown(proposed));
    }
    m_name->setFocus();
}

void FileChooser::enter(const QString& folder)
{
    m_folder = folder;
    m_place->setText(NativeName::shown(folder));
    m_place->setToolTip(shiftJisReading(folder));
    m_up->setEnabled(folder != u"/");
    // A name picked here is a name there only for a file to write; typed patterns stay.
    if (m_kind != FileDialogRequest::Kind::SaveFile && !m_picked.isEmpty()) {
        m_picked.clear();
        m_name->setText(m_typed ? m_typed->text() : QString());
    }
    list();
}

// Folders first, then the files the typed patterns or else the chosen filter let through, each
// by name; hidden entries left out. Only names and what lstat/stat say are read, never an entry's
// content.
void FileChooser::list()
{
    struct Listed {
        QString name;
        ChooserEntry entry;
    };
    QList<Listed> found;
    const FileNameFilter filter = m_typed ? *m_typed : m_filters.value(m_filter->currentIndex());
    const bool files = m_kind != FileDialogRequest::Kind::Folder;
    for (const QString& name : NativeName::namesIn(m_folder)) {
        if (name.startsWith(u'.'))
            continue;
        const auto entry = ChooserEntry::at(ChooserPath::joined(m_folder, name));
        if (entry && (entry->type == EntryType::Folder || (files && filter.matches(NativeName::shown(name)))))
            found.append({name, *entry});
    }
    std::sort(found.begin(), found.end(), [](const Listed& a, const Listed& b) {
        const bool aFolder = a.entry.type == EntryType::Folder, bFolder = b.entry.type == EntryType::Folder;
        if (aFolder != bFolder)
            return aFolder;
        const int order = QString::compare(NativeName::shown(a.name), NativeName::shown(b.name), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.name < b.name;
    });

    const QSignalBlocker quiet(m_entries);
    m_entries->clear();
    const QLocale numbers(QLocale::Japanese);
    for (const Listed& listed : found) {
        auto* item = new QTreeWidgetItem(m_entries);
        const ChooserEntry& entry = listed.entry;
        item->setText(0, NativeName::shown(listed.name));
        item->setData(0, kNameRole, listed.name);
        item->setData(0, kTypeRole, int(entry.type));
        const bool folder = entry.type == EntryType::Folder;
        item->setIcon(0, style()->standardIcon(folder ? (entry.link ? QStyle::SP_DirLinkIcon : QStyle::SP_DirIcon)
                                                      : (entry.link ? QStyle::SP_FileLinkIcon : QStyle::SP_FileIcon)));
        if (entry.type == EntryType::File)
            item->setText(1, numbers.toString((entry.size + 1023) / 1024) + QStringLiteral(" KB"));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, QDateTime::fromSecsSinceEpoch(entry.modified).toString(QStringLiteral("yyyy/MM/dd HH:mm")));
        item->setToolTip(0, shiftJisReading(listed.name));
        if (entry.type == EntryType::Other) {
            item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
            item->setToolTip(0, QStringLiteral("通常のファイルではないため選べません。"));
        }
    }
    // By the ids the listing went by: the effective ones.
    const bool readable = ::faccessat(AT_FDCWD, NativeName::encode(m_folder).constData(), R_OK | X_OK, AT_EACCESS) == 0;
    m_note->setText(readable ? QString() : QStringLiteral("このフォルダーを読み取れません。"));
    m_note->setVisible(!readable);
}

// A filter chosen in the combo, even the one chosen before, takes the place of typed patterns.
void FileChooser::useFilter()
{
    if (m_typed && m_name->text() == m_typed->text())
        m_name->clear();
    m_typed.reset();
    list();
}

// Patterns typed in the name box ("*.csv", "sub/*.txt") name no file: the folder the path before
// them names is listed with the files they match, the name box keeping them.
bool FileChooser::listTyped()
{
    const QString text = m_name->text();
    const qsizetype slash = text.lastIndexOf(u'/');
    const QString patterns = text.mid(slash + 1);
    if (showsPicked() || !FileNameFilter::isPattern(patterns))
        return false;
    const QString folder = slash < 0 ? m_folder : pathNamed(text.left(slash + 1));
    if (!FolderStaging::isFolder(folder)) {
        warn(QStringLiteral("%1 が見つかりません。").arg(text.left(slash)));
        return true;
    }
    m_picked.clear();
    m_typed = FileNameFilter(patterns);
    m_name->setText(patterns);
    enter(folder);
    return true;
}

// A folder is entered; a file is chosen.
void FileChooser::activate(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (item->data(0, kTypeRole).toInt() == int(EntryType::Folder)) {
        enter(ChooserPath::joined(m_folder, item->data(0, kNameRole).toString()));
    } else if (m_kind != FileDialogRequest::Kind::Folder) {
        pick(item);
        accept();
    }
}

// The name box shows the entry picked in the list: a file for a file, a folder for a folder.
void FileChooser::pick(QTreeWidgetItem* item)
{
    if (!item || (item->data(0, kTypeRole).toInt() == int(EntryType::Folder)) != (m_kind == FileDialogRequest::Kind::Folder))
        return;
    m_picked = item->data(0, kNameRole).toString();
    m_name->setText(item->text(0));
}

// Whether the name box shows the entry picked in the list (whatever its name holds).
bool FileChooser::showsPicked() const
{
    return !m_picked.isEmpty() && m_name->text() == NativeName::shown(m_picked);
}

// The path the name box names: the picked entry as it is, else the typed one. Empty when nothing
// is typed.
QString FileChooser::typedPath() const
{
    const QString text = m_name->text();
    if (text.trimmed().isEmpty())
        return {};
    return showsPicked() ? ChooserPath::joined(m_folder, m_picked) : pathNamed(text);
}

// A typed path, absolute, from home ("~") or from the listed folder, each name the entry whose
// name is its text or, failing that, its CP932 bytes.
QString FileChooser::pathNamed(const QString& text) const
{
    const bool fromHome = text == u"~" || text.startsWith(u"~/");
    return NativeName::fromText(fromHome ? ChooserPath::cleaned(m_home + text.mid(1)) : ChooserPath::absolute(text, m_folder));
}

void FileChooser::accept()
{
    using Kind = FileDialogRequest::Kind;
    if (listTyped())
        return;
    QString path = typedPath();
    if (m_kind == Kind::Folder) {
        if (path.isEmpty())
            path = m_folder;
        if (FolderStaging::isFolder(path))
            choose(path);
        else
            warn(QStringLiteral("%1 が見つかりません。").arg(NativeName::shown(ChooserPath::lastName(path))));
        return;
    }
    if (path.isEmpty()) {
        QTreeWidgetItem* item = m_entries->currentItem();
        if (item && item->data(0, kTypeRole).toInt() == int(EntryType::Folder))
            activate(item);
        return;
    }
    auto entry = ChooserEntry::at(path);
    if (m_kind == Kind::SaveFile && !(entry && entry->type == EntryType::Folder)) {
        // A name without an extension gets the chosen kind's.
        const QString suffix = m_filters.value(m_filter->currentIndex()).suffix();
        if (!suffix.isEmpty() && ChooserPath::lastName(path).lastIndexOf(u'.') <= 0) {
            path += u'.' + suffix;
            entry = ChooserEntry::at(path);
        }
    }
    if (entry && entry->type == EntryType::Folder) {
        m_picked.clear();
        m_name->clear();
        enter(path);
        return;
    }
    const QString name = NativeName::shown(ChooserPath::lastName(path));
    if (!entry) {
        if (m_kind == Kind::OpenFile)
            warn(QStringLiteral("%1 が見つかりません。").arg(name));
        else if (!FolderStaging::isFolder(ChooserPath::parent(path)))
            warn(QStringLiteral("%1 が見つかりません。").arg(NativeName::shown(ChooserPath::parent(path))));
        else
            choose(path);
        return;
    }
    if (entry->type != EntryType::File) {
        warn(QStringLiteral("%1 は通常のファイルではないため選べません。").arg(name));
        return;
    }
    if (m_kind == Kind::SaveFile
        && MessageService::show(QStringLiteral("%1 は既に存在します。上書きしますか？").arg(name), windowTitle(),
                                MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No)
               != MessageAnswer::Yes)
        return;
    choose(path);
}

void FileChooser::choose(const QString& path)
{
    m_chosen = path;
    QDialog::accept();
}

// A new folder in the listed one, by the name asked for; an existing name is refused.
void FileChooser::makeFolder()
{
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("newFolderName"));
    ask.setWindowTitle(QStringLiteral("新しいフォルダー"));
    ask.setLabelText(QStringLiteral("フォルダー名:"));
    ask.setTextValue(QStringLiteral("新しいフォルダー"));
    ask.setOkButtonText(QStringLiteral("作成"));
    ask.setCancelButtonText(QStringLiteral("キャンセル"));
    if (ask.exec() != QDialog::Accepted)
        return;
    const QString name = ask.textValue();
    if (name.trimmed().isEmpty() || name == u"." || name == u".." || name.contains(u'/')) {
        warn(QStringLiteral("フォルダー名に「/」は使えません。「.」「..」や空の名前にもできません。"));
        return;
    }
    const QString path = ChooserPath::joined(m_folder, name);
    if (NativeName::exists(path)) {
        warn(QStringLiteral("%1 は既に存在します。別の名前を指定してください。").arg(name));
        return;
    }
    if (::mkdir(NativeName::encode(path).constData(), 0777) != 0) {
        warn(QStringLiteral("フォルダー %1 を作成できません。").arg(name));
        return;
    }
    list();
    const QList<QTreeWidgetItem*> made = m_entries->findItems(name, Qt::MatchExactly);
    if (!made.isEmpty())
        m_entries->setCurrentItem(made.first());
}

void FileChooser::warn(const QString& text)
{
    MessageService::show(text, windowTitle(), MessageIcon::Warning);
}

// Enter on an entry of the list acts on that entry, not on the dialog's default button;
// Backspace in the list goes up a folder.
bool FileChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_entries && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_entries->currentItem()) {
            activate(m_entries->currentItem());
            return true;
        }
        if (key == Qt::Key_Backspace) {
            m_up->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
