/*
 * Runs a modal dialog in which the user picks one comparison table from the Hijun.MDB of a given
 * folder. DispFor notes a region and its adopted table and then goes through Disp, which fills the
 * list, runs the dialog and returns a result code. The list holds plain names without a region,
 * and marked captions with one; in both cases the raw table name travels as item data. The button
 * handlers set name and result before they close the dialog, and Disp hands that result back.
 */
#include "hijun/forms/FrmHijunSel.h"

#include "foundation/MduMain.h"
#include "hijun/HijunAdoption.h"
#include "hijun/HijunTableList.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "records/MduDBCom.h"
#include "screens/MduMainForms.h"
#include "screens/MduWnd.h"
#include "widgets/MousePointer.h"
#include "widgets/ScreenFont.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void warn(const QString& text)
{
    MessageService::show(text, AppPaths::programName(), MessageIcon::Warning);
}

} // namespace

FrmHijunSel::FrmHijunSel(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmHijunSel"));
    setWindowTitle(QStringLiteral("比準表選択"));
    setFont(Conventions::ScreenFont(10));

    auto* frame = new QGroupBox(QStringLiteral("設定比準表"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_cbo = new QComboBox(frame);
    m_cbo->setObjectName(QStringLiteral("CboHijun"));
    m_cbo->setEditable(false);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(new QLabel(QStringLiteral("比準表名"), frame));
    row->addWidget(m_cbo, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanBottom"));
    m_ok = new QPushButton(QStringLiteral("OK(&G)"), panel);
    m_ok->setObjectName(QStringLiteral("CmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), panel);
    m_cancel->setObjectName(QStringLiteral("CmdCancel"));
    // Qt makes push buttons in a dialog auto-default. With that turned off, Enter stays with OK
    // even while the cancel button has the focus.
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    for (QPushButton* button : {m_ok, m_cancel}) {
        button->setFixedSize(Twips::toPixels(1320), Twips::toPixels(420));
        buttons->addWidget(button);
    }

    auto* page = new QVBoxLayout(this);
    page->addWidget(frame);
    page->addWidget(panel);
    // The height is taken from the layout's size hint, so this must come after both parts have
    // been added.
    setFixedSize(Twips::toPixels(5400), page->sizeHint().height());

    connect(m_ok, &QPushButton::clicked, this, &FrmHijunSel::CmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &FrmHijunSel::CmdCancel_Click);
    MduWnd::LoadFormPos(this);
}

FrmHijunSel::~FrmHijunSel()
{
    MduWnd::SaveFormPos(this);
}

int FrmHijunSel::DispFor(const QString& szPath, const HijunItemKey& region)
{
    // Region and adopted name must be set before Disp, because LoadHijunNames reads both while it
    // fills the list.
    m_region = region;
    m_adopted = region.hijunName;
    return Disp(szPath);
}

int FrmHijunSel::Disp(const QString& szPath)
{
    m_path = szPath;
    // Closing the window from its title bar runs neither button handler, so the result has to
    // start as cancelled.
    m_result = HijunCodes::Cancelled;
    setWindowTitle(QStringLiteral("比準表選択"));
    LoadHijunNames();
    exec();
    return m_result;
}

void FrmHijunSel::LoadHijunNames()
{
    // Read before clear(), which resets the index to -1. On the first fill it is -1 already, and
    // that is what lets the adopted table be chosen below.
    const int selected = m_cbo->currentIndex();
    m_cbo->clear();
    if (!MduMain::IsFolder(m_path)) {
        warn(QStringLiteral("ﾌｫﾙﾀﾞが存在しません") + Conventions::CrLf);
        return;
    }
    const QString file = MduMain::AddPathSep(m_path) + QStringLiteral("Hijun.MDB");
    if (!MduMain::IsFile(file)) {
        warn(QStringLiteral("指定したﾌｫﾙﾀﾞ") + Conventions::CrLf + m_path + Conventions::CrLf
             + QStringLiteral("には比準ﾃﾞｰﾀが存在しません。指定し直してください。"));
        return;
    }
    const BusyCursor busy;
    dao::DatabasePtr db;
    try {
        if (MduDBCom::OpenDB(db, file, false, false, true)) {
            if (m_region) {
                for (const HijunAdoption::Table& table : HijunAdoption::Tables(*db, *m_region))
                    m_cbo->addItem(HijunAdoption::Caption(table.name, table.held ? HijunAdoption::Holding::Held
                                                                                 : HijunAdoption::Holding::NoItems),
                                   table.name);
            } else {
                for (const QString& name : HijunTableList::Names(*db))
                    m_cbo->addItem(name, name);
            }
        }
    } catch (const std::exception&) {
        // the list stays empty
    }
    // A list filled from empty selects its first entry by itself: the remembered one counts, at
    // the first fill the adopted table.
    const int adopted = selected < 0 && !m_adopted.isEmpty() ? m_cbo->findData(m_adopted) : selected;
    // A position past the new end selects nothing: with index 4 remembered and 3 entries read, the
    // result is -1. An adopted name that is not in the list gives -1 as well, and OK then asks for
    // a choice.
    m_cbo->setCurrentIndex(adopted < m_cbo->count() ? adopted : -1);
    // Placed after the try block so that a database whose reading failed halfway is closed too.
    MduDBCom::CloseDB(db, true);
}

void FrmHijunSel::CmdOK_Click()
{
    // With nothing chosen the dialog stays open and the result remains cancelled.
    if (m_cbo->currentIndex() < 0) {
        warn(QStringLiteral("比準表名が選択されていません。"));
        MduMain::SetFocusSafe(this, m_cbo);
        return;
    }
    // The item data is used instead of the visible text, because the caption of a region's table
    // may carry a mark.
    m_hijunName = m_cbo->currentData().toString();
    m_result = HijunCodes::Done;
    accept();
}

void FrmHijunSel::CmdCancel_Click()
{
    m_hijunName.clear();
    m_result = HijunCodes::Cancelled;
    reject();
}

void FrmHijunSel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        update();
    }
}
