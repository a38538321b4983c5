/*
 * Edits the title row of a card, the one with F_CODE 1 in Terrion.MDB, first as a shared base
 * screen and then as the cover screen built on it. Disp opens the database, loads the row into the
 * inputs and shows the screen; the connection in m_db then stays open for saving and printing
 * until ReleaseOnClose. SaveData runs the derived screen's CheckInputs and StoreTitle, then
 * updates the row or inserts it. FrmTitle adds the text boxes, the price date, Enter-key movement
 * between inputs and the printing of the cover, which saves first.
 */
#include "shell/FrmTitle.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "records/ClsTTRTitle.h"
#include "records/MduDBCom.h"
#include "records/MduTBL.h"
#include "records/TableRows.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "reports/runs/PrintRun.h"
#include "screens/CommandBar.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "screens/ShownEra.h"
#include "widgets/CompositionGuard.h"
#include "widgets/ListControlOf.h"
#include "widgets/NumberInput.h"
#include "widgets/ScreenFont.h"
#include "widgets/TextInput.h"
#include "widgets/TextLimit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kTerrion = QStringLiteral("Terrion.MDB");

// The file menu alone; the edit menu stays off the bar, its tools shown disabled on the toolbar.
const CommandBar::Layout kBar{
    .hidden = {"ID_FILE_COMPACT", "ID_FILE_EXIT", "ID_EDIT", "ID_VIEW", "ID_DATA", "ID_TOOL", "ID_WINDOW", "ID_HELP"},
    .disabled = {"ID_EDIT_COPY", "ID_EDIT_PASTE", "ID_EDIT_CUT"},
    .buttons = {"ID_FILE_HOME", "ID_FILE_SAVE", "ID_FILE_PREVIEW", "ID_FILE_PRINT", "ID_EDIT_COPY", "ID_EDIT_PASTE",
                "ID_EDIT_CUT"},
};

// The inputs of the title row: control, index and field.
struct TextField {
    int index;
    const char* field;
};
// Indexes 6 and 7 are absent and buildBody makes no box for them, so loops over the text boxes go
// through this table instead of counting from 0 to 17.
const TextField kTextFields[] = {
    {0, "F_JIMUSHO_NAME"}, {1, "F_ROSEN_NAME"}, {2, "F_KOUJI_KASHO"}, {3, "F_KOUJI_BANGO"},
    {4, "F_ADDRESS"},      {5, "F_SAKUSEI"},    {8, "F_TENPU01"},     {9, "F_TENPU02"},
    {10, "F_TENPU03"},     {11, "F_TENPU04"},   {12, "F_TENPU05"},    {13, "F_TENPU06"},
    {14, "F_TENPU07"},     {15, "F_TENPU08"},   {16, "F_TENPU09"},    {17, "F_TENPU10"},
};
// The price date's parts after its era, each a box with its unit.
const QString kDateCaption = QStringLiteral("価格時点");
struct DatePart {
    const char* field;
    // Shown behind the box and reused by CaptionOf to name the column.
    const char* unit;
};
// The position is the index into m_imNum and m_dateKept, and the date functions take the parts in
// this order of year, month, day.
const DatePart kDateParts[] = {{"F_JITEN_YEAR", "年"}, {"F_JITEN_MONTH", "月"}, {"F_JITEN_DAY", "日"}};

// The most CP932 bytes the column holds.
int columnBytes(const char* field)
{
    // A temporary row object is enough to ask for the column's definition; no row is read.
    return ClsTTRTitle().FieldDBLength(QString::fromLatin1(field));
}

QString textOf(const ClsTTRTitle& title, const char* field)
{
    return title.Cell(QString::fromLatin1(field)).Text();
}

} // namespace

// ---- CardTitleScreen ----

