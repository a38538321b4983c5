/*
 * Runs the dialog that deletes comparison-table groups from one database. Disp opens the database,
 * fills the list through ListHijunGroups and blocks in exec until a button or the close box ends
 * it. Each list entry carries its own six key values, and groupOf turns them back into a group
 * when the deletion needs one. The start button leads through DeleteCheckedGroups, which asks
 * first, to deleteGroups, which does the work in a single transaction and closes the database so
 * that it can be compacted afterwards. m_db is shared by these steps: it must be open while groups
 * are listed or deleted, and closed before the compaction.
 */
#include "hijun/forms/FrmHijunDel.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "hijun/HijunTableList.h"
#include "hijun/HijunTableUsers.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "records/ClsTHijunMain.h"
#include "records/MduDBCom.h"
#include "screens/MduValmoraListView.h"
#include "screens/MduWnd.h"
#include "widgets/MousePointer.h"
#include "widgets/ScreenFont.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {


// The six columns of a group, in the order of its key.
const QStringList kGroupColumns{QStringLiteral("F_HIJUN_NAME"), QStringLiteral("F_CHIIKI_KBN"),
                                QStringLiteral("F_YOUTO_NAME"), QStringLiteral("F_JR_KBN"),
                                QStringLiteral("F_JYOKYO_FUGOU"), QStringLiteral("F_RUIJI_FUGOU")};
// Where an entry keeps its group key and the group's own values.
constexpr int KeyRole = Qt::UserRole;
// Holds a QVariantList of six values in the order of kGroupColumns. groupOf reads them by
// position, so the list built in ListHijunGroups and the indexes there must change together.
constexpr int ValuesRole = Qt::UserRole + 1;

// The group of an entry, as the regions adopt it.
HijunItemKey groupOf(const QTreeWidgetItem* item)
{
    // Expects an entry filled by ListHijunGroups: the six indexes below are not checked against
    // the size of the list.
    const QVariantList values = item->data(0, ValuesRole).toList();
    HijunItemKey group;
    group.hijunName = values[0].toString();
    group.chiikiKbn = values[1].toInt();
    group.youtoName = values[2].toString();
    group.jrKbn = values[3].toInt();
    group.jyokyoFugou = values[4].toInt();
    group.ruijiFugou = values[5].toString();
    return group;
}

} // namespace

