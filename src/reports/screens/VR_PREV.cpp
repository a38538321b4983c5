/*
 * Shows the pages of a finished print job on screen and prints them from there. Show() copies the
 * pages into a window on the stack, and Disp() runs it modally. Page changes, zoom changes and, in
 * whole-page mode, resizing of the view all end in render(), which draws the page in m_page anew
 * at the resolution Zoom() asks for. Page numbers count from 1 throughout, so the vector is read
 * at m_page - 1. Printing hands the same pages to MduPrint with a page range and a number of
 * copies.
 */
#include "reports/screens/VR_PREV.h"

#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "reports/kit/MduPrint.h"
#include "screens/MduWnd.h"
#include "widgets/MousePointer.h"
#include "widgets/NumberInput.h"
#include "widgets/ScreenFont.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The index of "ページ全体" in the list that fillZoomLists() builds; index 0 is the fixed percentage.
// Reordering that list means changing this value and the index set when a percentage is picked.
constexpr int kWholePage = 1;
constexpr int kMargin = 12; // pixels around the page in the view

// Auto-default is switched off so that Enter, for instance after typing the copies, does not press
// a button and start printing or close the window.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

VR_PREV::VR_PREV(QWidget* parent) : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("VR_PREV"));
    setWindowTitle(QStringLiteral("印刷イメージ"));
    setFont(Conventions::ScreenFont(10));

    auto* head = new QWidget(this);
    head->setObjectName(QStringLiteral("PanHead"));
    auto* close = button(QStringLiteral("CSCmdBtn1(0)"), QStringLiteral("閉じる"), head);
    m_zoomMode = new QComboBox(head);
    m_zoomMode->setObjectName(QStringLiteral("cmbZoomMode"));
    m_zoom = new QComboBox(head);
    m_zoom->setObjectName(QStringLiteral("cmbZoom"));
    m_copies = new NumberInput(NumberUnit::Count, head);
    m_copies->setObjectName(QStringLiteral("ImNumber1(1)"));
    m_copies->setRange(0, 999);
    m_copies->setDecimals(0);
    m_copies->setFixedWidth(50);
    auto* printAll = button(QStringLiteral("CsCmdPrintAll"), QStringLiteral("全ページ印刷"), head);
    auto* printSingle = button(QStringLiteral("CsCmdPrintSingle"), QStringLiteral("表示ページ印刷"), head);
    auto* headLayout = new QHBoxLayout(head);
    headLayout->addWidget(close);
    headLayout->addSpacing(12);
    headLayout->addWidget(m_zoomMode);
    headLayout->addWidget(m_zoom);
    headLayout->addSpacing(12);
    headLayout->addWidget(new QLabel(QStringLiteral("部数"), head));
    headLayout->addWidget(m_copies);
    headLayout->addWidget(printAll);
    headLayout->addWidget(printSingle);
    headLayout->addStretch(1);

    m_view = new QScrollArea(this);
    m_view->setObjectName(QStringLiteral("VsP"));
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setBackgroundRole(QPalette::Dark);
    m_sheet = new QLabel;
    m_view->setWidget(m_sheet);
    // Resizing reaches the viewport, not the dialog alone, so the filter that refits the whole
    // page sits there.
    m_view->viewport()->installEventFilter(this);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Picture1"));
    // The icons follow m_nav: 0 goes to the last page, 1 to the next, 2 to the previous and 3 to
    // the first. The layout below adds them in reverse, which puts the first page on the left.
    const QStyle::StandardPixmap icons[] = {QStyle::SP_MediaSkipForward, QStyle::SP_MediaSeekForward,
                                            QStyle::SP_MediaSeekBackward, QStyle::SP_MediaSkipBackward};
    for (int i = 0; i < 4; ++i) {
        m_nav[i] = button(QStringLiteral("Command%1").arg(i + 1), QString(), bottom);
        m_nav[i]->setIcon(style()->standardIcon(icons[i]));
    }
    m_pageText = new QLabel(QStringLiteral("1"), bottom);
    m_pageText->setObjectName(QStringLiteral("lblPage"));
    m_maxPage = new QLabel(bottom);
    m_maxPage->setObjectName(QStringLiteral("lblMaxPage"));
    m_paperInfo = new QLabel(bottom);
    m_paperInfo->setObjectName(QStringLiteral("LblPaperInfo"));
    m_paperInfo->hide();
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(m_nav[3]);
    bottomLayout->addWidget(m_nav[2]);
    bottomLayout->addWidget(m_pageText);
    bottomLayout->addWidget(new QLabel(QStringLiteral("／"), bottom));
    bottomLayout->addWidget(m_maxPage);
    bottomLayout->addWidget(m_nav[1]);
    bottomLayout->addWidget(m_nav[0]);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(m_paperInfo);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(head);
    layout->addWidget(m_view, 1);
    layout->addWidget(bottom);
    resize(900, 760);

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(printAll, &QPushButton::clicked, this, &VR_PREV::CsCmdPrintAll_Click);
    connect(printSingle, &QPushButton::clicked, this, &VR_PREV::CsCmdPrintSingle_Click);
    connect(m_nav[0], &QPushButton::clicked, this, &VR_PREV::Command1_Click);
    connect(m_nav[1], &QPushButton::clicked, this, &VR_PREV::Command2_Click);
    connect(m_nav[2], &QPushButton::clicked, this, &VR_PREV::Command3_Click);
    connect(m_nav[3], &QPushButton::clicked, this, &VR_PREV::Command4_Click);
    // activated fires for a choice of the user, not for setCurrentIndex(), so the mode set from
    // code in the zoom handler does not draw the page a second time.
    connect(m_zoomMode, &QComboBox::activated, this, [this] { render(); });
    connect(m_zoom, &QComboBox::activated, this, [this] {
        if (m_zoom->currentText().isEmpty())
            return;
        m_percent = m_zoom->currentText().toDouble();
        m_zoomMode->setCurrentIndex(0);
        render();
    });
    fillZoomLists();
    MduWnd::LoadFormPos(this);
}

