/*
 * Lets the user pick report pages and sends the chosen set to PrintWholeReport as print, preview
 * or PDF, in page order or binding order. The constructor builds one check box for each entry of
 * PageRegistry, and Disp sets the ticks from the same entries whenever the screen is shown. A
 * command enters through TBar_ToolClick, which turns its id into a mode and an order and passes
 * both to run. There the boxes become a page array, so m_check, indexed by page number minus one,
 * is the state that the buttons, Disp and run share.
 */
#include "reports/screens/FrmHyokaPrint.h"

#include "foundation/MduMain.h"
#include "platform/FileDialogService.h"
#include "reports/kit/MduPrint.h"
#include "reports/runs/PageRegistry.h"
#include "reports/runs/PrintRun.h"
#include "reports/screens/PrintProgressDialog.h"
#include "screens/CommandBar.h"
#include "screens/FormDialog.h"
#include "widgets/ScreenFont.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace {

// The ids added here must also stand in the table of TBar_ToolClick, or a click ends in
// ShowUnhandledCommand. The same layout serves Build, Reset and the menu heading test, so a change
// here reaches all three.
const CommandBar::Layout kBar{
    .hidden = {"ID_DATA", "ID_EDIT", "ID_HELP", "ID_TOOL", "ID_VIEW", "ID_WINDOW", "ID_FILE_EXIT", "ID_FILE_SAVE"},
    .disabled = {"ID_FILE_COMPACT"},
    .extraTools = {{"ID_FILE", {"ID_FILE_PDF", "PDF出力(&D)..."}, "ID_FILE_PRINT", QStyle::SP_DriveFDIcon},
                   {"ID_FILE", {"ID_製本プレビュー", "製本順ﾌﾟﾚﾋﾞｭｰ(&B)..."}, "ID_FILE_PDF", QStyle::SP_FileDialogContentsView},
                   {"ID_FILE", {"ID_製本印刷", "製本順印刷(&I)..."}, "ID_製本プレビュー", QStyle::SP_FileDialogDetailedView},
                   {"ID_FILE", {"ID_製本PDF", "製本順PDF出力(&O)..."}, "ID_製本印刷", QStyle::SP_DriveFDIcon}},
    .buttons = {"ID_FILE_HOME", "ID_FILE_PREVIEW", "ID_FILE_PRINT", "ID_FILE_PDF", "ID_製本プレビュー", "ID_製本印刷",
                "ID_製本PDF"},
};

// The explanation of the binding order: heading, then (indent, text) lines.
constexpr std::pair<int, const char16_t*> kBindingNote[] = {
    {0, u"※製本順とは"},
    {1, u"■地域・用途"},
    {2, u"■類似地域Ａ（標準地-事例）"},
    {3, u"□個別的要因調査票及び算定表"},
    {3, u"□個別格差認定基準表"},
    {3, u"次の類似地域Ｂへ"},
    {2, u"■同一状況地域Ⅰ"},
    {3, u"□地域要因調査票及び算定表"},
    {3, u"□地域格差認定基準表"},
    {2, u"■同一状況地域Ⅰ（標準地-対象地）"},
    {3, u"□個別的要因調査票及び算定表"},
    {3, u"□個別格差認定基準表"},
    {1, u"次の地域へ"},
};

// The parent owns the label, but the caller still has to add it to a layout.
QLabel* panel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    label->setMargin(6);
    label->setWordWrap(true);
    return label;
}

// While it lives the screen takes no input (a run in progress).
class Disabled {
public:
    // Input comes back in the destructor, so an early return or an exception in run cannot leave
    // the screen dead. It enables without recalling the earlier state, so two of these must not be
    // nested on one widget.
    explicit Disabled(QWidget* w) : m_w(w) { m_w->setEnabled(false); }
    ~Disabled() { m_w->setEnabled(true); }
    Disabled(const Disabled&) = delete;
    Disabled& operator=(const Disabled&) = delete;

private:
    // Not owned; the widget must outlive this object.
    QWidget* m_w;
};

} // namespace

