/*
 * Lets the user key one symbol in a small modal dialog with two panels in one layout, of which the
 * mode shows one. Disp fixes the mode, opens Terrion.MDB in the card folder, resets the boxes,
 * fills in the record's symbol and runs the dialog. CheckKey refuses a missing symbol or one
 * already in use, and only after it has passed does Disp put the typed number into the caller's
 * record. Text typed in mode 2 stays in its box and is not copied to the record.
 */
#include "regions/FrmDlgFugou.h"

#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "screens/MduWnd.h"
#include "widgets/NumberInput.h"
#include "widgets/ScreenFont.h"
#include "widgets/TextInput.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <limits>

namespace {

const QString kHyojunTitle = QStringLiteral("同一状況地域符号登録");
const QString kRuijiTitle = QStringLiteral("類似地域登録");

void warn(const QString& text)
{
    MessageService::show(text, AppPaths::programName(), MessageIcon::Warning);
}

// A panel holding one frame with the label "符号" and its box.
QWidget* symbolPanel(QWidget* parent, const QString& name, QGroupBox*& frame, QGridLayout*& grid)
{
    // The frame and its grid go back through the reference parameters. The label takes column 0 of
    // the grid, so callers place their boxes from column 1.
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    frame = new QGroupBox(panel);
    grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("符号"), frame), 0, 0);
    auto* page = new QVBoxLayout(panel);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(frame);
    return panel;
}

} // namespace

FrmDlgFugou::FrmDlgFugou(QWidget* parent) : KeyDialog(parent)
{
    setObjectName(QStringLiteral("FrmDlgFugou"));
    setWindowTitle(kHyojunTitle);
    setFont(Conventions::ScreenFont(10));

    QGridLayout* grid = nullptr;
    m_panHyojun = symbolPanel(this, QStringLiteral("PanHyojun"), m_fraHyojun, grid);
    m_fraHyojun->setObjectName(QStringLiteral("FraHyojun"));
    m_num = new NumberInput(NumberUnit::Count, m_fraHyojun);
    m_num->setObjectName(QStringLiteral("ImNum(0)"));
    // The symbol is a Long; 0 stands for none.
    m_num->setRange(0, std::numeric_limits<qint32>::max());
    m_num->setFixedWidth(110);
    m_lblRoman = new QLabel(QStringLiteral("ﾛｰﾏ数字"), m_fraHyojun);
    m_roman = new TextInput(m_fraHyojun);
    m_roman->setObjectName(QStringLiteral("ImTxt(1)"));
    m_roman->setFixedWidth(80);
    grid->addWidget(m_num, 0, 1);
    grid->addWidget(m_lblRoman, 0, 2);
    grid->addWidget(m_roman, 0, 3);
    grid->setColumnStretch(4, 1);
    m_lblRoman->hide();
    m_roman->hide();

    // From here on grid is the second panel's layout, so boxes of the first panel must be added
    // above.
    m_panRuiji = symbolPanel(this, QStringLiteral("PanRuiji"), m_fraRuiji, grid);
    m_fraRuiji->setObjectName(QStringLiteral("FraRuiji"));
    m_ruiji = new TextInput(m_fraRuiji);
    m_ruiji->setObjectName(QStringLiteral("ImTxt(2)"));
    m_ruiji->setMaxBytes(ClsTTRRuiji().FieldDBLength(QStringLiteral("F_FUGOU")));
    m_ruiji->setFixedWidth(160);
    grid->addWidget(m_ruiji, 0, 1);
    grid->setColumnStretch(2, 1);
    m_panRuiji->hide();

    auto* page = new QVBoxLayout(this);
    page->addWidget(m_panHyojun);
    page->addWidget(m_panRuiji);
    page->addStretch(1);
    // Enter in the symbol box presses OK: the box is the only stop of the focus table.
    page->addLayout(ButtonFoot(EnterKey::PressesOk));
    setFixedSize(300, 130);

    connect(m_num, &NumberInput::enterPressed, this, [this] { MoveFocus(m_num); });
    connect(m_roman, &TextInput::enterPressed, this, [this] { MoveFocus(m_roman); });
    connect(m_ruiji, &TextInput::enterPressed, this, [this] { MoveFocus(m_ruiji); });
    MduWnd::LoadFormPos(this);
}

