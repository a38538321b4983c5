/*
 * Copies selected rows of a master table from the Mst.MDB of one folder into that of another.
 * Prepare sets the target and the preselected table, the step to page 1 reads the source folder
 * and lists the table, and the start button copies the ticked codes. ListMaster does the listing
 * for the folder step as well as for the two combo boxes. The index of CboMst ties the parts
 * together: MasterTableName turns it into the table that is both listed and imported.
 */
#include "import/wizards/FrmWizMst.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "import/MasterImport.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "records/MduDBCom.h"
#include "screens/MduMainForms.h"
#include "widgets/MousePointer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The 47 prefectures of JIS X 0401 in code order.
const char* const kPrefectures[47] = {
    "北海道", "青森県", "岩手県", "宮城県", "秋田県", "山形県", "福島県", "茨城県", "栃木県", "群馬県",
    "埼玉県", "千葉県", "東京都", "神奈川県", "新潟県", "富山県", "石川県", "福井県", "山梨県", "長野県",
    "岐阜県", "静岡県", "愛知県", "三重県", "滋賀県", "京都府", "大阪府", "兵庫県", "奈良県", "和歌山県",
    "鳥取県", "島根県", "岡山県", "広島県", "山口県", "徳島県", "香川県", "愛媛県", "高知県", "福岡県",
    "佐賀県", "長崎県", "熊本県", "大分県", "宮崎県", "鹿児島県", "沖縄県",
};

// The full path of the master database, used for the source and the target alike.
QString mstFile(const QString& folder)
{
    return AppPaths::findFile(folder, QStringLiteral("Mst.MDB"));
}

// The common test before opening either side. An empty path is turned away first, so it never
// reaches the file lookup.
bool holdsMst(const QString& folder)
{
    return !folder.isEmpty() && MduMain::IsFolder(folder) && MduMain::IsFile(mstFile(folder));
}

} // namespace

