/*
 * Lets the user pick a stored text by source, category and row. Disp() fills the category list and
 * runs the dialog; a new source or category leads to LoadList(), which empties the grid, reads the
 * texts from Mst.MDB or from another card's Terrion.MDB and previews the active row. The preview
 * box is also the result: Bunsho() returns its text, so a caller reads it after Disp() has
 * answered 1.
 */
#include "shell/FrmBunsho.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/NativeName.h"
#include "records/ClsTBunsho.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRSekisan.h"
#include "records/ClsTTRShuekiChoku.h"
#include "records/ClsTTRShuekiKan.h"
#include "records/MduDBCom.h"
#include "records/TableRows.h"
#include "screens/ClaSpread.h"
#include "screens/DialogFoot.h"
#include "screens/MduWnd.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/ScreenFont.h"
#include "widgets/TextInput.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Category codes run from 1 to this number; the table in cardSource() must have an entry for each.
constexpr int kKinds = 18;
constexpr int kRowHeight = 30;

// Where another card keeps the text of a category: its table (by record class), the column and
// the order of the rows.
struct CardSource {
    // A factory instead of a record, so that each load works on a fresh object and the static
    // table holds no row data.
    std::function<std::unique_ptr<RecordBase>()> record;
    const char* column;
    const char* order;
};

template <typename T>
std::unique_ptr<RecordBase> make()
{
    return std::make_unique<T>();
}

// The position in the table is the category code less one: code 1 reads sources[0], code 18 reads
// sources[17]. An entry put in the middle would shift all codes after it. The range is not checked
// here; LoadList() does so before calling. The class matters as much as the column: codes 10 and
// 12 both read F_TOKUCHO, but from different records.
const CardSource& cardSource(int kbn)
{
    static const CardSource sources[kKinds] = {
        {make<ClsTTRJyokyo>, "F_MEMO_KOUJI", "F_FUGOU"},
        {make<ClsTTRJyokyo>, "F_MEMO_KIJUN", "F_FUGOU"},
        {make<ClsTTRJyokyo>, "F_MEMO_SHI", "F_FUGOU"},
        {make<ClsTTRJyokyo>, "F_MEMO_KENKYU", "F_FUGOU"},
        {make<ClsTTRJyokyo>, "F_MEMO_NOUGYO", "F_FUGOU"},
        {make<ClsTTRJyokyo>, "F_MEMO_RUIJI", "F_FUGOU"},
        {make<ClsTTRJyokyo>, "F_MEMO_KANTEISHI", "F_FUGOU"},
        {make<ClsTTRJyokyo>, "F_MEMO_NINTEI", "F_FUGOU"},
        {make<ClsTTRJyokyo>, "F_HIJUN_RIYU", "F_FUGOU"},
        {make<ClsTTRJyokyo>, "F_TOKUCHO", "F_FUGOU"},
        {make<ClsTTRJyokyo>, "F_TEKIYO", "F_FUGOU"},
        {make<ClsTTRRuiji>, "F_TOKUCHO", "F_FUGOU"},
        {make<ClsTTRRuiji>, "F_TEKIYO", "F_FUGOU"},
        {make<ClsTTRSekisan>, "F_RIYU", "F_JYOKYO_CODE"},
        {make<ClsTTRShuekiChoku>, "F_MEMO", "F_JYOKYO_CODE"},
        {make<ClsTTRShuekiKan>, "F_RIYU", "F_JYOKYO_CODE"},
        {make<ClsTTRJyokyo>, "F_CHOSEI_RIYU", "F_FUGOU"},
        {make<ClsTTRJyokyo>, "F_CHOSEI_BIKOU", "F_FUGOU"},
    };
    return sources[kbn - 1];
}

QString textOf(const RecordBase& record, const QString& column)
{
    return record.Cell(column).Text();
}

} // namespace