VR_PREV::~VR_PREV() { MduWnd::SaveFormPos(this); }

void VR_PREV::Show(const QVector<MduPrint::PreviewPage>& pages, std::int32_t copies)
{
    VR_PREV window(QApplication::activeWindow());
    window.m_pages = pages;
    // The pages have to be in place first, because the page total and the state of the buttons are
    // taken from them.
    window.Refresh_Botton();
    window.m_copies->setValue(copies);
    window.Disp();
}

int VR_PREV::PageCount() const { return int(m_pages.size()); }

void VR_PREV::fillZoomLists()
{
    m_zoomMode->clear();
    m_zoomMode->addItems({QStringLiteral("表示倍率"), QStringLiteral("ページ全体")});
    m_zoomMode->setCurrentIndex(kWholePage);
    m_zoom->clear();
    for (int zoom = kZoomMin; zoom <= kZoomMax; zoom += kZoomStep)
        m_zoom->addItem(QString::number(zoom));
    // No percentage is selected while the whole page is shown; picking one switches the mode to
    // the fixed percentage.
    m_zoom->setCurrentIndex(-1);
}

void VR_PREV::Refresh_Botton()
{
    m_pageText->setText(QStringLiteral("1"));
    m_maxPage->setText(QString::number(PageCount()));
    for (QPushButton* b : m_nav)
        b->setEnabled(PageCount() >= 2);
}

void VR_PREV::Disp()
{
    fillZoomLists();
    QString info;
    if (!m_pages.isEmpty()) {
        const QSizeF paper = m_pages.last().paper;
        // The sides are sorted so that one comparison serves both orientations: 297 x 210 becomes
        // 210 x 297 and reads "横 A4". Other sizes get the orientation without a name. The last
        // page speaks for the whole job.
        const QSizeF portrait(qMin(paper.width(), paper.height()), qMax(paper.width(), paper.height()));
        const QString name = portrait == QSizeF(210, 297) ? QStringLiteral("A4")
                             : portrait == QSizeF(257, 364) ? QStringLiteral("B4")
                             : portrait == QSizeF(297, 420) ? QStringLiteral("A3")
                                                            : QString();
        info = (paper.width() > paper.height() ? QStringLiteral("横") : QStringLiteral("縦")) + QLatin1Char(' ') + name;
    }
    m_paperInfo->setText(info);
    // Takes effect when the user switches to the fixed percentage without having picked one.
    m_percent = 100;
    setPage(1);
    exec();
}

double VR_PREV::Zoom() const
{
    if (m_zoomMode->currentIndex() != kWholePage || PageCount() == 0)
        return m_percent;
    // The whole page in the view: the smaller of the two fits.
    const QSizeF paper = m_pages[m_page - 1].paper;
    const double pixelsPerMm = logicalDpiX() / 25.4;
    const QSize room = m_view->viewport()->size() - QSize(2 * kMargin, 2 * kMargin);
    // At 96 dpi an A4 portrait page is about 794 x 1123 pixels. With room for 800 x 600 the width
    // would allow 100.8 % and the height 53.5 %, so the result is 53.5.
    return 100 * qMin(room.width() / (paper.width() * pixelsPerMm), room.height() / (paper.height() * pixelsPerMm));
}