FrmWizMst::FrmWizMst(QWidget* parent) : ImportWizardFrame(QStringLiteral("FrmWizMst"), QStringLiteral("ｷｬﾝｾﾙ"), parent)
{
    SetPageTitle(0, QStringLiteral(" ﾌｫﾙﾀﾞ選択"));
    Content(0)->addWidget(FolderOptions(OptPath, Page(0)));
    // PathBoxes hands the label back, but its text never changes in this wizard, so no member
    // keeps it.
    QLabel* label = nullptr;
    PathBoxes(label, ImTxtMotoPath, CsCmdRefer, ImTxtSakiPath);
    for (int i = 0; i < 2; ++i)
        connect(OptPath[i], &QRadioButton::clicked, this, [this, i] {
            // Option 0 fixes the source to the current card folder and locks the input; option 1
            // empties the box for another folder.
            if (i == 0)
                ShowPath(ImTxtMotoPath, MduValmora::GetCardFolder());
            else
                ImTxtMotoPath->clear();
            ImTxtMotoPath->setEnabled(i == 1);
            CsCmdRefer->setEnabled(i == 1);
        });
    connect(CsCmdRefer, &QPushButton::clicked, this, [this] {
        // With no source entered yet, browsing starts from the target folder.
        const QString start = ImTxtMotoPath->text().isEmpty() ? PathIn(ImTxtSakiPath) : PathIn(ImTxtMotoPath);
        const QString chosen = MduMain::BrowseFolder(this, start, QString());
        if (!chosen.isEmpty())
            ShowPath(ImTxtMotoPath, chosen);
    });

    SetPageTitle(1, QStringLiteral(" ﾃﾞｰﾀ選択"));
    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("対象データの選択:"), Page(1)));
    CboMst = new QComboBox(Page(1));
    CboMst->setObjectName(QStringLiteral("CboMst"));
    CboKen = new QComboBox(Page(1));
    CboKen->setObjectName(QStringLiteral("CboKen"));
    choice->addWidget(CboMst);
    choice->addWidget(CboKen);
    choice->addStretch(1);
    Content(1)->addLayout(choice);
    // LvwList is created only below. The handler reads the member when a button is clicked, by
    // which time it is set.
    Content(1)->addWidget(CheckButtons([this](int index) { CheckListItems(LvwList, index); }, Page(1)));
    LvwList = new QTreeWidget(Page(1));
    LvwList->setObjectName(QStringLiteral("LvwList"));
    LvwList->setRootIsDecorated(false);
    Content(1)->addWidget(LvwList, 1);
    // The order is binding: entry 1 to 4 have to match the tables in MasterTableName and the keys
    // in Prepare. Entry 0 is only a prompt.
    for (const char* entry : {"マスタを選択してください", "和暦マスタ", "市区町村マスタ", "用途地域マスタ", "土地用途区分マスタ"})
        CboMst->addItem(QString::fromUtf8(entry));
    connect(CboMst, &QComboBox::activated, this, [this](int index) {
        LvwList->clear();
        if (index <= 0 || index == m_lastMaster)
            return;
        // Recorded only on success, so choosing the same entry after an error tries the listing
        // again.
        if (ListMaster())
            m_lastMaster = index;
    });
    // Each choice of a prefecture lists again, as it decides which municipalities are shown.
    connect(CboKen, &QComboBox::activated, this, [this] { ListMaster(); });

    SetPageTitle(2, QStringLiteral(" 取込設定完了"));
    Content(2)->addWidget(StartBanner(Page(2)));
    Content(2)->addWidget(new QLabel(QStringLiteral("当処理ではｺｰﾄﾞを主として取り込みを行います。"), Page(2)));
    Content(2)->addWidget(new QLabel(QStringLiteral("同一のｺｰﾄﾞが存在した場合の設定"), Page(2)));
    auto* overwrite = new QGroupBox(QStringLiteral("上書き設定"), Page(2));
    auto* overwriteLayout = new QHBoxLayout(overwrite);
    OptOverwrite[0] = new QRadioButton(QStringLiteral("上書き"), overwrite);
    OptOverwrite[1] = new QRadioButton(QStringLiteral("無視"), overwrite);
    OptOverwrite[0]->setChecked(true);
    overwriteLayout->addWidget(OptOverwrite[0]);
    overwriteLayout->addWidget(OptOverwrite[1]);
    overwriteLayout->addStretch(1);
    Content(2)->addWidget(overwrite);
    Content(2)->addStretch(1);
    resize(640, 480);
}

void FrmWizMst::Disp(const QString& szPath, const QString& szMstName, const QString& szKenName)
{
    Prepare(szPath, szMstName, szKenName);
    exec();
}

// Sets the wizard up without showing it. The target path comes from the caller and stays in its
// box until the import reads it from there.
void FrmWizMst::Prepare(const QString& szPath, const QString& szMstName, const QString& szKenName)
{
    m_szPath = szPath;
    setWindowTitle(QStringLiteral("ﾏｽﾀ取込ｳｨｻﾞｰﾄﾞ"));
    ShowPage(0);
    ShowPath(ImTxtSakiPath, szPath);
    // The names by which callers ask for a master, in the order of CboMst. They are not all table
    // names: T_KEN stands for the municipality entry, whose table is T_SHI.
    const QStringList keys{QStringLiteral("T_ERA"), QStringLiteral("T_KEN"), QStringLiteral("T_YOUTO"),
                           QStringLiteral("T_TOCHIYOUTO")};
    // An unknown name gives -1 and so lands on the prompt at 0; T_KEN is at 1 and selects entry 2.
    CboMst->setCurrentIndex(int(keys.indexOf(szMstName)) + 1);
    FillPrefectureList();
    // Needs the filled list, so it follows FillPrefectureList.
    MduMain::CboSelectText(CboKen, szKenName);
    m_lastMaster = CboMst->currentIndex();
    // Forgets the folder of an earlier use, so the first one entered is read afresh.
    m_lastFolder.clear();
}