CardTitleScreen::CardTitleScreen(const QString& formName, const QString& caption, bool withPrint, QWidget* parent)
    : ScreenForm(parent), m_caption(caption), m_viewport(new QScrollArea)
{
    setObjectName(formName);
    setFont(Conventions::ScreenFont(10));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bar has to be built before the loop below, which looks its actions up by id and uses the
    // results unchecked.
    CommandBar::Build(this, kBar, [this](const QString& id) { TBar_ToolClick(id); });
    // Screens without printing share the same bar layout and just hide these two actions.
    for (const char* id : {"ID_FILE_PREVIEW", "ID_FILE_PRINT"})
        findChild<QAction*>(QString::fromLatin1(id))->setVisible(withPrint);
    m_viewport->setObjectName(QStringLiteral("VsVP"));
    m_viewport->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_viewport, 1);
}

void CardTitleScreen::setBody(QWidget* body)
{
    // The body keeps its own size at the top left; the viewport scrolls when the window is smaller.
    auto* holder = new QWidget;
    // The body sits in cell (0, 0) while the empty row 1 and column 1 take all the stretch, which
    // stops a large window from pulling the inputs apart.
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(body, 0, 0);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    m_viewport->setWidgetResizable(true);
    // Comes after the holder's layout is filled, as QScrollArea requires for the content to show.
    // The scroll area takes ownership of the holder, and with it of the body.
    m_viewport->setWidget(holder);
}

// Loading comes before ShowScreen, so the inputs are already filled when the screen appears. The
// third argument is not used.
void CardTitleScreen::Disp(QWidget* obFrm, const QString& szPath, qint32)
{
    KeepOpener(obFrm, szPath);
    // For the cover screen this gives "表題登録:".
    SetFolderTitle(m_caption + u':');
    if (!MduDBCom::OpenDB(m_db, AppPaths::findFile(szPath, kTerrion), false, false, true)) {
        // The opening has said why; the card is not touched and the opener comes back.
        MduDBCom::CloseDB(m_db, false);
        MainFrame::ShowForm(obFrm);
        // Nothing of this form is used after this call.
        MduMain::UnloadFormInstance(this);
        return;
    }
    MainFrame::SBarClear();
    loadTitle();
    ShowScreen();
}

// Clears the inputs first because FrmTitle also fills its era list there, and ShowTitle then picks
// from that list.
void CardTitleScreen::loadTitle()
{
    ClearInputs();
    ClsTTRTitle title;
    // ReadPrimary looks the row up by its key, so the key is set beforehand.
    title.COLDATA(QStringLiteral("F_CODE"), Variant(qint32(1)));
    if (!title.ReadPrimary(*m_db))
        title.Clear();
    // Runs for a missing row too, so what the user sees then comes from the cleared row and not
    // from the defaults of ClearInputs.
    ShowTitle(title);
}

// False means that CheckInputs refused the inputs and nothing was written. A failed write leaves
// as an exception, which each caller handles in its own way.
bool CardTitleScreen::SaveData()
{
    // Without an open database there is nothing to save, and true keeps the form from being held
    // open.
    if (!m_db)
        return true;
    if (!CheckInputs())
        return false;
    ClsTTRTitle title;
    // editRow returns false when there is no row to edit, and the code below then inserts one. The
    // inputs are copied in by the callback, after the edit has begun.
    if (editRow(*m_db, title, 1, [&] { StoreTitle(title); }))
        return true;
    // Clearing comes before the key is set; the other way round would wipe the key again.
    title.Clear();
    title.COLDATA(QStringLiteral("F_CODE"), Variant(qint32(1)));
    StoreTitle(title);
    insertRow(*m_db, title);
    return true;
}