// Every widget is given a Qt parent, directly or through the bottom panel, so the raw member
// pointers own nothing and are deleted with the dialog.
FrmHijunDel::FrmHijunDel(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmHijunDel"));
    setWindowTitle(QStringLiteral("比準表削除"));
    setFont(Conventions::ScreenFont(10));

    // The position of a caption is the index handed to CmdCheck_Click, which compares it with the
    // HijunCodes selection values. Reordering the captions would change what the buttons do.
    const char* const captions[] = {"全て選択(&A)", "選択の切替(&S)", "選択の解除(&X)"};
    for (int i = 0; i < 3; ++i) {
        m_check[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        m_check[i]->setObjectName(QStringLiteral("CmdCheck(%1)").arg(i));
        m_check[i]->setAutoDefault(false);
        m_check[i]->setFixedSize(Twips::toPixels(1500), Twips::toPixels(360));
        connect(m_check[i], &QPushButton::clicked, this, [this, i] { CmdCheck_Click(i); });
    }
    auto* checks = new QHBoxLayout;
    // The display order differs from the index order: select all, clear, then invert. Only the
    // layout is affected; each button keeps its index.
    for (int i : {0, 2, 1})
        checks->addWidget(m_check[i]);
    checks->addStretch();

    m_lvw = new QTreeWidget(this);
    m_lvw->setObjectName(QStringLiteral("Lvw"));
    m_lvw->setRootIsDecorated(false);
    m_lvw->setUniformRowHeights(true);
    m_lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own sorting is not switched on; a header click is passed to MduValmora::SortListView by
    // the connection further down.
    m_lvw->header()->setSectionsClickable(true);
    m_lvw->header()->setStretchLastSection(false);

    auto* note = new QLabel(QStringLiteral("削除する比準表グループにチェックを入れて『削除開始』を押すと削除を実行します。"), this);
    note->setObjectName(QStringLiteral("Label1"));

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanBottom"));
    m_bar = new QProgressBar(panel);
    m_bar->setObjectName(QStringLiteral("PBar"));
    m_bar->setTextVisible(false);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_ok = new QPushButton(QStringLiteral("削除開始(&G)"), panel);
    m_ok->setObjectName(QStringLiteral("CmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), panel);
    m_cancel->setObjectName(QStringLiteral("CmdCancel"));
    m_cancel->setAutoDefault(false);
    auto* foot = new QHBoxLayout(panel);
    foot->setContentsMargins(0, 0, 0, 0);
    foot->addWidget(m_bar, 1);
    for (QPushButton* button : {m_ok, m_cancel}) {
        button->setFixedSize(Twips::toPixels(1320), Twips::toPixels(420));
        foot->addWidget(button);
    }

    auto* page = new QVBoxLayout(this);
    page->addLayout(checks);
    page->addWidget(m_lvw, 1);
    page->addWidget(note);
    page->addWidget(panel);
    setFixedSize(Twips::toPixels(9000), Twips::toPixels(6000));

    connect(m_ok, &QPushButton::clicked, this, &FrmHijunDel::CmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &FrmHijunDel::CmdCancel_Click);
    connect(m_lvw->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { MduValmora::SortListView(m_lvw, column); });
    // Comes last, when the object name and the fixed size are already set. The destructor makes
    // the matching SaveFormPos call.
    MduWnd::LoadFormPos(this);
}

FrmHijunDel::~FrmHijunDel()
{
    MduWnd::SaveFormPos(this);
    m_db.reset();
}

int FrmHijunDel::Disp(const QString& szPath)
{
    m_path = szPath;
    // Preset so that closing the window by its close box, which runs neither button handler, still
    // reports a cancel.
    m_result = HijunCodes::Cancelled;
    bool opened = false;
    try {
        opened = MduDBCom::OpenDB(m_db, m_path, false, false, true);
    } catch (const std::exception&) {
        // a file that stays unreadable after its repair: an empty list
    }
    const QString cardFolder = MduValmora::GetCardFolder();
    // True when the database lies in the card folder. Both folders get a trailing separator before
    // the comparison, so a path with one and a path without one still match. The flag decides how
    // many columns the list has.
    m_cardFolder = !cardFolder.isEmpty()
        && MduMain::SameText(MduMain::AddPathSep(MduMain::GetFolderPart(m_path)), MduMain::AddPathSep(cardFolder));
    // Must precede ListHijunGroups, which takes a set m_db as leave to read from it.
    if (!opened) // a refused database is not read: its list stays empty
        MduDBCom::CloseDB(m_db, true);
    ListHijunGroups();
    exec();
    // After a deletion deleteGroups has already closed the database; after a cancel it is still
    // open here.
    MduDBCom::CloseDB(m_db, true);
    return m_result;
}

// The layout depends on m_cardFolder: three columns (name, region, use) in the card folder,
// otherwise five, with the side and its symbol after the name. Headers, widths and the cell
// positions further down must agree on this. Without an open database only the headers are set up.
void FrmHijunDel::ListHijunGroups()
{
    m_lvw->clear();
    QStringList headers{QStringLiteral("比準表名")};
    QList<int> widths{2500};
    if (!m_cardFolder) {
        headers << QStringLiteral("近・類区分") << QStringLiteral("符号");
        widths << 1000 << 1000;
    }
    headers << QStringLiteral("地域名") << QStringLiteral("用途名");
    widths << 1400 << 2400;
    m_lvw->setColumnCount(int(headers.size()));
    m_lvw->setHeaderLabels(headers);
    for (int c = 0; c < widths.size(); ++c)   // never narrower than its caption
        m_lvw->setColumnWidth(c, qMax(Twips::toPixels(widths[c]), m_lvw->header()->sectionSizeHint(c)));
    m_lvw->headerItem()->setIcon(0, style()->standardIcon(QStyle::SP_ArrowUp));

    if (!m_db)
        return;
    try {
        const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
        for (const QList<StoredCell>& group : HijunTableList::Distinct(*m_db, kGroupColumns)) {
            const QString name = group[0].Text();
            // A code that cannot be read becomes -1, so the group is still listed, and -1 is then
            // part of the key with which groupOf would look for it.
            const qint32 kind = group[1].Key().value.value_or(-1);
            const QString use = group[2].Text();
            const qint32 side = group[3].Key().value.value_or(-1);
            const qint32 jyokyo = group[4].Whole().value.value_or(-1);
            const QString ruiji = group[5].Text();

            auto* item = new QTreeWidgetItem(m_lvw);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            item->setIcon(0, icon);
            item->setText(0, name);
            item->setData(0, KeyRole,
                          QStringList{name, QString::number(kind), use, QString::number(side), QString::number(jyokyo), ruiji}
                              .join(QLatin1Char('\\')));
            // The values themselves: a name holding "\" cannot be split back out of the key.
            item->setData(0, ValuesRole, QVariantList{name, kind, use, side, jyokyo, ruiji});
            // The first column still free after the name. In the card folder the region goes to 1
            // and the use to 2; otherwise the side and symbol take 1 and 2, which moves them to 3
            // and 4.
            int column = 1;
            if (!m_cardFolder) {
                // A side that is neither of the two leaves both cells blank.
                if (side == HijunCodes::Jyokyo) {
                    item->setText(1, QStringLiteral("近隣地域"));
                    item->setText(2, QString::number(jyokyo));
                } else if (side == HijunCodes::Ruiji) {
                    item->setText(1, QStringLiteral("類似地域"));
                    item->setText(2, ruiji);
                }
                column = 3;
            }
            item->setText(column, MduValmora::RegionKindName(kind));
            item->setText(column + 1, use);
        }
    } catch (const std::exception&) {
        // the list keeps what was read
    }
}

// Handles all three buttons in one pass over the entries. Any index other than select-all or
// invert falls to the default branch and clears the check.
void FrmHijunDel::CmdCheck_Click(int index)
{
    for (int i = 0; i < m_lvw->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_lvw->topLevelItem(i);
        bool checked = false;
        switch (index) {
        case HijunCodes::SelectAll:
            checked = true;
            break;
        case HijunCodes::InvertSelection:
            checked = item->checkState(0) != Qt::Checked;
            break;
        default:
            break;
        }
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

// DeleteCheckedGroups reports nothing back, so an empty selection, a No to the question and a
// failed deletion also end the dialog with Done.
void FrmHijunDel::CmdOK_Click()
{
    DeleteCheckedGroups();
    m_result = HijunCodes::Done;
    accept();
}

void FrmHijunDel::CmdCancel_Click()
{
    m_result = HijunCodes::Cancelled;
    reject();
}

void FrmHijunDel::DeleteCheckedGroups()
{
    // The entries are collected as pointers, which stay valid because the list is neither cleared
    // nor refilled between here and the end of the deletion.
    QList<QTreeWidgetItem*> checked;
    for (int i = 0; i < m_lvw->topLevelItemCount(); ++i) {
        if (m_lvw->topLevelItem(i)->checkState(0) == Qt::Checked)
            checked << m_lvw->topLevelItem(i);
    }
    const int n = int(checked.size());
    if (n == 0) {
        MessageService::show(QStringLiteral("削除するﾃﾞｰﾀが選択されていません。選択を行ってください。"),
                             AppPaths::programName(), MessageIcon::Warning);
        return;
    }
    QList<HijunItemKey> groups;
    for (const QTreeWidgetItem* item : checked)
        groups << groupOf(item);
    // Looked up before the question is asked, because the regions that have adopted the checked
    // tables are named in it.
    const QStringList users = HijunTableUsers::Of(MduMain::GetFolderPart(m_path), groups);
    QString question = QStringLiteral("選択された%1件の比準表ﾃﾞｰﾀを削除します。").arg(n) + Conventions::CrLf;
    if (!users.isEmpty())
        question += QStringLiteral("次の地域が採用している比準表です。削除するとこれらの地域の比準表はなくなります。")
                    + Conventions::CrLf + QStringLiteral("　") + users.join(Conventions::CrLf + QStringLiteral("　"))
                    + Conventions::CrLf;
    if (MessageService::show(question + QStringLiteral("よろしいですか？"),
                             AppPaths::programName(), MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No)
        == MessageAnswer::No)
        return;

    if (!deleteGroups(checked)) {
        MessageService::show(QStringLiteral("比準表ﾃﾞｰﾀを削除できませんでした。") + Conventions::CrLf
                                 + QStringLiteral("選択された比準表ﾃﾞｰﾀはそのまま残っています。"),
                             AppPaths::programName(), MessageIcon::Warning);
        return;
    }
    {
        // The compaction works on the file by its path, after deleteGroups has closed the
        // connection. The inner block ends the busy cursor before the closing message appears.
        const BusyCursor busy;
        MduDBCom::RepairCompactDB(m_path);
    }
    MessageService::show(QStringLiteral("削除されました。"), AppPaths::programName(), MessageIcon::Information);
}

bool FrmHijunDel::deleteGroups(const QList<QTreeWidgetItem*>& checked)
{
    const BusyCursor busy;
    // One step for each group: with three checked the bar runs 0, 1, 2, 3, and a failure at the
    // second group leaves it at 1.
    m_bar->setRange(0, int(checked.size()));
    m_bar->setValue(0);
    // The checked groups go together or not at all.
    bool deleted = true;
    if (m_db) {
        // Lives only inside this block, so the transaction object is gone before CloseDB closes
        // the database it refers to.
        dao::Transaction transaction(*m_db);
        for (QTreeWidgetItem* item : checked) {
            ClsTHijunMain group;
            groupOf(item).IntoRecord(group);
            // The record carries only the key values set by IntoRecord; it is not read from the
            // table first. The first failure ends the loop, and commit is then skipped.
            deleted = group.DeleteHijun_ChiikiKbn_Youto(*m_db);
            if (!deleted)
                break;
            m_bar->setValue(m_bar->value() + 1);
        }
        if (deleted)
            transaction.commit();
    }
    // Closes after success and failure alike, so no second deletion can follow on this connection.
    // DeleteCheckedGroups relies on it for the compaction.
    MduDBCom::CloseDB(m_db, true);
    return deleted;
}

void FrmHijunDel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The extra repaint is requested on the first show only; later shows of the same dialog skip
    // it.
    if (!m_activated) {
        m_activated = true;
        update();
    }
}