// Provides names to choose from before a source is known; CmdNext_Click replaces them with the
// prefectures of the source. The data is the position plus one, 1 for 北海道 to 47 for 沖縄県.
void FrmWizMst::FillPrefectureList()
{
    CboKen->clear();
    for (int i = 0; i < 47; ++i)
        CboKen->addItem(QString::fromUtf8(kPrefectures[i]), i + 1);
}

// Gives an empty name for the prompt and for any index outside 1 to 4, such as the -1 of a combo
// box without a selection.
QString FrmWizMst::MasterTableName(int nIndex) const
{
    static const char* const tables[] = {"", "T_ERA", "T_SHI", "T_YOUTOCHIIKI", "T_TOCHIYOUTO"};
    return nIndex >= 1 && nIndex <= 4 ? QString::fromLatin1(tables[nIndex]) : QString();
}

void FrmWizMst::CmdNext_Click()
{
    const int current = CurrentPage();
    if (current < 0)
        return;
    const QString folder = PathIn(ImTxtMotoPath);
    if (current == 1 && folder.isEmpty()) {
        Warn(QStringLiteral("取込元を選択してください。"));
        return;
    }
    const int next = current + 1;
    ShowPage(next);
    // Coming back to the list with the same folder, compared without regard to case, keeps the
    // rows and their ticks as they were.
    if (next == 1 && folder.toUpper() == m_lastFolder.toUpper())
        return;
    // Also runs on the step to the last page, so the folder in the box is brought up to date
    // before the import opens it.
    UpgradeFolder(folder);
    if (next != 1)
        return;
    if (holdsMst(folder)) {
        dao::DatabasePtr db;
        MduDBCom::OpenDB(db, mstFile(folder), true, false, true);
        // The name is remembered across the refill, because the codes now come from the source and
        // the earlier selection has to be found again by name.
        const QString chosen = CboKen->currentText();
        CboKen->clear();
        for (const MasterImport::Prefecture& p : MasterImport::Prefectures(*db))
            CboKen->addItem(p.Name, p.Code);
        if (!chosen.isEmpty())
            MduMain::CboSelectText(CboKen, chosen);
        // Closed here because ListMaster opens the same file for itself.
        MduDBCom::CloseDB(db, true);
    }
    ListMaster();
    m_lastFolder = folder;
}

// Returns False if the folder has no master database or reading it fails. With the prompt selected
// there is nothing to list, but the result is still True.
bool FrmWizMst::ListMaster()
{
    LvwList->clear();
    CboKen->hide();
    const QString folder = PathIn(ImTxtMotoPath);
    if (!holdsMst(folder))
        return false;
    dao::DatabasePtr db;
    try {
        MduDBCom::OpenDB(db, mstFile(folder), true, false, true);
        const QString table = MasterTableName(CboMst->currentIndex());
        // Only the municipalities are divided by prefecture, so the second box appears for that
        // table alone.
        CboKen->setVisible(table == QLatin1String("T_SHI"));
        if (const auto master = MasterImport::NewMasterObject(table)) {
            QStringList headers;
            // Column 1 is left out of the display, so table column i stands in list column i - 2.
            for (qint32 i = 2; i <= master->ItemCount(); ++i)
                headers << master->ColTitle(i);
            LvwList->setHeaderLabels(headers);
            // Text columns take their field length as the width in pixels, the others a fixed 80.
            for (qint32 i = 2; i <= master->ItemCount(); ++i)
                LvwList->setColumnWidth(i - 2, master->ColType(i) == QLatin1String("String") ? master->FieldLength(i) : 80);
            // Without a selected prefecture the municipality list stays empty under its headers.
            const bool listable = table != QLatin1String("T_SHI") || CboKen->currentIndex() >= 0;
            QList<qint32> codes;
            const QList<QStringList> rows =
                listable ? MasterImport::ListRows(*db, table, CboKen->currentData().toInt(), codes) : QList<QStringList>();
            for (qsizetype r = 0; r < rows.size(); ++r) {
                auto* item = new QTreeWidgetItem(LvwList, rows[r]);
                // ListRows fills codes in step with the rows, so index r belongs to the same
                // record in both. ImportMaster reads the code back from here.
                item->setData(0, Qt::UserRole, codes[r]);
                item->setCheckState(0, Qt::Unchecked);
            }
        }
        MduDBCom::CloseDB(db, true);
        return true;
    } catch (const VbError& e) {
        MduDBCom::CloseDB(db, true);
        MduMain::ShowErrMsg(e);
        return false;
    }
}