// Commands are offered in turn to the common protocol, to saving and to the derived screen; one
// that nobody takes is reported. Exceptions end here in a message, so they do not escape into Qt's
// event handling.
void CardTitleScreen::TBar_ToolClick(const QString& id)
{
    try {
        if (HandleProtocolCommand(id))
            return;
        if (id == QLatin1String("ID_FILE_SAVE"))
            SaveData();
        else if (!HandleCommand(id))
            ShowUnhandledCommand(id);
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

// The default takes no command, so a screen that adds none, such as FrmSettei, has unknown ids
// reported.
bool CardTitleScreen::HandleCommand(const QString&)
{
    return false;
}

// The result says whether the screen may close.
bool CardTitleScreen::SaveOnClose()
{
    try {
        // refused inputs keep the screen open, so nothing typed is lost
        return SaveData();
    } catch (const std::exception&) {
        // a failed write does not keep the screen open
    }
    return true;
}

// Runs after SaveOnClose has had its use of the connection.
void CardTitleScreen::ReleaseOnClose()
{
    MduDBCom::CloseDB(m_db, true);
}

// ---- FrmTitle ----

FrmTitle::FrmTitle(QWidget* parent)
    : CardTitleScreen(QStringLiteral("FrmTitle"), QStringLiteral("表題登録"), true, parent)
{
    setBody(buildBody());
    // The order in which Enter walks through the inputs: the date stands between the work number
    // and the author's address. It is filled after setBody because buildBody creates these
    // controls.
    m_order << m_imTxt[0] << m_imTxt[1] << m_imTxt[2] << m_imTxt[3] << m_era << m_imNum[0] << m_imNum[1] << m_imNum[2] << m_imTxt[4] << m_imTxt[5];
    for (int i = 8; i <= 17; ++i)
        m_order << m_imTxt[i];
    for (QWidget* control : std::as_const(m_order)) {
        // In a TextInput the keys arrive at its inner editor, so the filter is set there and not
        // on the outer widget.
        if (auto* text = qobject_cast<TextInput*>(control))
            text->editor()->installEventFilter(this);
        else
            control->installEventFilter(this);
    }
    // An editable combo box types through its own line edit, so that needs the filter as well.
    m_era->lineEdit()->installEventFilter(this);
}

// F_JITEN_YEAR gives "価格時点の年". The era and the text columns are not in the table and give an empty
// string.
QString FrmTitle::CaptionOf(const QString& column)
{
    for (const DatePart& part : kDateParts)
        if (column == QLatin1StringView(part.field))
            return kDateCaption + QStringLiteral("の") + QString::fromUtf8(part.unit);
    return QString();
}

QWidget* FrmTitle::buildBody()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PicBody"));
    auto* page = new QVBoxLayout(body);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(10);

    // Each box is entered in m_imTxt under the index that kTextFields uses, which is how loading
    // and saving find it.
    const auto textBox = [this](int index, QWidget* parent, TextInput::Lines lines = TextInput::Lines::Single) {
        auto* box = new TextInput(parent, lines);
        box->setObjectName(QStringLiteral("ImTxt(%1)").arg(index));
        m_imTxt[index] = box;
        return box;
    };

    auto* heading = new QGroupBox(QStringLiteral("価格時点等"), body);
    heading->setObjectName(QStringLiteral("FraTitle"));
    auto* grid = new QGridLayout(heading);
    grid->setColumnMinimumWidth(1, 560);
    const char* const captions[] = {"事務所名", "路線(河川)名", "工事箇所", "工事番号"};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), heading), i, 0);
        grid->addWidget(textBox(i, heading), i, 1);
    }

    auto* date = new QHBoxLayout;
    m_era = new QComboBox(heading);
    m_era->setObjectName(QStringLiteral("Cbo(4)"));
    m_era->setEditable(true);
    // An era typed by hand is accepted as text but not added to the list.
    m_era->setInsertPolicy(QComboBox::NoInsert);
    TextLimitValidator::hold(m_era->lineEdit(), columnBytes("F_JITEN_ERA"));
    CompositionGuard::hold(m_era);
    m_era->setMinimumWidth(90);
    date->addWidget(m_era);
    for (int i = 0; i < 3; ++i) {
        auto* number = new NumberInput(NumberUnit::Count, heading); // a part of a date
        // Object names run from ImNum(5) to ImNum(7), while the array index runs from 0 to 2.
        number->setObjectName(QStringLiteral("ImNum(%1)").arg(i + 5));
        // StoreTitle narrows the value to 16 bits, so the range must not be widened beyond that.
        number->setRange(-32768, 32767); // the Integer columns
        number->setDecimals(0);
        number->setAlignment(Qt::AlignRight);
        number->setFixedWidth(56);
        m_imNum[i] = number;
        date->addWidget(number);
        date->addWidget(new QLabel(QString::fromUtf8(kDateParts[i].unit), heading));
    }
    date->addStretch(1);
    grid->addWidget(new QLabel(kDateCaption, heading), 4, 0);
    grid->addLayout(date, 4, 1);

    // The author's address and name may take a line break each.
    grid->addWidget(new QLabel(QStringLiteral("作成者住所"), heading), 5, 0, Qt::AlignTop);
    grid->addWidget(textBox(4, heading, TextInput::Lines::Multi), 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("作成者氏名"), heading), 6, 0, Qt::AlignTop);
    grid->addWidget(textBox(5, heading, TextInput::Lines::Multi), 6, 1);
    for (int i : {4, 5})
        m_imTxt[i]->setFixedHeight(52);
    page->addWidget(heading);

    auto* documents = new QGroupBox(QStringLiteral("添付図書"), body);
    documents->setObjectName(QStringLiteral("FraTenpu"));
    auto* list = new QGridLayout(documents);
    list->setColumnMinimumWidth(1, 560);
    for (int line = 1; line <= 10; ++line) {
        list->addWidget(new QLabel(QString::number(line), documents), line - 1, 0, Qt::AlignRight);
        list->addWidget(textBox(line + 7, documents), line - 1, 1);
    }
    page->addWidget(documents);
    // Has to follow the creation of all boxes, as it reaches each through m_imTxt.
    for (const TextField& text : kTextFields)
        m_imTxt[text.index]->setMaxBytes(columnBytes(text.field));
    return body;
}