// The order of the addWidget and addLayout calls is the order on screen. Every slot of m_check
// must be filled here, because the other methods use the pointers without a null test.
FrmHyokaPrint::FrmHyokaPrint(QWidget* parent) : ScreenForm(parent)
{
    setObjectName(QStringLiteral("FrmHyokaPrint"));
    setFont(Conventions::ScreenFont(10));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CommandBar::Build(this, kBar, [this](const QString& id) { TBar_ToolClick(id); });

    auto* viewport = new QScrollArea(this);
    viewport->setObjectName(QStringLiteral("VsVP"));
    // The page follows the width of the viewport and scrolls only when it does not fit.
    viewport->setWidgetResizable(true);
    viewport->setFrameShape(QFrame::NoFrame);
    layout->addWidget(viewport, 1);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    viewport->setWidget(page);

    QLabel* title = panel(QStringLiteral("PanMainTitle"), QStringLiteral("評価書印刷"), page);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    title->setFont(big);
    pageLayout->addWidget(title);
    pageLayout->addWidget(panel(QStringLiteral("PanGuide"),
                                QStringLiteral("印刷する帳票にチェックを入れてください。ﾂｰﾙﾊﾞｰの印刷・ﾌﾟﾚﾋﾞｭｰ・PDF出力はﾍﾟｰｼﾞ順に、"
                                               "製本順の印刷・ﾌﾟﾚﾋﾞｭｰ・PDF出力は製本順に評価書を出力します。"),
                                page));

    auto* body = new QFrame(page);
    body->setObjectName(QStringLiteral("PanBody"));
    body->setFrameShape(QFrame::Panel);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(24, 16, 24, 16);
    bodyLayout->setSpacing(40);

    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(6);
    auto* buttons = new QHBoxLayout;
    // Captions are UTF-8 and go through fromUtf8, while the object names are plain ASCII, for
    // which QLatin1String is enough.
    const std::tuple<const char*, const char*, void (FrmHyokaPrint::*)()> commands[] = {
        {"CsCmdAllOn", "全てON(&A)", &FrmHyokaPrint::CsCmdAllOn_Click},
        {"CsCmdAllOff", "全てOFF(&N)", &FrmHyokaPrint::CsCmdAllOff_Click},
        {"CsCmdPrintOption", "印刷ｵﾌﾟｼｮﾝ(&O)...", &FrmHyokaPrint::CsCmdPrintOption_Click}};
    for (const auto& [name, caption, action] : commands) {
        auto* button = new QPushButton(QString::fromUtf8(caption), body);
        button->setObjectName(QLatin1String(name));
        // Keeps Enter from pressing one of these buttons when the screen sits in a dialog.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    boxes->addLayout(buttons);
    boxes->addSpacing(8);
    // The boxes from top to bottom in the registry's order; a rule before the pages that the
    // binding order groups by neighbourhood.
    bool bound = false;
    for (const ReportPageEntry& entry : PageRegistry::Pages()) {
        // The exchange runs only for a bound entry and returns the old flag, so the rule is drawn
        // once. Pages 1 to 7 stop at the first test, page 8 finds false and draws, and pages 9 to
        // 11 find true and skip.
        if (entry.bound && !std::exchange(bound, true)) {
            auto* rule = new QHBoxLayout;
            auto* label = new QLabel(QStringLiteral("↓製本順"), body);
            label->setObjectName(QStringLiteral("LblSeihon"));
            auto* line = new QFrame(body);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            rule->addWidget(label);
            rule->addWidget(line, 1);
            boxes->addSpacing(6);
            boxes->addLayout(rule);
        }
        const int page = entry.page;
        auto* box = new QCheckBox(QString::fromUtf16(entry.name), body);
        box->setObjectName(QStringLiteral("Check(%1)").arg(page - 1));
        // Page 1 becomes slot 0 and "Check(0)", page 14 slot 13 and "Check(13)". A registry number
        // outside 1 to 14 would write past the array.
        m_check[size_t(page - 1)] = box;
        boxes->addWidget(box);
    }
    boxes->addStretch(1);
    bodyLayout->addLayout(boxes);

    auto* note = new QFrame(body);
    note->setObjectName(QStringLiteral("PanSeihon"));
    note->setFrameShape(QFrame::StyledPanel);
    auto* noteLayout = new QVBoxLayout(note);
    noteLayout->setSpacing(4);
    for (const auto& [indent, text] : kBindingNote) {
        auto* line = new QLabel(QString::fromUtf16(text), note);
        // Sixteen pixels a level, so a line of level 3 starts 48 pixels in.
        line->setIndent(indent * 16);
        if (indent == 0) {
            QFont bold = line->font();
            bold.setBold(true);
            line->setFont(bold);
        }
        noteLayout->addWidget(line);
    }
    noteLayout->addStretch(1);
    bodyLayout->addWidget(note, 0, Qt::AlignTop);

    auto* centre = new QHBoxLayout;
    // Equal stretches on both sides keep the body centred when the window is wider than it.
    centre->addStretch(1);
    centre->addWidget(body);
    centre->addStretch(1);
    pageLayout->addSpacing(12);
    pageLayout->addLayout(centre);
    pageLayout->addStretch(1);
}

// The ticks are set again at each call, so a choice made in an earlier showing does not survive.
void FrmHyokaPrint::Disp(QWidget* obFrm, const QString& szPath, qint32)
{
    KeepOpener(obFrm, szPath);
    SetFolderTitle(QStringLiteral("評価書印刷:"));
    CommandBar::Reset(this, kBar);
    for (const ReportPageEntry& entry : PageRegistry::Pages())
        m_check[size_t(entry.page - 1)]->setChecked(entry.ticked);
    ShowScreen();
}

// Commands of the base form are tried first, then the six print commands. Exceptions stop here and
// become an error box, because they must not travel on into the Qt event loop.
void FrmHyokaPrint::TBar_ToolClick(const QString& id)
{
    try {
        if (HandleProtocolCommand(id))
            return;
        // Each id maps to a mode and an order: "ID_製本PDF", for example, gives ePdf with binding
        // true.
        const struct {
            const char* id;
            qint32 mode;
            bool binding;
        } runs[] = {{"ID_FILE_PRINT", MduPrint::ePrinter, false}, {"ID_FILE_PREVIEW", MduPrint::ePreview, false},
                    {"ID_FILE_PDF", MduPrint::ePdf, false},       {"ID_製本印刷", MduPrint::ePrinter, true},
                    {"ID_製本プレビュー", MduPrint::ePreview, true}, {"ID_製本PDF", MduPrint::ePdf, true}};
        for (const auto& r : runs)
            if (id == QString::fromUtf8(r.id)) {
                run(r.mode, r.binding);
                return;
            }
        // A click on a mere menu heading is no error and passes silently.
        if (!CommandBar::IsMenuHeading(kBar, id))
            ShowUnhandledCommand(id);
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

void FrmHyokaPrint::RunPrint(qint32 ePrintMode) { run(ePrintMode, false); }
void FrmHyokaPrint::RunPrintJyunban(qint32 ePrintMode) { run(ePrintMode, true); }

// The result of PrintWholeReport is dropped because that function already tells the user about an
// empty choice, an empty report or an error. For a PDF the suggested name comes from the last part
// of the folder, so a folder ending in "A12" offers "A12_評価書.pdf".
void FrmHyokaPrint::run(qint32 ePrintMode, bool binding)
{
    // Copied before the run, so the builder works on a fixed choice; index i is page i + 1.
    std::array<bool, 14> pages{};
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i] = m_check[i]->isChecked();
    // Declared before the progress dialog and so destroyed after it: the screen takes input again
    // only once the dialog is gone.
    const Disabled disabled(this);
    if (ePrintMode != MduPrint::ePdf) {
        PrintProgressDialog progress;
        PrintWholeReport(ePrintMode, Folder(), pages, binding, &progress);
        return;
    }
    // The file is chosen before anything is built; no choice, no run.
    const QString path = FileDialogService::chooseSaveFileOfKind(this, QStringLiteral("PDFファイル (*.pdf)"), QStringLiteral("pdf"),
                                                                 QDir(Folder()).dirName() + QStringLiteral("_評価書.pdf"),
                                                                 QStringLiteral("PDFファイルの保存"));
    if (path.isEmpty())
        return;
    // A path that is not empty makes PrintWholeReport start the PDF job before it builds the
    // pages.
    PrintProgressDialog progress;
    PrintWholeReport(ePrintMode, Folder(), pages, binding, &progress, path);
}

void FrmHyokaPrint::CsCmdAllOn_Click()
{
    for (QCheckBox* box : m_check)
        box->setChecked(true);
}

void FrmHyokaPrint::CsCmdAllOff_Click()
{
    for (QCheckBox* box : m_check)
        box->setChecked(false);
}

// The form is known only by name and as a QWidget, so Disp is called through the meta-object. Its
// name and argument types are matched at run time: a change there still compiles here, but the
// call then fails.
void FrmHyokaPrint::CsCmdPrintOption_Click()
{
    MduMain::ShowFormByName<QWidget>(QStringLiteral("FrmPrintOption"), [&](QWidget& dialog) {
        QMetaObject::invokeMethod(&dialog, "Disp", Q_ARG(QString, Folder()), Q_ARG(qint32, 1));
    });
}