void FrmWizMst::CmdOK_Click()
{
    // Blocks a second start while the copy is running.
    setEnabled(false);
    ImportMaster();
    setEnabled(true);
}

void FrmWizMst::ImportMaster()
{
    QList<qint32> codes;
    for (int i = 0; i < LvwList->topLevelItemCount(); ++i)
        if (LvwList->topLevelItem(i)->checkState(0) == Qt::Checked)
            codes << LvwList->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    if (codes.isEmpty()) {
        Warn(QStringLiteral("取り込むﾃﾞｰﾀが選択されていません。選択を行ってください。"));
        ShowPage(1);
        return;
    }
    // Tested again, since the folder may have changed after the listing. A missing source leads
    // back to page 0, where it can be chosen anew; a missing target can't be corrected in the
    // wizard.
    if (!holdsMst(PathIn(ImTxtMotoPath))) {
        Warn(QStringLiteral("指定した取込元にﾌｧｲﾙが存在しません。指定しなおしてください。"));
        ShowPage(0);
        return;
    }
    if (!holdsMst(PathIn(ImTxtSakiPath))) {
        Warn(QStringLiteral("指定した取込先にﾌｧｲﾙが存在しません。閉じて下さい。"));
        return;
    }
    const QString table = MasterTableName(CboMst->currentIndex());
    dao::DatabasePtr source, target;
    try {
        // Lives as long as the try block, so the cursor is back to normal before the error box or
        // the completion message.
        const BusyCursor busy;
        MduDBCom::OpenDB(source, mstFile(PathIn(ImTxtMotoPath)), true, false, true);
        MduDBCom::OpenDB(target, mstFile(PathIn(ImTxtSakiPath)), false, false, true);
        // Stays 0 for the masters that don't belong to a prefecture.
        qint32 parent = 0;
        if (table == QLatin1String("T_SHI")) {
            const QString name = CboKen->currentText();
            // Looked up by name in the target, as the prefecture may have another code there than
            // in the source. A negative result ends the import before anything is written.
            parent = MasterImport::FindPrefecture(*target, name);
            if (parent < 0) {
                MduDBCom::CloseDB(source, true);
                MduDBCom::CloseDB(target, true);
                Warn(QStringList{QStringLiteral("取り込み先に『") + name + QStringLiteral("』"),
                                 QStringLiteral("が存在しません。このｳｨﾝﾄﾞｳを閉じて都道府県の"),
                                 QStringLiteral("設定をまず行ってください。"), QString()}
                         .join(Conventions::CrLf));
                return;
            }
        }
        InitProgress(0, int(codes.size()), 0);
        // One transaction for all the rows: if one fails, the commit at the end is not reached.
        dao::Transaction work(*target);
        for (const qint32 code : codes) {
            // The last argument decides what happens to a code that already exists in the target:
            // True to overwrite it, False to leave it.
            MasterImport::CopyRow(*source, *target, table, code, parent, OptOverwrite[0]->isChecked());
            StepProgress();
        }
        work.commit();
    } catch (const VbError& e) {
        // The transaction has already gone out of scope with the try block, so it ends before the
        // databases are closed.
        MduDBCom::CloseDB(source, true);
        MduDBCom::CloseDB(target, true);
        MduMain::ShowErrMsg(e);
        return;
    }
    MduDBCom::CloseDB(source, true);
    MduDBCom::CloseDB(target, true);
    MessageService::show(QStringLiteral("取り込み終了しました！"), QGuiApplication::applicationDisplayName(),
                         MessageIcon::Information);
}