void FrmTitle::ClearInputs()
{
    for (const TextField& f : kTextFields)
        m_imTxt[f.index]->setText(QString());
    for (NumberInput* number : m_imNum)
        number->setValue(Variant(0.0));
    // Without this reset, a flag from an earlier load would make StoreTitle pass over an emptied
    // box.
    m_dateKept = {};
    // The eras of the folder's masters, with their dates as item data.
    MduTBL::SetCodeTableList2(1, ListControlOf(*m_era));
    // Filling an empty combo box selects its first entry, so selection and text are cleared to
    // leave no era chosen.
    m_era->setCurrentIndex(-1);
    m_era->setEditText(QString());
}

void FrmTitle::ShowTitle(const ClsTTRTitle& title)
{
    for (const TextField& f : kTextFields)
        m_imTxt[f.index]->setText(textOf(title, f.field));
    const StoredCell era = title.Cell(QStringLiteral("F_JITEN_ERA"));
    const auto cell = [&](int i) { return title.Cell(QString::fromLatin1(kDateParts[i].field)); };
    QStringList unshown;
    ShowEra(*m_era, era, kDateCaption + QStringLiteral("の元号"), unshown);
    // Counts the notes so far, so that a note about the era alone does not mark the date parts as
    // kept. With one era note this is 1, and the parts count as named once the list reaches 2.
    const qsizetype named = unshown.size();
    const auto parts = ShownDateParts(era, cell(0), cell(1), cell(2), kDateCaption, unshown);
    for (int i = 0; i < 3; ++i) {
        // A part that cannot be shown leaves its box empty instead of showing 0.
        m_imNum[i]->setValue(parts[i] ? Variant(*parts[i]) : Variant::null());
        // A blank part without a note of its own is not kept and is stored as 0 if left empty.
        m_dateKept[i] = !parts[i] && unshown.size() > named;
    }
    if (const QString note = UnshownNote(unshown); !note.isEmpty())
        MessageService::show(note, AppPaths::programName(), MessageIcon::Warning);
}

void FrmTitle::StoreTitle(ClsTTRTitle& title) const
{
    for (const TextField& f : kTextFields)
        title.COLDATA(QString::fromLatin1(f.field), Variant(m_imTxt[f.index]->text()));
    // Takes the text, not the list index, so an era typed by hand is stored too.
    title.COLDATA(QStringLiteral("F_JITEN_ERA"), Variant(m_era->currentText()));
    for (int i = 0; i < 3; ++i) {
        // An emptied box stores 0; one shown blank for what is stored and left so keeps it.
        if (m_dateKept[i] && m_imNum[i]->value().isNull())
            continue;
        const Variant value = MduMain::NullToZero(m_imNum[i]->value());
        // Rounded and narrowed to match the Integer column; the range set on the box keeps the
        // cast from overflowing.
        title.COLDATA(QString::fromLatin1(kDateParts[i].field), Variant(std::int16_t(qRound(value.toDouble()))));
    }
}