QSize VR_PREV::PageSize() const { return m_sheet->pixmap().size(); }

void VR_PREV::render()
{
    // A job without pages has nothing to index, so this test must stay ahead of the access to
    // m_pages.
    if (PageCount() == 0) {
        m_sheet->clear();
        return;
    }
    const MduPrint::PreviewPage& page = m_pages[m_page - 1];
    // The page scales itself to its device's resolution: a sheet of the zoomed resolution, in
    // whole dots per inch as the page reads it (rounded down, so the whole page still fits).
    const int dpi = qMax(1, int(std::floor(logicalDpiX() * Zoom() / 100 + 1e-6)));
    // Paper is in millimetres, hence the division by 25.4. The zoom of 53.5 % at 96 dpi gives 51
    // whole dots per inch, and A4 becomes 422 x 596 pixels, within the room of 600. At least one
    // pixel each way keeps the image valid for the painter in a tiny view.
    const QSize size = (page.paper * (dpi / 25.4)).toSize().expandedTo(QSize(1, 1));
    QImage sheet(size, QImage::Format_RGB32);
    // QImage wants dots per metre: 51 dpi becomes 2008. Without this the page would scale itself
    // to the image's default resolution and not fill the sheet.
    sheet.setDotsPerMeterX(qRound(dpi / 0.0254));
    sheet.setDotsPerMeterY(qRound(dpi / 0.0254));
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    page.draw(painter);
    // The painter has to be finished before the image it draws on is converted.
    painter.end();
    m_sheet->setPixmap(QPixmap::fromImage(sheet));
    // The scroll area does not resize its widget by default, so the label is set to the sheet's
    // size here; the scroll range follows from it.
    m_sheet->resize(size);
}

bool VR_PREV::eventFilter(QObject* watched, QEvent* event)
{
    // The whole page follows the view's size.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && m_zoomMode->currentIndex() == kWholePage)
        render();
    return QDialog::eventFilter(watched, event);
}

// Does no range check of its own: callers pass 1 to PageCount(), or 1 for an empty job, where
// render() stops before reading a page.
void VR_PREV::setPage(int page)
{
    m_page = page;
    m_pageText->setText(QString::number(page));
    render();
}

void VR_PREV::enableStepButtons()
{
    Command(2)->setEnabled(m_page != PageCount());
    Command(3)->setEnabled(m_page != 1);
}

// The lower bound of 1 keeps the page number valid when there are no pages.
void VR_PREV::Command1_Click() { setPage(qMax(1, PageCount())); }

void VR_PREV::Command2_Click()
{
    if (PageCount() >= m_page + 1)
        setPage(m_page + 1);
    enableStepButtons();
}

void VR_PREV::Command3_Click()
{
    if (m_page > 1)
        setPage(m_page - 1);
    enableStepButtons();
}

void VR_PREV::Command4_Click() { setPage(1); }

int VR_PREV::copies() const
{
    // An input of 0 prints one copy, and the question to the user shows that corrected number.
    const int n = qRound(m_copies->value().toDouble());
    return n == 0 ? 1 : n;
}

void VR_PREV::CsCmdPrintSingle_Click()
{
    const int n = copies();
    if (MessageService::show(QStringLiteral("表示しているページを［%1部］印刷します。　よろしいですか？").arg(n),
                             AppPaths::programName(), MessageIcon::Question, MessageButtons::YesNo)
        != MessageAnswer::Yes)
        return;
    // The same page as start and end prints just the one on screen.
    MduPrint::PrintPreviewPages(m_pages, m_page, m_page, n);
}

void VR_PREV::CsCmdPrintAll_Click()
{
    const int n = copies();
    if (MessageService::show(QStringLiteral("全ページを［%1部］印刷します。　よろしいですか？").arg(n), AppPaths::programName(),
                             MessageIcon::Question, MessageButtons::YesNo)
        != MessageAnswer::Yes)
        return;
    // Created after the answer, so the pointer stays normal while the question is open; it lives
    // until the print call has returned.
    const BusyCursor busy;
    MduPrint::PrintPreviewPages(m_pages, 1, PageCount(), n);
}