FrmDlgFugou::~FrmDlgFugou() = default;

int FrmDlgFugou::Disp(ClsTTRJyokyo& obTFmt, const QString& szPath, int eSanteiKbn)
{
    // Anything but 2 falls back to the neighbourhood layout: 0 or 3 gives mode 1.
    m_mode = eSanteiKbn == Ruiji ? Ruiji : Hyojun;
    OpenFor(szPath, QStringLiteral("Terrion.MDB"), obTFmt.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1));
    // Must come before the symbol is loaded, because it sets the number box to 0.
    SetupDialogMode();
    m_focusTable = m_mode == Hyojun ? QList<QWidget*>{m_num, m_roman} : QList<QWidget*>{m_ruiji};
    if (m_mode == Hyojun) {
        const StoredCell symbol = obTFmt.Cell(QStringLiteral("F_FUGOU"));
        const StoredValue::Reading<qint32> n = symbol.Whole();
        // A null or unreadable cell leaves the box empty, so that it is not taken for a stored 0;
        // for an unreadable one the message below names the column.
        m_num->setValue(n.value && !symbol.IsNull() ? Variant(*n.value) : Variant::null());
        if (!n.read())
            warn(UnshownNote({symbol.Unshown(symbol.Column().caption, n.blank)}));
    }
    const int result = Run();
    // CheckKey has already refused an empty box and 0, so a number stored here is at least 1.
    if (result == 1 && m_mode == Hyojun)
        obTFmt.COLDATA(QStringLiteral("F_FUGOU"), Variant(m_num->value().isNull() ? 0 : m_num->value().toLong()));
    return result;
}

// Clears the boxes of both modes, so nothing typed at an earlier showing is left in either panel.
void FrmDlgFugou::SetupDialogMode()
{
    m_num->setValue(0);
    m_roman->setText(QString());
    m_ruiji->setText(QString());
    const bool hyojun = m_mode == Hyojun;
    const QString& title = hyojun ? kHyojunTitle : kRuijiTitle;
    (hyojun ? m_fraHyojun : m_fraRuiji)->setTitle(title);
    setWindowTitle(title);
    m_panHyojun->setVisible(hyojun);
    m_panRuiji->setVisible(!hyojun);
}

QWidget* FrmDlgFugou::FirstFocus() const
{
    return m_mode == Hyojun ? static_cast<QWidget*>(m_num) : m_ruiji;
}

bool FrmDlgFugou::CheckKey()
{
    if (m_mode == Hyojun) {
        const Variant typed = m_num->value();
        // An empty box reads as 0 and gets the same refusal as a typed 0.
        const qint32 symbol = typed.isNull() ? 0 : typed.toLong();
        if (symbol == 0) {
            warn(QStringLiteral("符号が未入力です。"));
            focusSafe(m_num);
            return false;
        }
        return !KeyInUse(ClsTTRJyokyo().TableName(), {{QStringLiteral("F_FUGOU"), Variant(symbol)}});
    }
    const QString symbol = m_ruiji->text();
    if (symbol.isEmpty()) {
        warn(QStringLiteral("符号が未入力です。"));
        focusSafe(m_ruiji);
        return false;
    }
    return !KeyInUse(ClsTTRRuiji().TableName(), {{QStringLiteral("F_FUGOU"), Variant(symbol)}});
}

void FrmDlgFugou::MoveFocus(QWidget* from)
{
    if (!isVisible() || m_focusTable.isEmpty())
        return;
    const qsizetype i = m_focusTable.indexOf(from);
    // Wraps from the last box to the first; a box missing from the table (index -1) also leads to
    // the first. In mode 2 the table holds m_ruiji alone, whose index 0 is both first and last, so
    // Enter leads back to the same box.
    focusSafe(i < 0 || i == m_focusTable.size() - 1 ? m_focusTable.first() : m_focusTable.at(i + 1));
}