// A price date's entered parts must fit, and with its era and every part entered it must be a
// day of that era; one still incomplete is kept as entered (it counts as not set).
bool FrmTitle::CheckInputs()
{
    int parts[3];
    // An empty box counts as 0 and values are rounded as in StoreTitle, so the check sees entered
    // numbers as they will be stored.
    for (int i = 0; i < 3; ++i)
        parts[i] = qRound(MduMain::NullToZero(m_imNum[i]->value()).toDouble());
    const QString error = MduTBL::DatePartsError(m_era->currentText(), parts[0], parts[1], parts[2]);
    if (error.isEmpty())
        return true;
    MessageService::show(error, AppPaths::programName(), MessageIcon::Warning);
    // The focus goes to the day box, whichever part was refused.
    MduMain::SetFocusSafe(this, m_imNum[2]);
    return false;
}

// The argument is the print mode: 1 for the preview, 0 for the printer. False hands the id back to
// TBar_ToolClick, which reports it.
bool FrmTitle::HandleCommand(const QString& id)
{
    if (id == QLatin1String("ID_FILE_PREVIEW"))
        PrintCover(1);
    else if (id == QLatin1String("ID_FILE_PRINT"))
        PrintCover(0);
    else
        return false;
    return true;
}

void FrmTitle::PrintCover(int printMode)
{
    // Checked before the run starts, because the result of SaveData is ignored inside it and
    // refused inputs would otherwise still be printed from the stored row.
    if (!CheckInputs())
        return;
    // Keeps the user from editing or starting another print while the run is going on.
    setEnabled(false);
    // A failed save ends in the print-error box as a failed print does.
    PrintRun(printMode, [&](ClsRpt_CoRpt& rpt) {
        // Saving comes first because the report works on the same database connection and should
        // find the current inputs there.
        SaveData();
        rpt.DBTerrion(m_db);
        rpt.DBPath(Folder());
        rpt.Print01(printMode);
    });
    setEnabled(true);
}

// Moves the focus on from the given control; a null or unlisted one leads to the first input.
void FrmTitle::EnterKey(QWidget* control)
{
    if (!isVisible() || m_order.isEmpty())
        return;
    qsizetype index = -1;
    // The key may come from an inner editor, so the search climbs through the parents until it
    // meets a listed input or reaches the form.
    for (QWidget* w = control; w && index < 0 && w != this; w = w->parentWidget())
        index = m_order.indexOf(w);
    // The author's address and name use Enter as a line break, so the focus stays in them.
    if (index >= 0 && (m_order[index] == m_imTxt[4] || m_order[index] == m_imTxt[5]))
        return;
    // The list has 20 entries, so from the last one, index 19, (19 + 1) % 20 leads back to the
    // first.
    QWidget* next = index < 0 ? m_order.first() : m_order[(index + 1) % m_order.size()];
    MduMain::SetFocusSafe(this, next);
}

bool FrmTitle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* control = qobject_cast<QWidget*>(watched);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && control) {
            // The author's boxes take the Enter as a line break.
            if (control == m_imTxt[4]->editor() || control == m_imTxt[5]->editor())
                return false;
            EnterKey(control);
            // Consumes the key, so neither the input nor keyPressEvent acts on it and the focus
            // moves once.
            return true;
        }
    }
    return CardTitleScreen::eventFilter(watched, event);
}

void FrmTitle::keyPressEvent(QKeyEvent* event)
{
    // An Enter that no input of the list took.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Null matches no listed input, so the focus goes to the first one.
        EnterKey(nullptr);
        return;
    }
    CardTitleScreen::keyPressEvent(event);
}