FrmBunsho::FrmBunsho(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_spd(std::make_unique<ClaSpread>())
{
    setObjectName(QStringLiteral("FrmBunsho"));
    setWindowTitle(QStringLiteral("文章"));
    setFont(Conventions::ScreenFont(10));

    auto* source = new QGroupBox(QStringLiteral("1.取得元選択"), this);
    source->setObjectName(QStringLiteral("FraSrc"));
    m_opt[0] = new QRadioButton(QStringLiteral("文章マスタから取得"), source);
    m_opt[1] = new QRadioButton(QStringLiteral("他の評価書から取得(参照ボタンを使って選択してください。)"), source);
    m_path = new TextInput(source);
    m_path->setObjectName(QStringLiteral("TxtPath"));
    auto* browse = new QPushButton(QStringLiteral("参照(&R)..."), source);
    browse->setObjectName(QStringLiteral("CmdRef"));
    browse->setAutoDefault(false);
    auto* sourceLayout = new QGridLayout(source);
    for (int i = 0; i < 2; ++i) {
        m_opt[i]->setObjectName(QStringLiteral("OptSrc%1").arg(i));
        sourceLayout->addWidget(m_opt[i], i, 0, 1, 2);
        // clicked comes only from the user, so setChecked() in Disp() starts no load, and changing
        // the source loads once, where toggled would fire for both buttons.
        connect(m_opt[i], &QRadioButton::clicked, this, &FrmBunsho::LoadList);
    }
    sourceLayout->addWidget(m_path, 2, 0);
    sourceLayout->addWidget(browse, 2, 1);
    sourceLayout->setColumnStretch(0, 1);

    auto* kindFrame = new QGroupBox(QStringLiteral("2.区分を選択"), this);
    m_kbn = new QListWidget(kindFrame);
    m_kbn->setObjectName(QStringLiteral("LstKbn"));
    (new QVBoxLayout(kindFrame))->addWidget(m_kbn);

    auto* phraseFrame = new QGroupBox(QStringLiteral("3.代入する文章選択"), this);
    m_grid = new SpreadGrid(phraseFrame);
    m_grid->setObjectName(QStringLiteral("Spd"));
    auto* previewFrame = new QGroupBox(QStringLiteral("選択した文章をプレビュー(※編集できません)"), phraseFrame);
    m_preview = new TextInput(previewFrame, TextInput::Lines::Multi);
    m_preview->setObjectName(QStringLiteral("TxtPreview"));
    m_preview->setReadOnly(true);
    (new QVBoxLayout(previewFrame))->addWidget(m_preview);
    auto* phraseLayout = new QVBoxLayout(phraseFrame);
    phraseLayout->addWidget(m_grid, 3);
    phraseLayout->addWidget(previewFrame, 2);

    auto* lists = new QHBoxLayout;
    lists->addWidget(kindFrame, 2);
    lists->addWidget(phraseFrame, 3);

    const DialogFoot foot = DialogFoot::build(this, QStringLiteral("CmdOK"), QStringLiteral("評価書に代入する(&O)..."),
                                              QStringLiteral("CmdCancel"), QStringLiteral("閉じる(&Q)..."));

    auto* page = new QVBoxLayout(this);
    page->addWidget(source);
    page->addLayout(lists, 1);
    page->addLayout(foot.row);
    setFixedSize(860, 600);

    connect(browse, &QPushButton::clicked, this, &FrmBunsho::CmdRef_Click);
    connect(foot.ok, &QPushButton::clicked, this, &FrmBunsho::CmdOK_Click);
    connect(foot.cancel, &QPushButton::clicked, this, &FrmBunsho::CmdCancel_Click);
    connect(m_kbn, &QListWidget::itemSelectionChanged, this, &FrmBunsho::LoadList);
    connect(m_grid, &SpreadGrid::clicked, this, &FrmBunsho::ShowActivePhrase);
    connect(m_grid, &SpreadGrid::leaveCell, this, &FrmBunsho::ShowActivePhrase);

    m_spd->StartObject(m_grid);
    MduWnd::LoadFormPos(this);
}

FrmBunsho::~FrmBunsho()
{
    MduWnd::SaveFormPos(this);
    // The grid is a child widget and is destroyed only after this body, so the helper is released
    // while the grid still exists.
    m_spd->EndObject();
}

int FrmBunsho::Disp(const QString& szPath, int eBunKbn)
{
    m_szPath = szPath;
    // Set beforehand, so closing by the title bar counts as cancelling.
    m_result = 2;
    // Clearing the list and choosing the current item can signal a selection change; the flag
    // keeps LoadList() from running on a half-filled list. It runs once below, after the source is
    // set as well. An eBunKbn outside 1 to 18 matches no item and chooses none.
    m_loading = true;
    prepareGrid();
    m_kbn->clear();
    for (int code = 1; code <= kKinds; ++code) {
        auto* item = new QListWidgetItem(MduValmora::BunshoKindName(code), m_kbn);
        item->setData(Qt::UserRole, code);
        if (code == eBunKbn)
            m_kbn->setCurrentItem(item);
    }
    m_opt[0]->setChecked(true);
    m_loading = false;
    LoadList();
    exec();
    return m_result;
}

QString FrmBunsho::Bunsho() const
{
    return m_preview->text();
}

void FrmBunsho::prepareGrid()
{
    m_grid->setMaxCols(1);
    m_grid->setMaxRows(0);
    m_grid->setText(1, 0, QStringLiteral("文章"));
    m_spd->SetupCellTypeEdit(1, -1, 0, 10000, 6, 1, true);
    m_spd->CellLock(1, -1, true);
    m_spd->CellForeColor(1, -1, 0x000000);
    m_spd->ColWidth(1, 40);
    m_spd->RowHeight(0, kRowHeight);
}

// The code is taken from the item's data, not its row. 0 is no valid code and stands for no
// selection.
int FrmBunsho::selectedKbn() const
{
    const QList<QListWidgetItem*> selected = m_kbn->selectedItems();
    return selected.isEmpty() ? 0 : selected.first()->data(Qt::UserRole).toInt();
}

void FrmBunsho::LoadList()
{
    if (m_loading)
        return;
    // Both are emptied before anything can return early; otherwise Bunsho() could hand back a text
    // of the category chosen before.
    m_grid->setMaxRows(0);
    m_preview->setText(QString());
    const int kbn = selectedKbn();
    if (kbn < 1 || kbn > kKinds)
        return;
    if (m_opt[0]->isChecked())
        loadFromMaster(kbn);
    else
        loadFromCard(kbn);
    // Makes the first phrase the active one, so that the preview has a row to show; with no rows
    // the preview stays empty.
    if (m_grid->maxRows() > 0)
        m_grid->setActiveCell(1, 1);
    ShowActivePhrase();
}

void FrmBunsho::addPhrase(const QString& text)
{
    m_spd->InsertRow();
    m_spd->CellValue(1, -3, text);
    m_spd->RowHeight(-3, kRowHeight);
}

void FrmBunsho::loadFromMaster(int kbn)
{
    const QString folder = MduMain::AddPathSep(MduValmora::GetCardFolder());
    const QString file = AppPaths::findFile(folder, QStringLiteral("Mst.MDB"));
    // A missing file is no error here: the grid just stays empty.
    if (!MduMain::IsFile(file))
        return;
    dao::DatabasePtr db;
    try {
        if (MduDBCom::OpenDB(db, file, false, false, true)) {
            ClsTBunsho phrase;
            forEachRow(*db, phrase, {{QStringLiteral("F_DATA_KBN"), Variant(qint32(kbn))}}, {QStringLiteral("F_SEQ")},
                       [&] { addPhrase(textOf(phrase, QStringLiteral("F_BUNSHO"))); });
        }
    } catch (const std::exception& error) {
        // Phrases added before the error stay in the grid and can still be chosen.
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
    // Stands after the try block so that it is reached after a success, a failed opening and an
    // exception alike.
    MduDBCom::CloseDB(db, true);
}

void FrmBunsho::loadFromCard(int kbn)
{
    const QString folder = NativeName::fromText(m_path->text());
    if (folder.isEmpty())
        return;
    const QString file = AppPaths::findFile(MduMain::AddPathSep(folder), QStringLiteral("Terrion.MDB"));
    if (!MduMain::IsFile(file))
        return;
    const CardSource& source = cardSource(kbn);
    dao::DatabasePtr db;
    try {
        if (MduDBCom::OpenDB(db, file, false, false, true)) {
            const std::unique_ptr<RecordBase> row = source.record();
            const QString column = QString::fromLatin1(source.column);
            // The category is already fixed by table and column, so there is no row filter as for
            // the master: each row adds a phrase, even one whose text is empty.
            forEachRow(*db, *row, {}, {QString::fromLatin1(source.order)}, [&] { addPhrase(textOf(*row, column)); });
        }
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
    MduDBCom::CloseDB(db, true);
}

void FrmBunsho::ShowActivePhrase()
{
    if (m_grid->maxRows() < 1)
        return;
    m_preview->setText(m_spd->CellValue(1, -2).toString());
}

void FrmBunsho::CmdRef_Click()
{
    // Browsing starts from the folder in the box, or from the one the caller gave while the box is
    // empty.
    const QString start = m_path->text().isEmpty() ? m_szPath : NativeName::fromText(m_path->text());
    const QString chosen = MduMain::BrowseFolder(this, start, QString());
    if (chosen.isEmpty())
        return;
    m_path->setText(NativeName::asText(chosen));
    // Filling the box triggers nothing by itself, so the load is started here.
    LoadList();
}

void FrmBunsho::CmdOK_Click()
{
    m_result = 1;
    // Hiding a modal dialog ends its exec(), so Disp() goes on and returns m_result. The widgets
    // stay alive, which lets Bunsho() still read the preview afterwards.
    hide();
}

void FrmBunsho::CmdCancel_Click()
{
    m_result = 2;
    hide();
}
